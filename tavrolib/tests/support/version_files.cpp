/*
 * Fills a version block description with the sample values and encodes it through versiongen for
 * the PE and ELF image builders. It also writes raw bytes to a file, replacing any earlier content
 * and reporting no failure.
 */
#include "support/version_files.h"

#include <fstream>

namespace tavro::test {

versiongen::VersionBlockFields sampleVersionFields()
{
    versiongen::VersionBlockFields f;
    f.fileVersion = {3, 10, 200, 4000};
    f.productVersion = {3, 10, 0, 0};
    f.fileFlags = 0x2;
    f.fileOs = 0x40004;
    f.fileType = versiongen::kFileTypeDll;
    f.fileSubtype = 7;
    f.fileDate = 0x01D2000012345678;
    // The language and code page together name the string table.
    f.language = 0x0405;
    f.codePage = 0x04E2;
    f.strings = {{"CompanyName", "TAVRO"},
                 {"FileVersion", "3.10.200.4000"},
                 {"ProductName", "Žluťoučký kůň"},
                 {"Comments", "<pscmp:TAVRO><pssnm:vzor><am:1><ver:2"}};
    return f;
}

std::vector<uint8_t> sampleVersionBlock() { return versiongen::buildVersionBlock(sampleVersionFields()); }

void writeBinaryFile(const std::string &path, std::span<const uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writes exactly bytes.size() bytes, so bytes inside the data such as zeros or newlines are
    // kept as they are.
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tavro::test
