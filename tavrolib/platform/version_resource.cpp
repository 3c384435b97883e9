/*
 * Chooses the reader of the version block by the file's first two bytes.
 */
#include "platform/version_resource.h"

#include "platform/version_sources.h"

namespace tavro::platform {

std::vector<uint8_t> readVersionResource(const std::string &file)
{
    BinaryFile binary(file);
    uint8_t magic[2];
    // A file shorter than two bytes gives an empty block.
    if (!binary.read(0, magic, sizeof magic))
        return {};
    // Any other readable file goes to the ELF reader.
    if (magic[0] == 'M' && magic[1] == 'Z')
        return peVersionResource(binary);
    return elfVersionSection(binary);
}

}  // namespace tavro::platform
