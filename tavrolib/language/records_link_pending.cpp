// The record database is not part of the library yet; its C06_Init ignores
// its arguments and gives 1. The record database replaces this file with
// the call of its own C06_Init.
#include "language/records_link.h"

namespace tavro::language {

int32_t adaptRecordDatabaseToLanguage()
{
    return 1;
}

}  // namespace tavro::language
