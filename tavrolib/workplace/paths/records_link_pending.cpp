// The record database is not part of the library yet: it has no database
// folders. The record database replaces this file with its own functions.
#include "workplace/paths/records_link.h"

namespace tavro::recordslink {

std::string databaseFolderFile(int32_t, std::string_view)
{
    return {};
}

}  // namespace tavro::recordslink
