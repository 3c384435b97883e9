#include "report/database_summary.h"

#include "output/layout.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c06_records.h"

namespace harvo {

namespace {

// Entry lengths of the patient index in UTF-16 units: the human and the
// veterinary layout.
constexpr int32_t kEntryUnits[] = {70, 110};

std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

}  // namespace

int patientCount(const std::string &folder)
{
    char index[300] = {};
    const std::string mask = withSeparator(folder) + "_f01p.*bd";
    if (C00_GetFileNameFromMask(mask.c_str(), index, sizeof index - 1, 0) < 1 || !index[0])
        return 0;
    if (!C06_GetDbheader(index))
        return 0;
    for (int32_t units : kEntryUnits)
        if (const int32_t count = C06_GetPocetPolozek(index, units, 1); count > 0)
            return count;
    return 0;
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
    const uint64_t free = (static_cast<uint64_t>(high) << 32) | low;
    lines.push_back(format(" - db volume free space: %u MB", static_cast<unsigned>(free / 1048576u)));
    const int count = patientCount(folder);
    lines.push_back(count > 0 ? format(" - patients in database: %u", static_cast<unsigned>(count))
                              : std::string(" - no patients or database corupted"));
    return lines;
}

}  // namespace harvo
