#include "report/linux/journal.h"

#include "output/layout.h"
#include "report/linux/section.h"
#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c11_shell.h"

#include <chrono>
#include <unistd.h>

namespace harvo::linux_facts {

namespace {

constexpr auto kLongestRun = std::chrono::seconds(10);
constexpr std::size_t kMostOutput = 32 * 1024;

}  // namespace

void writeJournal(std::string &out)
{
    namespace platform = tavro::platform;
    heading(out, "Journal Errors of the Suite's Services");
    const std::string program = platform::findProgram("journalctl");
    if (program.empty()) {
        note(out, "journalctl is not installed");
        out += kCrLf;
        return;
    }
    // The output goes to a new file of our own; the program is never given
    // to a shell.
    const std::string output = std::string(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)) + "harvo-journal-" +
                               std::to_string(::getpid()) + ".txt";
    platform::removeFile(output);
    platform::SpawnOptions options;
    options.outputFile = output;
    const pid_t pid = platform::spawnProcess(
        {program, "--no-pager", "--quiet", "--priority=err", "--lines=50", "--output=short-iso", "--unit=tavro*"},
        options);
    if (pid <= 0) {
        note(out, "journalctl could not be started");
        out += kCrLf;
        return;
    }
    if (!platform::waitForProcessEnd(pid, kLongestRun)) {
        platform::terminateProcess(pid);
        platform::waitForProcessEnd(pid, kLongestRun);
    }
    const int code = platform::processExitCode(pid).value_or(-1);
    std::string text = platform::readWholeFile(output).substr(0, kMostOutput);
    platform::removeFile(output);
    if (code != 0) {
        note(out, format("the journal is not readable here (journalctl ended with %d)", code));
    } else if (text.find_first_not_of(" \n") == std::string::npos) {
        note(out, "no errors of the suite's services");
    } else {
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end;
            line(out, text.substr(start, end - start));
            start = end + 1;
        }
    }
    out += kCrLf;
}

}  // namespace harvo::linux_facts
