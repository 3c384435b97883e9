// Fuzzes the version block parser and the PE and ELF readers: the input is
// read once as a version block and once as a file.
#include "core/version/info.h"
#include "core/version/lookup.h"
#include "platform/version_resource.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void query(const tavro::core::VersionInfo &info)
{
    info.fixedInfo();
    info.value(u"\\VarFileInfo\\Translation");
    tavro::core::versionString(info, "Comments");
}

// The input as a file: one memory file, rewritten for every input.
std::string inputFile(const uint8_t *data, size_t size)
{
    static const int fd = memfd_create("version_block_fuzz", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    query(tavro::core::VersionInfo(std::vector<uint8_t>(data, data + size)));
    query(tavro::core::VersionInfo(tavro::platform::readVersionResource(inputFile(data, size))));
    return 0;
}
