// "sGetSourceSize"(res, folder[, folder ...]): the size of what an
// installation will copy, for its summary page and its free-space check:
// res = the bytes of every file in the named folders of the installation
// source and below, in MB rounded up. An empty name is the source's top
// folder alone (its files, not its sub-folders); a folder that is not
// there counts nothing.
#include "install/install_commands.h"

#include "tool/files.h"

#include <cstdint>
#include <string>

namespace tavro::setup::install {

namespace {

uint64_t treeBytes(const std::string &folder, bool below)
{
    uint64_t bytes = 0;
    if (auto entries = platform::folderEntries(folder)) {
        for (const platform::FolderEntry &entry : *entries) {
            const std::string path = folder + entry.name;
            if (entry.folder) {
                if (below)
                    bytes += treeBytes(path + "/", true);
            } else if (const platform::FileStatus status = platform::fileStatus(path); status.isFile()) {
                bytes += status.size;
            }
        }
    }
    return bytes;
}

void getSourceSize(InstallRunner &r)
{
    Script &s = r.script();
    uint64_t bytes = 0;
    for (int32_t i = 1; s.hasArg(i); ++i) {
        const char *name = s.argText(i);
        char folder[261];
        if (sourceFolder(r, name, folder))
            bytes += treeBytes(folder, *name != 0);
    }
    constexpr uint64_t kMb = 1024 * 1024;
    s.setIntArg(0, static_cast<int32_t>((bytes + kMb - 1) / kMb));
}

const Command kCommands[] = {
    {"sGetSourceSize", getSourceSize},
};

}  // namespace

std::span<const Command> sizeCommands() { return kCommands; }

}  // namespace tavro::setup::install
