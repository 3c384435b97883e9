/*
 * Writes a listing of one folder: a bold heading, an optional column header, one line per entry
 * and a summary rule with the counts. The folder's entries are read once and walked twice, folders
 * first, then files, and each line is flushed at once.
 */
#include "report/file_list.h"

#include "output/layout.h"
#include "tool/files.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c11_shell.h"

namespace harvo {

namespace {

constexpr const char *kDetailsHeader =
    "folder/file                                  size   date        time      att   version/info";

std::string attributeField(int32_t attributes)
{
    std::string field(6, ' ');
    // A negative result means the attributes could not be read, leaving six blanks; the last two
    // places are always blank.
    if (attributes < 0)
        return field;
    if (attributes & 0x20)
        field[0] = 'A';
    if (attributes & 0x01)
        field[1] = 'R';
    if (attributes & 0x02)
        field[2] = 'H';
    if (attributes & 0x04)
        field[3] = 'S';
    return field;
}

// The version of a program or library, the target of a shortcut.
std::string information(const std::string &path)
{
    const int32_t kind = C00_TestExecFileType(path.c_str());
    // Programs and libraries show their version text, .lnk and .desktop shortcuts show their
    // target, and anything else shows nothing.
    if (kind == C00_EXEC_EXE_UNREAD || kind == C00_EXEC_PROGRAM || kind == C00_EXEC_LIBRARY) {
        const char *version = C00_FileVersionStr(path.c_str(), 0, nullptr, nullptr, nullptr);
        return version ? version : "";
    }
    if (C00_TestExtension(path.c_str(), "lnk") || C00_TestExtension(path.c_str(), "desktop"))
        return C11_GetShortcutStrings(path.c_str(), C11_SHORTCUT_TARGET);
    return {};
}

std::string entryLine(const std::string &folder, const tavro::platform::FolderEntry &entry, bool details)
{
    const std::string marked = (entry.folder ? "\\" : " ") + oneLine(entry.name);
    std::string line = "   " + marked;
    if (!details)
        return line;
    // Names are padded to 39 characters with their mark: "\docs" is 5 long and gets 34 blanks; at
    // 38 or more a single blank comes before the size.
    line += marked.size() >= 38 ? std::string(" ") : std::string(39 - marked.size(), ' ');
    // The path joins folder and name as they are, so the folder must end in a separator.
    const std::string path = folder + entry.name;
    line += entry.folder ? std::string("  [folder]   ")
                         : format("%10d   ", C00_GetFileParameters(path.c_str(), 0, nullptr, nullptr));
    const int32_t date = C00_GetFileParameters(path.c_str(), 11, nullptr, nullptr);
    const int32_t time = C00_GetFileParameters(path.c_str(), 12, nullptr, nullptr);
    // Without a positive date no stamp is printed; a negative time is taken as 0.
    const char *stamp = date > 0 ? C00_GetFormatedTime(date, time < 0 ? 0 : time, nullptr, nullptr, 0) : nullptr;
    line += std::string(stamp ? stamp : "") + " " + attributeField(C00_GetFileFolderAttributes(path.c_str()));
    if (const std::string info = entry.folder ? std::string() : information(path); !info.empty())
        line += oneLine(info) + "  ";
    return line;
}

}  // namespace

void writeFileList(ReportWriter &writer, const std::string &folder, bool details)
{
    const auto entries = tavro::platform::folderEntries(folder);
    if (!entries || entries->empty())
        return;
    writer.text(kCrLf);
    writer.bold("File list of " + oneLine(folder) + "*.*");
    writer.text(kCrLf);
    if (details)
        writer.text(std::string("   ") + kDetailsHeader + kCrLf);
    writer.text("   " + std::string(94, '-') + kCrLf);
    int folders = 0, files = 0;
    for (bool wantFolders : {true, false}) {
        for (const auto &entry : *entries) {
            if (entry.folder != wantFolders)
                continue;
            ++(entry.folder ? folders : files);
            writer.text(entryLine(folder, entry, details) + kCrLf);
            writer.flush();
        }
    }
    const std::string summary = format("------- folders: %d ------- files: %d -------", folders, files);
    // The summary is filled with dashes to 94 characters, matching the rule above: "-------
    // folders: 3 ------- files: 12 -------" is 44 long and gets 50.
    writer.text("   " + summary + std::string(94 - summary.size(), '-') + kCrLf);
    writer.flush();
}

}  // namespace harvo
