// Fuzzes the reader of multi-language source files: the input is a source
// file, plain or keyed; its last byte chooses the header length and variant.
// The file is counted, a table is made from the count and filled, as
// C07_TxInit does. Whatever the input, the texts fit the counted store and
// hold no control character, and the table answers.
#include "language/state.h"
#include "language/mls_format.h"
#include "language/source_reader.h"
#include "language/text_tables.h"
#include "tavrolib/c07_language.h"

#include <algorithm>
#include <initializer_list>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kTable = 1;  // not the program's table: no language files are looked for
constexpr char kVariants[] = {'@', 'V', 'H', '.'};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tavro::language;
    if (size == 0)
        return 0;
    uint8_t choice = data[size - 1];
    std::string text(reinterpret_cast<const char *>(data), size - 1);
    mls::decode(text);

    TextTable &table = *textTable(kTable);
    table.free();
    table.headerLength = mls::kMinHeaderLength + choice % 10;
    languageState().variant = kVariants[(choice / 10) % 4];
    languageState().categories = choice & 0x80 ? "abc" : "";

    SourceCount counted = readSourceText(text, kTable);
    check(counted.length <= static_cast<int64_t>(text.size()));
    if (!table.allocate(counted.length, std::min<int64_t>(counted.recordCount, kMaxSlots)))
        return 0;
    check(readSourceText(text, kTable).recordCount == counted.recordCount);

    int64_t stored = 0;
    for (const char *entry : table.slots) {
        if (!entry)
            continue;
        for (const char *c = entry; *c; ++c)
            check(static_cast<unsigned char>(*c) >= ' ');
        stored += static_cast<int64_t>(std::strlen(entry));
    }
    check(stored <= counted.length);
    for (int32_t number : {0, 1, 2, counted.recordCount - 1})
        check(C07_Tx2(number, 1, kTable) != nullptr);
    check(std::strncmp(C07_Tx2(counted.recordCount, 1, kTable), "#id", 3) == 0);
    return 0;
}
