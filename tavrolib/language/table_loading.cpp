// Module C07: loading the text tables from source files.
#include "tavrolib/c07_language.h"

#include "core/text/ansi.h"
#include "language/files.h"
#include "language/state.h"
#include "language/source_reader.h"
#include "language/text_tables.h"
#include "platform/file_status.h"
#include "platform/local_path.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c04_paths.h"

#include <algorithm>

using namespace tavro::language;
using tavro::text::view;

namespace {

// The source file C07_TxInit3 reads (see there); empty when there is none.
std::string sourceFile(const char *source, bool useStored)
{
    // With useStored, a non-empty source replaces the remembered extension (cut to 8 characters),
    // and that extension names a program data file. Without useStored, the source is used as the
    // path itself. Both fall back to the "mls" data file.
    LanguageState &state = languageState();
    if (useStored) {
        if (!view(source).empty())
            state.storedSource = tavro::text::cut(view(source), kMaxStoredSource);
        if (!state.storedSource.empty())
            return programDataFile(state.storedSource);
    } else if (!view(source).empty()) {
        return source;
    }
    return programDataFile("mls");
}

}  // namespace

// Prepares table `table` and, when `load` is set, fills it from the source file in two passes. The
// first pass only counts, so the table can be sized exactly; the second pass stores the texts.
// Returns 1 only when both passes ran.
TavroBool C07_TxInit3(int32_t length, int32_t count, const char *source, TavroBool useStored, int32_t table,
                      TavroBool load)
{
    LanguageState &state = languageState();
    // Cleared so that C07_GetLastTxIndex never reports a text from before this loading.
    state.lastNumber = 0;
    state.lastTable = 0;
    TextTable *target = textTable(table);
    if (!target)
        return 0;
    // Only the low bit of the flag counts, here and for `load`.
    std::string file = sourceFile(source, useStored & 1);
    // The table is freed before anything else, so a failure on any later step leaves it free and
    // not ready.
    target->free();
    // Without loading, the table only gets empty room for `length` characters and `count` texts.
    if (!(load & 1))
        return target->allocate(length, count);
    if (file.empty() || !tavro::platform::fileStatus(tavro::platform::localFilePath(file)).exists())
        return 0;
    // On failure, decodedSource has already emptied the table and shown the message.
    std::optional<std::string> text = decodedSource(file, table);
    if (!text)
        return 0;
    // A counting reading sizes the table, a second one stores the texts.
    LanguageFileCache languageFiles;
    SourceCount counted = readSourceText(*text, table, languageFiles);
    // Numbers beyond the slots of a huge count only count.
    if (!target->allocate(length == 0 ? counted.length : length, std::min<int64_t>(counted.recordCount, kMaxSlots)))
        return 0;
    // The second pass stores the texts into the slots that the allocation just made.
    readSourceText(*text, table, languageFiles);
    return 1;
}

TavroBool C07_TxInit2(int32_t length, int32_t count, const char *source, TavroBool useStored, int32_t table)
{
    return C07_TxInit3(length, count, source, useStored, table, 1);
}

TavroBool C07_TxInit(int32_t length, int32_t count, const char *source)
{
    return C07_TxInit2(length, count, source, 1, 0);
}

// Sets the variant and the category list before loading. A header length outside the mls range is
// ignored, and the table keeps its own.
TavroBool C07_TxInitEx2(char variant, int32_t headerLength, const char *categories, int32_t length, int32_t count,
                        const char *source, TavroBool useStored, int32_t table)
{
    LanguageState &state = languageState();
    state.variant = variant;
    TextTable *target = textTable(table);
    if (target && headerLength >= mls::kMinHeaderLength && headerLength <= mls::kMaxHeaderLength)
        target->headerLength = headerLength;
    // Zero-initialised, so the decoded list always ends in a terminator, even when it fills all
    // 100 characters.
    char list[kMaxCategories + 1] = {};
    C00_DecodeCharListScript(categories, list, kMaxCategories);
    state.categories = list;
    return C07_TxInit2(length, count, source, useStored, table);
}

TavroBool C07_TxInitEx(char variant, int32_t length, int32_t count, const char *source)
{
    return C07_TxInitEx2(variant, 0, nullptr, length, count, source, 1, 0);
}

// Reads a named source file into an existing table. An empty file name only empties the table and
// returns 0.
TavroBool C07_TxLoadDecode2(const char *file, int32_t table)
{
    TextTable *target = textTable(table);
    if (!target)
        return 0;
    if (view(file).empty()) {
        target->empty();
        return 0;
    }
    return readSourceFile(file, table).has_value();
}

TavroBool C07_TxLoadDecode(const char *file)
{
    return C07_TxLoadDecode2(file, 0);
}
