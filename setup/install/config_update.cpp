// Keeping the user's settings across an update: "sBackupOldFiles" copies the
// current configuration into the dated backup sub-folder, "sMergeIniFiles"
// merges the backed-up values back into the newly installed files, and
// mergeIntoFolder merges shipped INI and definition files into the user's
// and the common folders. A file to merge that is no INI text is refused
// and reported; its target stays as it was.
#include "install/install_commands.h"

#include "tool/files.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c15_ini.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::setup::install {

namespace {

// The first line (from 1) that is not blank, a comment, a whole section
// header or a key line inside a section; 0 when there is none. A NUL byte
// makes its line malformed.
int32_t malformedLine(std::string_view text)
{
    // Key lines before the first section header are malformed. For example, "a=1" on the first
    // line returns 1, and "[s] x" fails because text follows the ']'.
    bool inSection = false;
    int32_t number = 0;
    while (!text.empty()) {
        size_t end = std::min(text.find_first_of("\r\n"), text.size());
        std::string_view line = text.substr(0, end);
        // "\r\n" counts as one break, and a lone '\r' or '\n' as one each. A break at the very end
        // empties `text`, so no extra empty line is counted.
        size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        text = next >= text.size() ? std::string_view() : text.substr(next);
        ++number;
        size_t first = line.find_first_not_of(" \t");
        // Checked before the blank test, so a line of spaces that holds a NUL is still malformed.
        if (line.find('\0') != std::string_view::npos)
            return number;
        if (first == std::string_view::npos || line[first] == ';' || line[first] == '#')
            continue;
        if (line[first] == '[') {
            size_t close = line.find(']', first);
            if (close == std::string_view::npos || line.find_first_not_of(" \t", close + 1) != std::string_view::npos)
                return number;
            inSection = true;
            continue;
        }
        size_t equals = line.find('=');
        // The '=' must follow at least one non-blank character; "=x" fails because `equals ==
        // first`.
        if (!inSection || equals == std::string_view::npos || equals == first)
            return number;
    }
    return 0;
}

bool wellFormed(InstallRunner &r, const std::string &file)
{
    // Text with no malformed line, including empty text, counts as well formed.
    int32_t line = malformedLine(platform::readWholeFile(file));
    if (line == 0)
        return true;
    r.reportFailure("%s is no INI file (line %d) and was not merged", file.c_str(), line);
    return false;
}

bool merge(InstallRunner &r, const std::string &source, const char *target, bool overwrite)
{
    // The source is checked before C15_IniFilesMerge runs, so a refused file leaves the target
    // unwritten.
    if (!wellFormed(r, source))
        return false;
    if (C15_IniFilesMerge(source.c_str(), target, overwrite))
        return true;
    r.reportFailure("%s could not be merged into %s (unreadable, read-only or no room)", source.c_str(), target);
    return false;
}

// Argument 1 is reduced by C00_ZjistiCestuJmeno to its folder, and argument 2 is a mask that
// defaults to "*.*". Argument 0 is set to 0 when there is no backup name, the folder is missing or
// nothing matches. Otherwise it gets the matched count, unless the copy returned 0.
void backupOldFiles(InstallRunner &r)
{
    Script &s = r.script();
    char folder[261], backup[261], mask[261];
    C00_ZjistiCestuJmeno(s.argText(1), 20, folder, 260);
    if (!*r.backupName() || !*folder || !C00_FindFileFolder(folder, 1)) {
        s.setIntArg(0, 0);
        return;
    }
    folderPath(folder, r.backupName(), backup);
    folderPath(folder, *s.argText(2) ? s.argText(2) : "*.*", mask);
    int32_t count = C00_GetFileFolderFromMask(mask, nullptr, 0, 0, C00_ENTRY_FILE, nullptr);
    if (count <= 0) {
        s.setIntArg(0, 0);
        return;
    }
    // A folder that cannot be created is only reported. The copy is still tried and reports its
    // own failure.
    if (!C00_FindFileFolder(backup, 1) && !C00_CreateFolders(backup, 0))
        r.reportFailure("The backup folder %s cannot be created", backup);
    int32_t copied = C00_MultiFileVersionCopyOrMove(mask, backup, 0, 0, 0, 0, 0, 0, 0);
    if (copied <= 0)
        r.reportFailure("Not every file of %s could be backed up into %s", mask, backup);
    s.setIntArg(0, copied != 0 ? count : 0);
}

// Reads the mask inside the backup sub-folder and merges each backed-up file, with overwrite, into
// the file of the same name in the folder. Argument 0 is always 0, and each refused file is
// reported by merge.
void mergeIniFiles(InstallRunner &r)
{
    Script &s = r.script();
    char folder[261], mask[261], backupFolder[261], target[261];
    C00_ZjistiCestuJmeno(s.argText(1), 20, folder, 260);
    folderPath(folder, r.backupName(), backupFolder);
    folderPath(backupFolder, *s.argText(2) ? s.argText(2) : "*.*", mask);
    if (*folder)
        for (const files::MaskEntry &entry : files::entriesMatching(mask))
            if (!entry.folder)
                merge(r, entry.path, folderPath(folder, entry.name.c_str(), target), true);
    s.setIntArg(0, 0);
}

// Maps script command names to their handlers; configCommands hands out this table.
constexpr Command kCommands[] = {
    {"sBackupOldFiles", backupOldFiles},
    {"sMergeIniFiles", mergeIniFiles},
};

}  // namespace

bool mergeIntoFolder(InstallRunner &r, const char *mask, const char *targetFolder, const char *suffix)
{
    std::vector<files::MaskEntry> entries = files::entriesMatching(mask);
    std::erase_if(entries, [](const files::MaskEntry &entry) { return entry.folder; });
    if (entries.empty())
        return false;
    char folder[261], name[261], target[261];
    folderPath(targetFolder, nullptr, folder);
    if (!*targetFolder || (!C00_FindFileFolder(folder, 1) && !C00_CreateFolders(folder, 0))) {
        r.reportFailure("The folder %s for merged settings cannot be created", folder);
        return false;
    }
    bool all = true;
    for (const files::MaskEntry &entry : entries) {
        std::string base = C00_ZjistiCestuJmeno(entry.name.c_str(), 1, nullptr, -1);
        std::string extension = C00_ZjistiCestuJmeno(entry.name.c_str(), 2, nullptr, -1);
        std::snprintf(name, sizeof name, "%s%s%s%s", base.c_str(), suffix, extension.empty() ? "" : ".",
                      extension.c_str());
        folderPath(folder, name, target);
        if (C00_FindFileFolder(target, 0))
            C00_SetFileReadOnly(target, 0);
        // `merge` is called before `&& all`, so the remaining files are still merged after one
        // fails.
        all = merge(r, entry.path, target, false) && all;
    }
    return all;
}

std::span<const Command> configCommands() { return kCommands; }

}  // namespace tavro::setup::install
