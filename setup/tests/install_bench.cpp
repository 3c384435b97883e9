// Installing 1,000 files of 200 MB in all from an installation source into
// an empty target, once through "sInstallFiles" and once as a tree through
// "XCopy", side by side with `cp -a` of the same tree in the same run (goal:
// at most 1.5 times `cp -a`), and with `cp -a` followed by the flush the
// installation ends with (goal: at most as long). Each side runs five times
// (or more, on a busy machine), in turns whose order rotates from run to
// run, and the medians are compared. Run by hand:
//   build/setup/tests/setup_install_bench [--work-folder FOLDER] [--runs N]
// The work folder (default: a new one in the temporary folder) is its
// TAVRO_ROOT and is removed afterwards.
#include "install/install_runner.h"

#include "platform/volumes.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern char **environ;

namespace {

constexpr int kFiles = 1000;
constexpr size_t kFileSize = 200 * 1000;
constexpr int kMinRuns = 5;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `cp -a` of the folder `from` to `to`; "--" keeps paths that begin with '-'
// from being read as options.
bool copyWithCp(const std::string &from, const std::string &to)
{
    std::vector<std::string> words = {"cp", "-a", "--", from, to};
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the script's function Bench and returns the seconds it took; the
// result goes to `result` (Int_00).
double runScript(const std::string &text, int32_t &result)
{
    tavro::setup::InstallRunner runner;
    tavro::setup::InstallRunnerOpen(runner, text.data(), static_cast<int64_t>(text.size()), 0, 0, nullptr, nullptr,
                                    nullptr);
    auto start = Clock::now();
    tavro::setup::InstallRunnerRun(runner, "Bench");
    double took = seconds(start);
    result = runner.integer(tavro::setup::Int::I00);
    tavro::setup::InstallRunnerClose(runner);
    return took;
}

std::string script(const std::string &command, const std::string &target)
{
    return "#function(Bench)\r\n"
           "sSetApplicationProperties(0,\"TAVRO\",\"Bench\",\"bench\",\"\")\r\n"
           "SetString(Str_00,\"" + target + "\")\r\n" + command + "\r\n"
           "return()\r\n\x1a\x1a\x1a\x1a\x1a";
}

void makeSource(const std::string &folder)
{
    fs::create_directories(folder);
    std::string block(kFileSize, '\0');
    for (int n = 0; n < kFiles; ++n) {
        for (size_t i = 0; i < block.size(); i += 64)
            block[i] = static_cast<char>(n + i);
        std::ofstream(folder + "/f" + std::to_string(n), std::ios::binary) << block;
    }
}

// The target of the last run goes, and everything written so far reaches
// the disk: each side pays for its own files only.
void clean(const std::string &target)
{
    fs::remove_all(target);
    sync();
}

}  // namespace

int main(int argc, char **argv)
{
    std::string work = (fs::temp_directory_path() / "tavro-install-bench").string();
    int runs = kMinRuns;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--work-folder") == 0 && i + 1 < argc) {
            work = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) >= kMinRuns) {
            runs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--work-folder FOLDER] [--runs N (at least %d)]\n", argv[0],
                         kMinRuns);
            return 2;
        }
    }
    work = fs::absolute(work).string();
    fs::remove_all(work);
    makeSource(work + "/source/bin");
    setenv("TAVRO_ROOT", work.c_str(), 1);
    if (!LibraryStartStop(1))
        return 1;
    C04_SetApplicationPathFile((work + "/source/setup").c_str());

    const std::string installed = work + "/installed", copied = work + "/xcopied", cpTarget = work + "/cp-target";
    const std::string install = script("sInstallFiles(Int_00,\"bin\",\"*\",Str_00)", installed + "/");
    const std::string xcopy = script("XCopy(Int_00,\"bin\",Str_00,0)", copied + "/");
    std::vector<double> installTimes, xcopyTimes, cpTimes, cpFlushedTimes;
    bool allDone = true;
    auto installSide = [&] {
        int32_t result = 0;
        clean(installed);
        installTimes.push_back(runScript(install, result));
        allDone = allDone && result == kFiles;
    };
    auto xcopySide = [&] {
        int32_t result = 0;
        clean(copied);
        xcopyTimes.push_back(runScript(xcopy, result));
        allDone = allDone && (result & 2) && fs::exists(copied + "/f" + std::to_string(kFiles - 1));
    };
    auto cpSide = [&] {
        clean(cpTarget);
        auto start = Clock::now();
        allDone = copyWithCp(work + "/source/bin", cpTarget) && allDone;
        cpTimes.push_back(seconds(start));
        // The installation ends with its files on the disk; cp -a does not.
        tavro::platform::flushFileSystem(cpTarget);
        cpFlushedTimes.push_back(seconds(start));
    };
    // A machine whose load changes during the runs weighs on each side alike.
    const std::function<void()> sides[] = {installSide, xcopySide, cpSide};
    for (int run = 0; run < runs; ++run)
        for (int turn = 0; turn < 3; ++turn)
            sides[(run + turn) % 3]();
    const double cp = median(cpTimes), cpFlushed = median(cpFlushedTimes);
    std::printf("%d files, %.0f MB, medians of %d runs\n", kFiles, kFiles * kFileSize / 1e6, runs);
    std::printf("cp -a: %.3f s; cp -a and the same flush: %.3f s\n", cp, cpFlushed);
    for (auto [name, times] : {std::pair{"sInstallFiles", &installTimes}, std::pair{"XCopy", &xcopyTimes}}) {
        const double took = median(*times);
        std::printf("%s: %.3f s; ratio to cp -a %.2f; ratio to cp -a and flush %.2f\n", name, took, took / cp,
                    took / cpFlushed);
    }
    if (!allDone)
        std::printf("FAILED: a copy is incomplete\n");
    LibraryStartStop(0);
    fs::remove_all(work);
    return allDone ? 0 : 1;
}
