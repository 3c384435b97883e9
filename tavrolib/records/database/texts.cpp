// The texts of the record database: the mask and the names of the packed
// number of a record, the module's start, and the ch-sorting setting that
// the zone publishes to the programs of a workplace.
#include "records/database/state.h"
#include "records/header/state.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <string_view>

using namespace tavro;

TAVRO_API const char16_t *C06_WProcessText(int32_t kind, int32_t n, const char16_t *text)
{
    if (kind == 1)
        return C03_WGetHlav(2138);
    if (kind != 2)
        return nullptr;
    if (text)
        header::setPackedNumberName(n, std::u16string_view(text).substr(0, 20));
    return header::packedNumberName(n);
}

TAVRO_API const char *C06_ProcessText(int32_t kind, int32_t n, const char *text)
{
    static char buffer[64];
    char16_t wide[21];
    if (text)
        C00_StrToWide(wide, 21, text, 0);
    const char16_t *result = C06_WProcessText(kind, n, text ? wide : nullptr);
    return result ? C00_WideToStr(buffer, sizeof buffer, result, 1) : nullptr;
}

TAVRO_API TavroBool C06_Init(int32_t reserved1, int32_t reserved2, int32_t reserved3, int32_t reserved4)
{
    (void)reserved1, (void)reserved2, (void)reserved3, (void)reserved4;
    return 1;
}

