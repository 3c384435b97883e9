// The program without a window: started as a child process with an
// argument vector and no display; exit codes, standard output and error.
#include "window/program.h"
#include "grantor_fixture.h"
#include "support/test_files.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

namespace grantor::test {
namespace {

struct Outcome {
    // The code stays -1 when the child could not be spawned at all.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs grantor with `args` in a root of its own, with only PATH, the
// sanitizers' settings, TAVRO_ROOT and LC_ALL in its environment: no
// display of any kind.
Outcome runGrantor(const std::string &root, const std::vector<std::string> &args, const std::string &locale)
{
    // The root is made first because the child's stdout and stderr files are opened inside it.
    std::filesystem::create_directories(root);
    std::vector<std::string> env{"TAVRO_ROOT=" + root, "LC_ALL=" + locale};
    // Variables the test's own environment lacks are left out rather than set to empty values.
    for (const char *name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    // The program path is both argv[0] and the file posix_spawn runs; posix_spawn does not search
    // PATH.
    std::vector<std::string> words{GRANTOR_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());

    // The pointers come from words and env, which are not changed again and outlive the spawn;
    // both arrays end with a null, as posix_spawn requires.
    std::vector<char *> argv, envp;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = root + "/stdout.txt", err = root + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 1 and 2 go to files truncated on open, so each run's output starts
    // empty.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        // waitpid is repeated while a signal interrupts it, so the status always belongs to the
        // finished child.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL (9)
        // gives 137.
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = tavro::test::readFile(out);
    outcome.err = tavro::test::readFile(err);
    return outcome;
}

using CommandLineTest = GrantorTest;

TEST_F(CommandLineTest, ActionsReportThroughExitCodesAndStreams)
{
    GRANTOR_REQUIRE_ACLS();
    const std::string top = makeFolder("demo folder");
    makeFile("demo folder/visit.txt");
    const std::string czech = makeFolder("Složka Dvořák");
    // Some cases put shell text that would create this file into the user name; the file must
    // never appear, so the name is never run as a command.
    const std::string marker = root.path() + "/marker";
    struct Case {
        std::vector<std::string> args;
        std::string locale;
        int code;
        std::string out;  // expected in standard output
        std::string err;  // expected in standard error
        // Only some cases list text that must be absent, such as the English help in a Czech run.
        std::string notOut = {};  // not in standard output
    } const cases[] = {
        {{"/object:" + top}, "C.UTF-8", kExitDone, "# file: " + top + "\n", ""},
        {{"/user:" + kUser, "/action:rw", "/object:" + top}, "C.UTF-8", kExitDone, "user:nobody:rwx\n", ""},
        {{"/object:" + top, "/action:ro", "/user:" + kUser}, "C.UTF-8", kExitDone, "default:user:nobody:r-x\n", ""},
        {{"/object:" + top, "/action:info"}, "C.UTF-8", kExitDone, "Grantor Quick Help ===", ""},
        {{"/user:" + kUser, "/action:rw", "/object:" + czech}, "C.UTF-8", kExitDone, "user:nobody:rwx\n", ""},
        {{"/object:" + top, "/action:ro"}, "C.UTF-8", kExitBadUser, "", "User name is not defined!\n"},
        {{"/object:" + top, "/action:rw", "/user:x;touch " + marker}, "C.UTF-8", kExitBadUser, "",
         "User name is not valid or not known to this system!\n"},
        {{"/object:" + top, "/action:rw", "/user:nobody\";touch " + marker + ";\""}, "C.UTF-8", kExitBadUser, "",
         "User name is not valid"},
        {{"/object:" + root.path() + "/missing"}, "cs_CZ.UTF-8", kExitNoObject, "",
         "Specifikovaný objekt (složka, soubor) neexistuje!\n"},
        {{"/object:" + top, "/action:delete"}, "C.UTF-8", kExitUsage, "", "Try 'grantor --help'."},
        {{"/action:info"}, "C.UTF-8", kExitUsage, "", "Try 'grantor --help'."},
        {{"/object:"}, "C.UTF-8", kExitUsage, "", "Try 'grantor --help'."},
        {{"/object:\"\"", "/action:info"}, "cs_CZ.UTF-8", kExitUsage, "", "Try 'grantor --help'."},
        {{"/object:  ", "/action:rw", "/user:" + kUser}, "C.UTF-8", kExitUsage, "", "Try 'grantor --help'."},
        {{"/object:" + top}, "cs_CZ.UTF-8", kExitDone, "Grantor – stručná nápověda ===", "", "Quick Help"},
        {{"/object:/proc/self/comm", "/action:ro", "/user:" + kUser}, "C.UTF-8", kExitToolFailed, "",
         "Unable to complete the action for proc file system!\n"},
        {{"/swidx:1000", "/object:" + top}, "C.UTF-8", kExitSystemTooOld, "",
         "Unable to run Grantor!\nOperating system incompatibility!\n"},
    };
    int number = 0;
    for (const Case &c : cases) {
        // Each case runs in its own root, run-1, run-2, …, so its output files and any files it
        // makes never mix with another case's.
        Outcome o = runGrantor(root.path() + "/run-" + std::to_string(++number), c.args, c.locale);
        // The child's stderr goes into every message, so a wrong exit code shows what the program
        // said.
        std::string what = "case " + std::to_string(number) + ": " + o.err;
        EXPECT_EQ(o.code, c.code) << what;
        if (!c.out.empty()) {
            EXPECT_NE(o.out.find(c.out), std::string::npos) << what << o.out;
        } else {
            // An empty expected output means standard output must be empty, while an empty
            // expected error leaves standard error unchecked.
            EXPECT_EQ(o.out, "") << what;
        }
        if (!c.notOut.empty()) {
            EXPECT_EQ(o.out.find(c.notOut), std::string::npos) << what << o.out;
        }
        if (!c.err.empty()) {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << what;
        }
    }
    // The marker is checked once, after all cases, so it covers every user name that carried shell
    // text.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace grantor::test
