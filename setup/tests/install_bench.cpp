// Installing 1,000 files of 200 MB in all from an installation source into
// an empty target through "sInstallFiles", side by side with `cp -a` of the
// same tree in the same run (goal: at most 1.2 times `cp -a`), and with
// `cp -a` followed by the flush the installation ends with. Run by hand:
//   build/setup/tests/setup_install_bench [WORK_FOLDER]
// The work folder (default: a new one in the temporary folder) is its
// TAVRO_ROOT and is removed afterwards.
#include "install/install_runner.h"

#include "platform/volumes.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/library.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool copyWithCp(const std::string &from, const std::string &to)
{
    std::vector<std::string> words = {"cp", "-a", from, to};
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

}  // namespace

int main(int argc, char **argv)
{
    std::string work = argc > 1 ? argv[1] : (fs::temp_directory_path() / "tavro-install-bench").string();
    fs::remove_all(work);
    fs::create_directories(work + "/source/bin");
    setenv("TAVRO_ROOT", work.c_str(), 1);
    std::string block(kFileSize, '\0');
    for (int n = 0; n < kFiles; ++n) {
        for (size_t i = 0; i < block.size(); i += 64)
            block[i] = static_cast<char>(n + i);
        std::ofstream(work + "/source/bin/f" + std::to_string(n), std::ios::binary) << block;
    }
    // The fresh source tree goes to the disk first: the installation's flush
    // at its end is to pay for the installed files only, as cp -a pays for
    // no flush at all.
    sync();
    if (!LibraryStartStop(1))
        return 1;
    C04_SetApplicationPathFile((work + "/source/setup").c_str());

    const std::string text = "#function(Bench)\r\n"
                             "sSetApplicationProperties(0,\"TAVRO\",\"Bench\",\"bench\",\"\")\r\n"
                             "sInstallFiles(Int_00,\"bin\",\"*\",Str_ExePath)\r\n"
                             "return()\r\n\x1a\x1a\x1a\x1a\x1a";
    tavro::setup::InstallRunner runner;
    tavro::setup::InstallRunnerOpen(runner, text.data(), static_cast<int64_t>(text.size()), 0, 0, nullptr, nullptr,
                                    nullptr);
    auto start = std::chrono::steady_clock::now();
    tavro::setup::InstallRunnerRun(runner, "Bench");
    double install = seconds(start);
    int32_t installed = runner.integer(tavro::setup::Int::I00);
    tavro::setup::InstallRunnerClose(runner);

    start = std::chrono::steady_clock::now();
    bool copied = copyWithCp(work + "/source/bin", work + "/cp-target");
    double cp = seconds(start);
    // The installation ends with its files on the disk; cp -a does not.
    tavro::platform::flushFileSystem(work + "/cp-target");
    double cpFlushed = seconds(start);
    std::printf("sInstallFiles: %d files, %.0f MB in %.3f s; cp -a: %s in %.3f s; ratio %.2f\n", installed,
                kFiles * kFileSize / 1e6, install, copied ? "done" : "FAILED", cp, install / cp);
    std::printf("cp -a and the same flush: %.3f s; ratio %.2f\n", cpFlushed, install / cpFlushed);
    LibraryStartStop(0);
    fs::remove_all(work);
    return installed == kFiles && copied ? 0 : 1;
}
