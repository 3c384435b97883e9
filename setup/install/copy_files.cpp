// Copying the files of a mask into a folder with a version rule, one file
// at a time so that every refused file is named in the reports. Each file
// is written beside its target and renamed into place, so a killed
// installation leaves old or new files and, at most, a hidden replacement
// file, which the next run removes; the files are flushed together at the
// end, and a flush that fails fails the command. A stop the user asks for
// takes effect before the next file.
#include "install/install_commands.h"

#include "tool/files.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c16_errors.h"

#include <cstring>
#include <string>

namespace tavro::setup::install {

bool reportLostWrites(InstallRunner &r, const std::vector<platform::FlushFailure> &failures)
{
    for (const platform::FlushFailure &failure : failures) {
        const char *why = C00_GetErrorString(failure.error, nullptr, 0);
        if (failure.fileSystem)
            r.reportFailure("The files installed into the file system of %s did not all reach the disk: %s",
                            failure.path.c_str(), why);
        else
            r.reportFailure("%s did not reach the disk: %s", failure.path.c_str(), why);
        r.noteLostWrites();
    }
    return failures.empty();
}

void removeLeftovers(InstallRunner &r, const char *folder)
{
    char mask[261];
    folderPath(folder, (std::string(platform::kReplacementPrefix) + "*").c_str(), mask);
    for (const files::MaskEntry &entry : files::entriesMatching(mask))
        if (!entry.folder && platform::fileStatus(entry.path).modified < r.openedAt())
            platform::removeFile(entry.path);
}

namespace {

void noteKept(const char *what, const std::string &target)
{
    std::string line = std::string(what) + target;
    C16_ErrWatch(0, line.c_str(), C16_LEVEL_ACTIVITY, 0, 1, 1);
}

void reportRefused(InstallRunner &r, const std::string &source, const std::string &target, int32_t result,
                   bool keepExisting)
{
    if (result == C00_COPY_TARGET_NEWER) {
        noteKept("Kept the newer ", target);
    } else if (result == C00_COPY_FAILED && keepExisting && C00_FindFileFolder(target.c_str(), 0)) {
        noteKept("Kept the existing ", target);
    } else if (result == C00_COPY_NOT_COPIED) {
        r.reportFailure("%s was not installed as %s: %s", source.c_str(), target.c_str(),
                        C00_FindFileFolder(source.c_str(), 0) ? "the target folder has no room for it"
                                                              : "the source file is gone");
    } else if (platform::fileStatus(target).readOnly()) {
        r.reportFailure("%s is read-only and was not replaced by %s", target.c_str(), source.c_str());
    } else {
        r.reportFailure("%s could not be written from %s (source unreadable, disk full or no access); "
                        "the old file is unchanged",
                        target.c_str(), source.c_str());
    }
}

}  // namespace

int32_t copyFiles(InstallRunner &r, const char *mask, const char *targetFolder, bool noOverwrite, int32_t mode,
                  int32_t *matched)
{
    removeLeftovers(r, targetFolder);
    // For all the files of the command at once: one flush, one question for
    // the free space, one listing of the target folder for names in another
    // letter case.
    files::CopyBatch batch(targetFolder, files::RoomReach::Folder);
    int32_t handled = 0, lastFailure = 0;
    bool allDone = true;
    char target[261];
    for (const files::MaskEntry &entry : files::entriesMatching(mask)) {
        if (entry.folder)
            continue;
        if (std::strlen(folderPath(targetFolder, entry.name.c_str(), target)) >= 260)
            continue;
        r.host().copying(target);
        if (r.stopRequested()) {
            allDone = false;
            break;
        }
        ++handled;
        int32_t result = C00_FileVersionCopyOrMove(entry.path.c_str(), target, noOverwrite, 0, 0, 1, 0, 0, mode);
        if (result > 0)
            continue;
        allDone = false;
        if (result == C00_COPY_FAILED || result == C00_COPY_TARGET_NEWER)
            lastFailure = result;
        reportRefused(r, entry.path, target, result, noOverwrite && (mode & 0xFFFFFF) == 0);
    }
    if (!reportLostWrites(r, batch.finish())) {
        allDone = false;
        lastFailure = C00_COPY_FAILED;
    }
    if (matched)
        *matched = handled;
    return allDone ? handled : lastFailure;
}

}  // namespace tavro::setup::install
