/*
 * Finds a database folder's patient index, checks its header and derives the patient count from
 * the file size alone; databaseLines turns the folder, its volume's free space and that count into
 * report lines.
 */
#include "report/database_summary.h"

#include "output/layout.h"
#include "tool/files.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c06_records.h"

#include <cstring>

namespace harvo {

namespace {

constexpr char kIndexMark[8] = {'Q', 'D', 'B', 'i', 'f', '0', '1', '\0'};
constexpr uint32_t kLargestEntry = 519;

std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

}  // namespace

PatientCount patientCount(const std::string &folder)
{
    char index[300] = {};
    const std::string mask = withSeparator(folder) + "_f01p.*bd";
    // Only the first file matching the mask, index 0, is checked.
    if (C00_GetFileNameFromMask(mask.c_str(), index, sizeof index - 1, 0) < 1 || !index[0])
        return {};
    const tavro::platform::BinaryFile file(index);
    const std::vector<uint8_t> head = file.bytes(0, 28);
    // The eight mark bytes, the zero included, must open the file.
    if (head.empty() || std::memcmp(head.data(), kIndexMark, sizeof kIndexMark) != 0)
        return {};
    const tavro::platform::Fields fields(head.data(), false);
    const uint32_t headSize = fields.u32(10);
    const uint32_t entryLength = fields.u32(24);
    // The header size read at offset 10 must equal the library's header length, and the entry
    // length at offset 24 must lie between 1 and 519.
    if (headSize != static_cast<uint32_t>(C06_GetDbSeznamHeadLen()) || entryLength == 0 ||
        entryLength > kLargestEntry || file.size() < headSize)
        return {};
    const uint64_t body = file.size() - headSize;
    const uint64_t patients = body / entryLength;
    if (patients > static_cast<uint64_t>(INT32_MAX))
        return {};
    // With header H, entries of 100 bytes and a file of H + 750 bytes, 7 patients are counted and
    // the 50 leftover bytes set damagedEnd; an empty body gives 0 and no damage.
    return {static_cast<int>(patients), patients > 0 && body % entryLength != 0};
}

std::vector<std::string> databaseLines(const std::string &folder)
{
    std::vector<std::string> lines{"Database folder:         " + oneLine(folder)};
    if (!C00_IsFolder(folder.c_str())) {
        lines.push_back(" - db volume currently unaccessible");
        return lines;
    }
    uint32_t high = 0;
    const auto low = static_cast<uint32_t>(C00_GetDiskSpace(0, folder.c_str(), &high, 1, 0));
    // The library returns the space in two 32-bit halves, the upper one in high.
    const uint64_t free = (static_cast<uint64_t>(high) << 32) | low;
    lines.push_back(format(" - db volume free space: %u MB", static_cast<unsigned>(free / 1048576u)));
    const PatientCount count = patientCount(folder);
    // A count of 0 stands for an empty index and for every failed check alike.
    if (count.patients == 0)
        lines.push_back(" - no patients or database corupted");
    else
        lines.push_back(format(" - patients in database: %u", static_cast<unsigned>(count.patients)) +
                        (count.damagedEnd ? ", index file damaged at its end" : ""));
    return lines;
}

}  // namespace harvo
