/*
 * Builds a small PE image. The DOS stub points to the PE signature, and the headers come after it.
 * The resource tree is laid out in its own buffer and then copied to file offset 0x200 as the
 * ".rsrc" section. The resource data directory, the section table and the data entries inside the
 * tree all give that section's RVA, 0x1000, so a reader can map RVAs to file offsets. The recorded
 * offsets let tests corrupt each stage.
 */
#include "support/pe_image.h"

#include "support/byte_writer.h"

namespace tavro::test {

namespace {

// The high bit in an entry's target marks it as the offset of another directory rather than of a
// data entry.
constexpr uint32_t kSubdirectory = 0x80000000;
constexpr uint32_t kSectionRva = 0x1000;
constexpr size_t kRawData = 0x200;

// A resource directory at `at` with one id entry per (id, target).
void directory(ByteWriter &w, size_t at, std::initializer_list<std::pair<uint32_t, uint32_t>> entries)
{
    // The id entry count is written at offset 14, and the entries start at 16 with 8 bytes each.
    // So one entry takes 24 bytes and two take 32.
    w.u16(at + 14, static_cast<uint16_t>(entries.size()));
    size_t entry = at + 16;
    for (auto [id, target] : entries) {
        w.u32(entry, id);
        w.u32(entry + 4, target);
        entry += 8;
    }
}

}  // namespace

PeImage buildPeImage(std::span<const uint8_t> versionBlock, bool pe32Plus)
{
    PeImage image{};
    ByteWriter w;
    w.text(0, "MZ");
    image.peSignature = 0x40;
    // The field at 0x3C gives the file offset of the PE signature.
    w.u32(0x3C, static_cast<uint32_t>(image.peSignature));
    w.text(image.peSignature, std::string_view("PE\0\0", 4));

    size_t coff = image.peSignature + 4;
    uint16_t optionalSize = pe32Plus ? 240 : 224;
    w.u16(coff, pe32Plus ? 0x8664 : 0x14C);
    w.u16(coff + 2, 1);  // sections
    w.u16(coff + 16, optionalSize);
    w.u16(coff + 18, 0x2102);  // executable DLL

    image.optionalHeader = coff + 20;
    // The data directories follow the fixed part of the optional header, and their count is the
    // field just before them.
    size_t dirs = image.optionalHeader + (pe32Plus ? 112 : 96);
    w.u16(image.optionalHeader, pe32Plus ? 0x20B : 0x10B);
    w.u32(image.optionalHeader + 32, 0x1000);  // section alignment
    w.u32(image.optionalHeader + 36, 0x200);   // file alignment
    w.u32(dirs - 4, 16);                       // data directories
    // Each data directory is 8 bytes, so entry 2, the resources, starts 16 bytes in.
    image.resourceDirectory = dirs + 2 * 8;
    image.sectionTable = image.optionalHeader + optionalSize;

    // The resource tree; offsets count from its start. Directories of one
    // entry take 24 bytes, the root with two takes 32.
    constexpr uint32_t iconNames = 32, iconLanguages = 56, versionNames = 80, versionLanguages = 104;
    // A data entry is 16 bytes. The icon text fills exactly 16 bytes from 160, so the version
    // block starts at 176.
    constexpr uint32_t iconData = 128, versionData = 144, iconBytes = 160, versionBytes = 176;
    ByteWriter r;
    directory(r, 0, {{3, kSubdirectory | iconNames}, {16, kSubdirectory | versionNames}});
    directory(r, iconNames, {{1, kSubdirectory | iconLanguages}});
    directory(r, iconLanguages, {{0x0409, iconData}});
    directory(r, versionNames, {{1, kSubdirectory | versionLanguages}});
    directory(r, versionLanguages, {{0x0405, versionData}});
    // Data entries give an RVA, which is the section RVA plus the offset inside the tree, followed
    // by a size.
    r.u32(iconData, kSectionRva + iconBytes);
    r.u32(iconData + 4, 16);
    r.u32(versionData, kSectionRva + versionBytes);
    r.u32(versionData + 4, static_cast<uint32_t>(versionBlock.size()));
    r.text(iconBytes, "an icon, no ver.");
    r.bytes(versionBytes, versionBlock.data(), versionBlock.size());
    std::vector<uint8_t> tree = r.take();

    // The tree size is rounded up to a multiple of 0x200. For example, a 300-byte version block
    // makes a 476-byte tree and a raw size of 512.
    uint32_t rawSize = static_cast<uint32_t>((tree.size() + 0x1FF) & ~size_t{0x1FF});
    w.u32(image.resourceDirectory, kSectionRva);
    w.u32(image.resourceDirectory + 4, static_cast<uint32_t>(tree.size()));
    w.u32(image.optionalHeader + 56, kSectionRva + rawSize);  // size of image
    w.u32(image.optionalHeader + 60, kRawData);               // size of headers

    w.text(image.sectionTable, ".rsrc");
    w.u32(image.sectionTable + 8, static_cast<uint32_t>(tree.size()));
    w.u32(image.sectionTable + 12, kSectionRva);
    w.u32(image.sectionTable + 16, rawSize);
    w.u32(image.sectionTable + 20, kRawData);
    w.u32(image.sectionTable + 36, 0x40000040);  // initialised data, readable

    image.resources = kRawData;
    // The version data entry as a file offset, found through the section's raw data start.
    image.versionDataEntry = kRawData + versionData;
    w.bytes(kRawData, tree.data(), tree.size());
    // Pads the file so the section's raw data is as long as the section table claims.
    w.grow(kRawData + rawSize);
    image.bytes = w.take();
    return image;
}

}  // namespace tavro::test
