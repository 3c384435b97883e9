// Installing the product's files: "sInstallFiles" with its version rule,
// "XCopy" of whole trees with progress, "sSuperInstall" (configuration
// merges, the program tree, shared and service files, templates) and
// "sSetProgress".
#include "install/install_commands.h"

#include "tool/files.h"

#include "tavrolib/c00_files.h"

#include <cstring>

namespace tavro::setup::install {

namespace {

constexpr int32_t kDefaultMode = C00_COPY_TEST_VERSION_TIME_SIZE;

// ---- Tree copies with progress ------------------------------------------

struct TreeProgress {
    InstallRunner *runner;
    int32_t from, to;
};
// The copy routine's progress callback carries no context of its own; the
// runner runs on one thread, one tree copy at a time.
TreeProgress *currentProgress = nullptr;

void onTreeProgress(int32_t code, TavroFileList, int32_t total, int32_t index, int32_t, int32_t, const char *item)
{
    if (code != C00_XCOPY_FILE || !currentProgress || total <= 0)
        return;
    TreeProgress &p = *currentProgress;
    if (item)
        p.runner->host().copying(item);
    int64_t value = p.from + static_cast<int64_t>(p.to - p.from) * index / total;
    p.runner->host().showProgress(static_cast<int32_t>(value));
}

// Removes what a killed earlier copy of the tree of `sourceFolder` left in
// `target` (both folder paths ending in '/'): the replacement files in the
// target folder of every source folder.
void removeTreeLeftovers(InstallRunner &r, const std::string &sourceFolder, const std::string &target)
{
    if (!platform::fileStatus(target).isFolder())
        return;
    removeLeftovers(r, target.c_str());
    auto entries = platform::folderEntries(sourceFolder);
    if (!entries)
        return;
    for (const platform::FolderEntry &entry : *entries) {
        std::string below = target + entry.name + "/";
        if (entry.folder && below.size() < 260)
            removeTreeLeftovers(r, sourceFolder + entry.name + "/", below);
    }
}

// Copies the tree of `sourceFolder` into `target` without version rule
// (read-only targets replaced), the progress running towards
// `progressTarget`; C00_XCopyOrMove's flags.
int32_t copyTree(InstallRunner &r, const char *sourceFolder, const char *target, int32_t progressTarget)
{
    char mask[261], sourceTop[261], targetTop[261];
    removeTreeLeftovers(r, folderPath(sourceFolder, nullptr, sourceTop),
                        platform::localFilePath(folderPath(target, nullptr, targetTop)));
    folderPath(sourceFolder, "*.*", mask);
    TreeProgress progress{&r, r.progress(), progressTarget};
    bool shown = progressTarget >= r.progress();
    if (shown) {
        currentProgress = &progress;
        r.host().showProgress(r.progress());
    }
    // The tree copy batches its files as sInstallFiles does; this batch
    // around it flushes them and names what did not reach the disk.
    platform::FlushBatch flush;
    int32_t flags = C00_XCopyOrMove(nullptr, mask, target, 0, 0, 0, 1, 0, 0, C00_COPY_CLEAR_READONLY,
                                    shown ? onTreeProgress : nullptr);
    currentProgress = nullptr;
    if (flags & (C00_XCOPY_FILE_NOT_COPIED | C00_XCOPY_COPY_FAILED))
        r.reportFailure("Not every file of %s could be copied into %s (source unreadable, disk full or no access)",
                        sourceFolder, target);
    if (!reportLostWrites(r, flush.finish()))
        flags |= C00_XCOPY_COPY_FAILED;
    return flags;
}

// ---- Files with a version rule ------------------------------------------

// The files of the source folder `relative` that `mask` matches into
// `target`: the copy's result, 1 when nothing matched, 0 when a folder is
// missing or refused.
int32_t installFiles(InstallRunner &r, const char *relative, const char *mask, const char *target,
                     bool noOverwrite, int32_t mode)
{
    char source[261], folder[261], files[261];
    if (!sourceFolder(r, relative, source))
        return 0;
    if (!C00_FindFileFolder(source, 1)) {
        r.reportFailure("The installation source folder %s is missing", source);
        return 0;
    }
    folderPath(target, nullptr, folder);
    if (!C00_FindFileFolder(folder, 1) && !C00_CreateFolders(folder, 0)) {
        r.reportFailure("The target folder %s cannot be created", folder);
        return 0;
    }
    int32_t matched = 0;
    int32_t result = copyFiles(r, folderPath(source, *mask ? mask : "*.*", files), folder, noOverwrite, mode,
                               &matched);
    return matched == 0 ? 1 : result;
}

template <bool NoOverwrite>
void installFilesCommand(InstallRunner &r)
{
    Script &s = r.script();
    int32_t mode = s.hasArg(4) ? s.argInt(4) : kDefaultMode;
    s.setIntArg(0, installFiles(r, s.argText(1), s.argText(2), s.argText(3), NoOverwrite, mode));
}

void xCopy(InstallRunner &r)
{
    Script &s = r.script();
    char folder[261];
    int32_t flags = sourceFolder(r, s.argText(1), folder) ? copyTree(r, folder, s.argText(2), s.argInt(3)) : 0;
    s.setIntArg(0, flags & C00_XCOPY_FILE_COPIED ? flags : 0);
}

// "sSuperInstall"(res, -, appFolder, templateMergeFolder, templateFolder,
// sharedFolder, serviceFolder, userConfigFolder, progressTarget).
void superInstall(InstallRunner &r)
{
    Script &s = r.script();
    int32_t flags = 0;
    char folder[261], mask[261];
    if (*s.argText(7) && sourceFolder(r, s.argText(7), folder) && C00_FindFileFolder(folder, 1)) {
        bool ini = mergeIntoFolder(r, folderPath(folder, "*.ini", mask), r.text(Text::UserIniPath), "@u");
        bool dfx = mergeIntoFolder(r, folderPath(folder, "*.dfx", mask), r.text(Text::UserDfxPath), "@u");
        if (ini || dfx)
            flags |= 0x80;
    }
    if (sourceFolder(r, s.argText(2), folder))
        copyTree(r, folder, r.text(Text::ExePath), s.argInt(8));
    // An empty shared, service or template folder names none (not the whole source).
    if (*s.argText(5) && installFiles(r, s.argText(5), "*.*", r.text(Text::SharedPath), false, kDefaultMode) != 0)
        flags |= 0x10;
    if (*s.argText(6) && installFiles(r, s.argText(6), "*.*", r.text(Text::ServicePath), false, kDefaultMode) != 0)
        flags |= 0x20;
    if (*s.argText(3) && sourceFolder(r, s.argText(3), folder)) {
        bool ini = mergeIntoFolder(r, folderPath(folder, "*.ini", mask), r.text(Text::GlobalIniTemplatePath), "");
        bool dfx = mergeIntoFolder(r, folderPath(folder, "*.dfx", mask), r.text(Text::GlobalDfxTemplatePath), "");
        if (ini || dfx)
            flags |= 4;
    }
    if (*s.argText(4) && sourceFolder(r, s.argText(4), folder) && C00_FindFileFolder(folder, 1) &&
        installFiles(r, s.argText(4), "*.*", r.text(Text::GlobalIniTemplatePath), false, kDefaultMode) != 0)
        flags |= 8;
    s.setIntArg(0, flags);
}

void setProgress(InstallRunner &r) { r.setProgress(r.script().argInt(0)); }

constexpr Command kCommands[] = {
    {"sInstallFiles", installFilesCommand<false>},
    {"sInstallFiles[nw]", installFilesCommand<true>},
    {"sInstallFiles[arw]", installFilesCommand<false>},
    {"sInstallFiles[nw|arw]", installFilesCommand<true>},
    {"sSuperInstall", superInstall},
    {"XCopy", xCopy},
    {"sSetProgress", setProgress},
};

}  // namespace

std::span<const Command> fileCommands() { return kCommands; }

}  // namespace tavro::setup::install
