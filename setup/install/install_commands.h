// The install commands: one table per family, looked up by the runner.
// Folder commands carry a kind in brackets and are matched by their prefix.
#pragma once

#include "install/install_runner.h"

#include "tool/files.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavro::setup::install {

using Handler = void (*)(InstallRunner &);

struct Command {
    const char *name;
    Handler run;
};

std::span<const Command> propertyCommands();
std::span<const Command> fileCommands();
std::span<const Command> configCommands();
std::span<const Command> pluginCommands();
std::span<const Command> logCommands();
// GetSpecialFold, taken over from the interpreter (install_scope.cpp).
std::span<const Command> scopeCommands();
std::span<const Command> uninstallerCommands();
std::span<const Command> sizeCommands();
std::span<const Command> desktopEntryCommands();

// The folder commands ("sGetFolderFile[KIND]", "sCreateFolderFile[KIND]",
// "sUninstall[KIND]", "sUninstall[AllFolders]"): true when `name` is one of
// them and it ran.
bool runFolderCommand(InstallRunner &runner, const char *name);

// ---- Helpers shared by the command files --------------------------------

// Copies `src` into the runner's text `which` (at most its capacity).
void setText(InstallRunner &runner, Text which, const char *src);

// `folder` with one trailing '/' added when it has none (an empty folder
// stays empty), then `name` when given; into `out`, at most 260 characters.
const char *folderPath(const char *folder, const char *name, char *out);

// A file or folder of the installation source into `out` (at most 260
// characters): Str_InstallFromPath + `relative`, or an absolute `relative`
// as it is. Null, with a reported failure, when `relative` leaves the
// installation source through "..", the installation source is no absolute
// folder, or the path reaches 260 characters: a relative path is never read
// in the process's current folder.
const char *sourcePath(InstallRunner &runner, const char *relative, char *out);

// The same as a folder, with one trailing separator.
const char *sourceFolder(InstallRunner &runner, const char *relative, char *out);

// Copies every file (not folder) that `mask` matches into `targetFolder`
// through C00_FileVersionCopyOrMove with `noOverwrite` and `mode` (archive
// set, nothing else), reporting each refused file. The result of
// C00_MultiFileVersionCopyOrMove: the number of files when all went, else
// the last of -1 and -3, or 0 (-1 too when what was written did not reach
// the disk); `matched` receives the number of files. Replacement files that
// a killed earlier run left in `targetFolder` are removed first.
int32_t copyFiles(InstallRunner &runner, const char *mask, const char *targetFolder, bool noOverwrite,
                  int32_t mode, int32_t *matched);

// Reports each write of a batch that did not reach the disk (the file, or
// the folder of a file system whose flush failed): a line in the install
// log, and the installation counts as failed. True when there was none.
bool reportLostWrites(InstallRunner &runner, const std::vector<platform::FlushFailure> &failures);

// Removes the replacement files that copies into `folder` left behind when
// an earlier run was killed: those older than this run. One that another
// program is writing now is newer and stays.
void removeLeftovers(InstallRunner &runner, const char *folder);

// Merges every file of `mask` into the file of the same name (with `suffix`
// before its extension) in `targetFolder`, which is created when missing;
// the target's read-only attribute is cleared first, its own values win.
// True when there were files and every one merged.
bool mergeIntoFolder(InstallRunner &runner, const char *mask, const char *targetFolder, const char *suffix);

}  // namespace tavro::setup::install
