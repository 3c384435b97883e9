// What the language module asks of the record database (module C06).
#pragma once

#include <cstdint>

namespace tavro::language {

// Adapts the record database to a new current language (C06_Init(0, 1, 1,
// 1)); its result.
int32_t adaptRecordDatabaseToLanguage();

}  // namespace tavro::language
