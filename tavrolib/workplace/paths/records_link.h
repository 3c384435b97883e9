// What the path system asks of the record database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::recordslink {

// `name` in the root folder of database `database` (C06_GetDbFolderFile
// level -2); empty when that database has no folder.
std::string databaseFolderFile(int32_t database, std::string_view name);

}  // namespace tavro::recordslink
