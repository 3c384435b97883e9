// Module C07: texts by number.
#include "tavrolib/c07_language.h"

#include "core/frame/result_buffer.h"
#include "language/state.h"
#include "language/text_tables.h"

#include <cstdio>

using namespace tavro::language;

// The plain forms below all work on table 0.
TavroBool C07_TxGetReady(void)
{
    return C07_TxGetReady2(0);
}

TavroBool C07_TxGetReady2(int32_t table)
{
    const TextTable *target = textTable(table);
    return target && target->ready;
}

int32_t C07_GetMaxIndex(int32_t table)
{
    const TextTable *target = textTable(table);
    return target ? target->recordCount : 0;
}

// Reports the number and table of the most recent C07_Tx2 call. Both are 0 after a loading.
int32_t C07_GetLastTxIndex(int32_t *table)
{
    const LanguageState &state = languageState();
    if (table)
        *table = state.lastTable;
    return state.lastNumber;
}

const char *C07_Tx2(int32_t number, TavroBool placeholder, int32_t table)
{
    static tavro::ResultBuffer<16> result;
    LanguageState &state = languageState();
    // Recorded before any check, so even a request for a table that does not exist is reported.
    state.lastNumber = number;
    state.lastTable = table;
    const TextTable *target = textTable(table);
    if (!target)
        return "";
    if (const char *text = target->text(number))
        return text;
    // Only the low bit asks for a placeholder. Without it, a missing text gives an empty string.
    if (!(placeholder & 1))
        return "";
    char text[16];
    // For example, number 42 gives "#id0042". The text is copied into the static result buffer
    // because the local array ends with this call.
    std::snprintf(text, sizeof text, "#id%04d", number);
    return result.set(text);
}

const char *C07_Tx(int32_t number)
{
    return C07_Tx2(number, 1, 0);
}
