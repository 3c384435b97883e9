// The version resource of a PE file (PE32 or PE32+): the resource
// directory of the optional header, mapped to the file through the section
// table, walked from type RT_VERSION to its first name and first language.
#include "platform/version_sources.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tavro::platform {

namespace {

constexpr uint32_t kVersionType = 16;  // RT_VERSION
constexpr uint32_t kHighBit = 0x80000000;
constexpr size_t kDirectoryHeader = 16;
constexpr size_t kDirectoryEntry = 8;
constexpr size_t kSectionEntry = 40;

// Where a range of the loaded image lies in the file.
struct FileRange {
    uint64_t offset;
    uint64_t length;
};

class Image {
public:
    Image(const BinaryFile &file, std::vector<uint8_t> sectionTable)
        : file_(file), sections_(std::move(sectionTable))
    {
    }

    // The file range from `rva` to the end of the raw data of its section.
    std::optional<FileRange> map(uint32_t rva) const
    {
        for (size_t at = 0; at + kSectionEntry <= sections_.size(); at += kSectionEntry) {
            Fields s(sections_.data() + at, false);
            uint32_t virtualSize = s.u32(8), address = s.u32(12), rawSize = s.u32(16), rawOffset = s.u32(20);
            uint32_t extent = virtualSize ? std::min(virtualSize, rawSize) : rawSize;
            if (rva >= address && rva - address < extent)
                return FileRange{uint64_t{rawOffset} + (rva - address), extent - (rva - address)};
        }
        return std::nullopt;
    }

    const BinaryFile &file() const { return file_; }

private:
    const BinaryFile &file_;
    std::vector<uint8_t> sections_;
};

// The resource tree: every offset in it counts from its start and must stay
// within the raw data of its section.
class ResourceTree {
public:
    ResourceTree(const BinaryFile &file, FileRange range) : file_(file), range_(range) {}

    bool read(uint64_t offset, void *out, size_t length) const
    {
        return offset <= range_.length && length <= range_.length - offset &&
               file_.read(range_.offset + offset, out, length);
    }

    // The target of the first entry of the directory at `offset` that
    // `wanted` accepts (by its name or id field); subdirectories keep their
    // high bit so the caller can tell them from data entries.
    template <typename Wanted>
    std::optional<uint32_t> find(uint32_t offset, Wanted wanted) const
    {
        uint8_t header[kDirectoryHeader];
        if (!read(offset, header, sizeof header))
            return std::nullopt;
        Fields h(header, false);
        size_t count = size_t{h.u16(12)} + h.u16(14);
        for (size_t i = 0; i < count; ++i) {
            uint8_t entry[kDirectoryEntry];
            if (!read(uint64_t{offset} + kDirectoryHeader + i * kDirectoryEntry, entry, sizeof entry))
                return std::nullopt;
            Fields e(entry, false);
            if (wanted(e.u32(0)))
                return e.u32(4);
        }
        return std::nullopt;
    }

private:
    const BinaryFile &file_;
    FileRange range_;
};

std::optional<uint32_t> subdirectory(std::optional<uint32_t> target)
{
    if (!target || !(*target & kHighBit))
        return std::nullopt;
    return *target & ~kHighBit;
}

std::vector<uint8_t> versionData(const Image &image, const ResourceTree &tree)
{
    auto any = [](uint32_t) { return true; };
    auto type = subdirectory(tree.find(0, [](uint32_t id) { return id == kVersionType; }));
    auto name = type ? subdirectory(tree.find(*type, any)) : std::nullopt;
    auto language = name ? tree.find(*name, any) : std::nullopt;
    if (!language || (*language & kHighBit))
        return {};

    uint8_t dataEntry[16];
    if (!tree.read(*language, dataEntry, sizeof dataEntry))
        return {};
    Fields d(dataEntry, false);
    auto data = image.map(d.u32(0));
    uint64_t size = std::min<uint64_t>(d.u32(4), kMaxVersionBlock);
    if (!data || size > data->length)
        return {};
    return image.file().bytes(data->offset, static_cast<size_t>(size));
}

}  // namespace

std::vector<uint8_t> peVersionResource(const BinaryFile &file)
{
    uint8_t dos[64];
    if (!file.read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return {};
    uint64_t pe = Fields(dos, false).u32(0x3C);

    uint8_t headers[24];  // signature and COFF header
    if (!file.read(pe, headers, sizeof headers) || std::memcmp(headers, "PE\0\0", 4) != 0)
        return {};
    Fields coff(headers + 4, false);
    uint16_t sectionCount = coff.u16(2);
    uint16_t optionalSize = coff.u16(16);

    auto optional = file.bytes(pe + sizeof headers, optionalSize);
    if (optional.size() < 2)
        return {};
    Fields o(optional.data(), false);
    uint16_t magic = o.u16(0);
    size_t countAt = magic == 0x10B ? 92 : magic == 0x20B ? 108 : 0;
    size_t resourceAt = countAt + 4 + 2 * 8;  // data directory 2
    if (countAt == 0 || resourceAt + 8 > optional.size() || o.u32(countAt) <= 2)
        return {};
    uint32_t resourceRva = o.u32(resourceAt);
    if (resourceRva == 0 || o.u32(resourceAt + 4) == 0)
        return {};

    Image image(file, file.bytes(pe + sizeof headers + optionalSize, size_t{sectionCount} * kSectionEntry));
    auto resources = image.map(resourceRva);
    if (!resources)
        return {};
    return versionData(image, ResourceTree(file, *resources));
}

}  // namespace tavro::platform
