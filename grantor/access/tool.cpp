/*
 * Runs getfacl or setfacl for an object and a user and turns the outcome into a RunResult for the
 * window. AccessTool::run first checks the object and the user, then prepares the failure text and
 * the file system, checks that the tool is installed, and runs it through runTool, which logs each
 * run. A listing goes to a temporary file that is read, decoded with an optional character table
 * and then removed. Notices about rejected input go through the notify callback given to the
 * constructor.
 */
#include "access/tool.h"

#include "tool/text.h"
#include "tool/files.h"
#include "tool/system.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c16_errors.h"

#include <chrono>
#include <filesystem>

namespace grantor {

namespace {

constexpr int32_t kLogNumber = 8100;
// A recursive grant on a large database folder takes its time; the tool is
// waited for as the user would wait for it.
constexpr auto kToolWait = std::chrono::hours(24);

std::string joined(const std::vector<std::string> &words)
{
    std::string line;
    for (const std::string &word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

// The Debian package that brings the access-control tools.
constexpr const char *kToolPackage = "acl";

}  // namespace

std::optional<CharacterTable> loadCharacterTable(const std::string &folder)
{
    // folder is prepended as given, so it needs its trailing separator.
    const std::string file = folder + "grantor.cpt";
    if (!tavro::platform::fileStatus(file).isFile())
        return std::nullopt;
    CharacterTable table;
    // Every byte 128+i starts out mapped to itself. A short file therefore remaps only its own
    // length: a 10-byte file changes bytes 128 to 137.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<unsigned char>(128 + i);
    std::string bytes = tavro::platform::readWholeFile(file);
    for (std::size_t i = 0; i < table.size() && i < bytes.size(); ++i)
        table[i] = static_cast<unsigned char>(bytes[i]);
    return table;
}

QString decodeListing(std::string bytes, const std::optional<CharacterTable> &table)
{
    // Without a table, the output is read as UTF-8, which toolEnvironment asks of the tools.
    if (!table)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (char &c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes below 128 are kept, and a high byte b becomes table[b-128]. The result is then
        // converted by fromLibrary.
        if (byte >= 128)
            c = static_cast<char>((*table)[byte - 128]);
    }
    return tavro::panels::fromLibrary(bytes);
}

QString fileSystemOf(const std::string &path)
{
    // The tools follow a link given as the object, so its target counts.
    const std::string real = tavro::platform::realPath(path);
    // Falls back to the path as given when it cannot be resolved. When no mount is found, the name
    // is empty.
    auto mount = tavro::platform::mountOf(real.empty() ? path : real);
    return mount ? QString::fromStdString(mount->fsType) : QString();
}

std::string listingFile()
{
    // One fixed name in the temporary folder, which is why run removes it before and after each
    // use.
    return std::string(C11_GetSpecialFolders(C11_FOLDER_TEMPORARY)) + "$grantor.$$$";
}

AccessTool::AccessTool(Language language, std::function<void(const QString &)> notify)
    : language_(language), notify_(std::move(notify))
{
}

bool AccessTool::runTool(const std::vector<std::string> &words, const std::string &output)
{
    tavro::platform::SpawnOptions options;
    options.outputFile = output;
    options.environment = toolEnvironment();
    pid_t pid = tavro::platform::spawnProcess(words, options);
    // A pid of 0 means the spawn failed, so there is nothing to wait for or to stop.
    const bool ended = pid != 0 && tavro::platform::waitForProcessEnd(pid, kToolWait);
    // Only a tool still running is stopped: an ended one is reaped, and its
    // number may already belong to another process.
    if (pid != 0 && !ended)
        tavro::platform::terminateProcess(pid);
    // A run counts as done only when the tool ended with exit code 0. A timeout or a non-zero code
    // is logged as failed, for example "setfacl -m u:USER:rwX -- /x : failed".
    const bool done = ended && tavro::platform::processExitCode(pid) == 0;
    const std::string line = joined(words) + (done ? " : done" : " : failed");
    C16_ErrWatch(kLogNumber, line.c_str(), done ? C16_LEVEL_INFO : C16_LEVEL_WARNING, 0, 1, 0);
    return done;
}

RunResult AccessTool::run(const QString &objectText, const QString &userText, Action action, bool show)
{
    const Messages &m = messages(language_);
    const std::string object = tavro::panels::toLibraryName(objectText);
    const tavro::platform::FileStatus status = tavro::platform::fileStatus(object);
    if (object.empty() || !status.exists()) {
        // A field that is blank after trimming gets the "no object given" message; any other
        // unusable text gets "no such object".
        notify_(objectText.trimmed().isEmpty() ? m.noObjectGiven : m.noObject);
        return {RunStatus::NoObject, {}, {}, {}};
    }

    const std::string user = tavro::panels::toLibraryName(userText);
    // The user is checked only for grants; a listing ignores the user field.
    if (action != Action::List) {
        UserCheck check = checkUserName(user);
        if (check != UserCheck::Valid) {
            notify_(check == UserCheck::Empty ? m.noUser : m.badUser);
            return {check == UserCheck::Empty ? RunStatus::NoUser : RunStatus::BadUser, {}, {}, {}};
        }
    }

    const std::string listing = listingFile();
    // A listing left from an earlier run is removed so it cannot pass for this run's output.
    tavro::platform::removeFile(listing);
    const QString fileSystem = fileSystemOf(object);
    // The result starts as Failed with the failure lines, so every early return below reports
    // them. Only a successful run changes the status and, for a shown listing, the text.
    RunResult result{RunStatus::Failed, failureLines(language_, objectText, fileSystem).join('\n'), {}, fileSystem};

    const bool toListing = action == Action::List;
    const std::vector<std::string> words = accessCommand(action, object, user, status.isFolder());
    // Checking for the tool before running it gives a missing package its own message and log line
    // instead of a plain failure.
    if (tavro::platform::findProgram(words.front()).empty()) {
        const QString missing = m.toolMissing.arg(QString::fromStdString(words.front()), kToolPackage);
        const std::string line = words.front() + " is not installed (package " + kToolPackage + ")";
        C16_ErrWatch(kLogNumber, line.c_str(), C16_LEVEL_WARNING, 0, 1, 0);
        result.text += '\n' + missing;
        return result;
    }
    bool done = runTool(words, toListing ? listing : std::string());
    if (done)
        result.status = RunStatus::Done;
    // A failed listing, or show being false, discards the output, but the file is removed whenever
    // it exists.
    if (toListing && tavro::platform::fileStatus(listing).isFile()) {
        if (done && show) {
            result.listing = decodeListing(tavro::platform::readWholeFile(listing),
                                           loadCharacterTable(C04_GetApplicationPath()));
            // The shown text is the legend followed by the decoded listing, while result.listing
            // holds the listing alone.
            result.text = legendLines(language_, fileSystem).join('\n') + '\n' + result.listing;
        }
        tavro::platform::removeFile(listing);
    }
    return result;
}

}  // namespace grantor
