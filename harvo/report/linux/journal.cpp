/*
 * Writes the journal section by running journalctl directly with an argument vector, limited to
 * error priority and units matching "tavro*". Its standard output and standard error go to two
 * temporary files named after this process id. Both files are read back, capped and removed. The
 * exit code decides the result: a zero code lists the output, or notes that it is empty; any other
 * code gives a failure line with the first error message.
 */
#include "report/linux/journal.h"

#include "output/layout.h"
#include "report/linux/section.h"
#include "tool/files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c11_shell.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace harvo::linux_facts {

namespace {

constexpr auto kLongestRun = std::chrono::seconds(10);
constexpr std::size_t kMostOutput = 32 * 1024;
constexpr std::size_t kMostMessage = 200;

// The first line journalctl wrote to its standard error, bounded.
std::string firstMessage(const std::string &errors)
{
    const std::size_t start = errors.find_first_not_of(" \r\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = errors.find_first_of("\r\n", start);
    // When no line end follows, end is npos and end - start is huge, so the min caps the message
    // at kMostMessage (200) characters.
    return errors.substr(start, std::min(end - start, kMostMessage));
}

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
    // The output and the messages go to new files of our own, so the report
    // says what the journal gave and the terminal stays clean; the program
    // is never given to a shell.
    const std::string stem = std::string(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)) + "harvo-journal-" +
                             std::to_string(::getpid());
    const std::string output = stem + ".txt";
    const std::string messages = stem + ".err";
    // Both files are removed first so that a file left behind by an earlier process with the same
    // id is never read as this run's output.
    platform::removeFile(output);
    platform::removeFile(messages);
    platform::SpawnOptions options;
    options.outputFile = output;
    options.errorFile = messages;
    const pid_t pid = platform::spawnProcess(
        {program, "--no-pager", "--quiet", "--priority=err", "--lines=50", "--output=short-iso", "--unit=tavro*"},
        options);
    if (pid <= 0) {
        note(out, "journalctl could not be started");
        out += kCrLf;
        return;
    }
    // After the ten-second limit the process is terminated, then waited for once more, up to the
    // same limit, before its files are read.
    if (!platform::waitForProcessEnd(pid, kLongestRun)) {
        platform::terminateProcess(pid);
        platform::waitForProcessEnd(pid, kLongestRun);
    }
    // An exit code that cannot be obtained counts as -1, which takes the failure branch.
    const int code = platform::processExitCode(pid).value_or(-1);
    std::string text = platform::readWholeFile(output).substr(0, kMostOutput);
    const std::string message = firstMessage(platform::readWholeFile(messages).substr(0, kMostOutput));
    platform::removeFile(output);
    platform::removeFile(messages);
    if (code != 0) {
        note(out, message.empty() ? format("the journal is not readable here (journalctl ended with %d)", code)
                                  : format("the journal is not readable here (journalctl ended with %d: %s)", code,
                                           message.c_str()));
    } else if (text.find_first_not_of(" \n") == std::string::npos) {
        note(out, "no errors of the suite's services");
    } else {
        // Each line of the capped output becomes one report line. A cut in the middle of a line
        // leaves that line's start as the last line.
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
