// The record queue: seven index files of the records, each sorted by
// another field first (kinds '1'..'7'), kept only in queue mode.
#include "records/database/record_files.h"
#include "records/database/state.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavro::database {

namespace {

// A queue entry is 96 wide characters: the kind digit, then the eight fields whose widths in
// kWidth add up to 93, so 94 carry data and the rest is filler.
constexpr int32_t kEntryLength = 96;
// Pads short fields. textOf ends a field at it, and queueEntry turns every zero unit into it, so
// no written entry holds a zero.
constexpr char16_t kFiller = 1;
// The bit of state.mode that decides whether records go into the queue at all.
constexpr int32_t kQueueMode = 2;

enum Field { Surname, FirstName, Identifier, DateTime, Type, Letter, Mask, Number };

// Widths in characters, indexed by Field; encoding and decoding both step through an entry by
// these widths.
constexpr int kWidth[] = {30, 20, 20, 14, 4, 1, 3, 1};

// Row kind-1 gives the field order of queue file kind. Each row names all eight fields once, so
// every entry is laid out the same length and C06_FrontaItemDecode can walk the row that was used
// to write it.
constexpr Field kOrder[7][8] = {
    {Surname, FirstName, Identifier, DateTime, Type, Letter, Mask, Number},
    {Identifier, Surname, FirstName, DateTime, Type, Letter, Mask, Number},
    {DateTime, Surname, FirstName, Identifier, Type, Letter, Mask, Number},
    {Type, Surname, FirstName, Identifier, DateTime, Letter, Mask, Number},
    {Letter, Mask, Number, Surname, FirstName, Identifier, DateTime, Type},
    {Mask, Number, Letter, Surname, FirstName, Identifier, DateTime, Type},
    {Number, Mask, Letter, Surname, FirstName, Identifier, DateTime, Type},
};

// Text stops at its first zero or after width characters, whichever comes first, and the rest of
// the field is filled.
void appendText(std::u16string &entry, const char16_t *text, int width)
{
    int n = 0;
    for (; text && n < width && text[n]; ++n)
        entry.push_back(text[n]);
    entry.append(static_cast<std::size_t>(width - n), kFiller);
}

void appendDigits(std::u16string &entry, const char *digits)
{
    for (const char *c = digits; *c; ++c)
        entry.push_back(static_cast<char16_t>(*c));
}

// The current record's field `field` in its queue form.
void appendField(std::u16string &entry, Field field)
{
    char digits[32];
    switch (field) {
    case Surname:
        return appendText(entry, C03_WGetHlav(128), 30);
    case FirstName:
        return appendText(entry, C03_WGetHlav(190), 20);
    case Identifier:
        return appendText(entry, C03_WGetHlav(232), 20);
    case DateTime: {
        int32_t date = 0, time = 0;
        // Tries the record time with flag 1 first and falls back to flag 0 when that fails.
        if (!C03_GetRecordTimeEx(&date, &time, 1))
            C03_GetRecordTimeEx(&date, &time, 0);
        // Date and time are stored as complements, which decoding reverses: time 120000 is written
        // as 879999.
        std::snprintf(digits, sizeof digits, "%08d%06d", 99999999 - date, 999999 - time);
        return appendDigits(entry, digits);
    }
    case Type: {
        const char *type = C03_StrGetHlav(C03_ITEM_RECORD_TYPE);
        // Exactly four units: the type's characters as unsigned bytes up to its end, then filler.
        for (int i = 0; i < 4; ++i)
            entry.push_back(type && type[i] ? static_cast<unsigned char>(type[i]) : kFiller);
        return;
    }
    case Letter:
        // The letter is stored as its complement, 255 minus the letter, which decoding reverses.
        entry.push_back(static_cast<char16_t>(255 - C03_CGetHlav(C03_ITEM_RECORD_LETTER)));
        return;
    case Mask:
        // Only the low 12 bits of the mask count, written as three hex digits of their complement:
        // mask 0x00A becomes 4085, "FF5".
        std::snprintf(digits, sizeof digits, "%03X", 4095 - (C03_IGetHlav(C03_ITEM_PACKED_MASK) & 4095));
        return appendDigits(entry, digits);
    case Number:
        // Only the low 4 bits count: number 3 is written as "C".
        std::snprintf(digits, sizeof digits, "%01X", 15 - (C03_IGetHlav(C03_ITEM_PACKED_NUMBER) & 15));
        return appendDigits(entry, digits);
    }
}

std::u16string queueEntry(int kind)
{
    std::u16string entry(1, static_cast<char16_t>('0' + kind));
    for (Field field : kOrder[kind - 1])
        appendField(entry, field);
    // Pads to the full length with zeros, which the loop below turns into filler.
    entry.resize(kEntryLength, 0);
    for (char16_t &unit : entry)
        if (unit == 0)
            unit = kFiller;
    return entry;
}

// The text of a field without its filler.
std::u16string textOf(const char16_t *field, int width)
{
    std::u16string text;
    for (int i = 0; i < width && field[i] != kFiller && field[i] != 0; ++i)
        text.push_back(field[i]);
    return text;
}

// -1 when any unit is outside ASCII or when strtol does not use exactly width characters, so
// filler inside a digit field makes it unreadable. Widths here are at most 8, so digits always
// stays zero-terminated.
int32_t numberOf(const char16_t *field, int width, int base)
{
    char digits[16] = {};
    for (int i = 0; i < width; ++i) {
        if (field[i] > 127)
            return -1;
        digits[i] = static_cast<char>(field[i]);
    }
    char *end = nullptr;
    const long value = std::strtol(digits, &end, base);
    return end == digits + width ? static_cast<int32_t>(value) : -1;
}

// out must hold text.size() + 1 units; a null out is skipped.
void copyOut(char16_t *out, const std::u16string &text)
{
    if (!out)
        return;
    text.copy(out, text.size());
    out[text.size()] = 0;
}

}  // namespace

}  // namespace tavro::database

using namespace tavro;
using namespace tavro::database;

TAVRO_API TavroBool C06_VlozZaznamDoFronty(int32_t db)
{
    if (!(state.mode & kQueueMode) || !C03_HlavickaBasePointer())
        return 0;
    bool added = false;
    // Each of the seven kinds gets its own entry, written little-endian into its own file. A kind
    // whose file name is empty is skipped.
    for (int kind = 1; kind <= 7; ++kind) {
        const std::string file = indexFile(db, '0' + kind);
        const std::u16string entry = queueEntry(kind);
        std::string bytes;
        for (char16_t unit : entry) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        // Only a result of 1 counts as added; the call returns true when at least one file gained
        // the entry.
        if (!file.empty() && insertSortedIfMissing(file, bytes.data(), kEntryLength, 0, true) == 1)
            added = true;
    }
    return added;
}

TAVRO_API TavroBool C06_FrontaItemDecode(const char16_t *entry, int32_t reserved, char16_t *surname,
                                        char16_t *firstName, char16_t *identifier, int32_t *date, int32_t *time,
                                        char *type, char *letter, int32_t *mask, int32_t *number,
                                        int32_t reserved1, int32_t reserved2, int32_t reserved3, int32_t reserved4,
                                        int32_t reserved5)
{
    (void)reserved, (void)reserved1, (void)reserved2, (void)reserved3, (void)reserved4, (void)reserved5;
    if (!entry || entry[0] < '1' || entry[0] > '7')
        return 0;
    const char16_t *at = entry + 1;
    // at moves on by each field's width after its case, so fields are read in the order the same
    // row wrote them.
    for (Field field : kOrder[entry[0] - '1']) {
        const int width = kWidth[field];
        switch (field) {
        case Surname:
            copyOut(surname, textOf(at, width));
            break;
        case FirstName:
            copyOut(firstName, textOf(at, width));
            break;
        case Identifier:
            copyOut(identifier, textOf(at, width));
            break;
        case DateTime: {
            // A date or time that does not parse comes out as 0.
            const int32_t d = numberOf(at, 8, 10), t = numberOf(at + 8, 6, 10);
            if (date)
                *date = d < 0 ? 0 : 99999999 - d;
            if (time)
                *time = t < 0 ? 0 : 999999 - t;
            break;
        }
        case Type:
            if (type) {
                const std::u16string text = textOf(at, width);
                std::size_t i = 0;
                // type needs room for five chars: up to four low bytes and the terminator.
                for (; i < text.size(); ++i)
                    type[i] = static_cast<char>(text[i] & 0xFF);
                type[i] = 0;
            }
            break;
        case Letter:
            if (letter)
                *letter = static_cast<char>(255 - (at[0] & 0xFF));
            break;
        case Mask:
            if (mask) {
                const int32_t value = numberOf(at, width, 16);
                *mask = value < 0 ? 0 : 4095 - value;
            }
            break;
        case Number:
            if (number) {
                const int32_t value = numberOf(at, width, 16);
                *number = value < 0 ? 0 : 15 - value;
            }
            break;
        }
        at += width;
    }
    return 1;
}

TAVRO_API const char *C06_FrontaLineHlavicka(int32_t index, int32_t kind, int32_t reserved)
{
    (void)reserved;
    static char buffer[300];
    if (kind < 1 || kind > 7 || !C03_HlavickaBasePointer())
        return nullptr;
    // Clears the header before it is filled from the entry.
    C03_HlavickaClear(3);
    const std::string file = indexFile(0, '0' + kind);
    const void *read = C06_NactiPolozku(file.c_str(), index, kEntryLength, 1);
    if (!read)
        return nullptr;
    // The read entry is copied into a zeroed array one unit longer than an entry.
    char16_t entry[kEntryLength + 1] = {};
    std::memcpy(entry, read, kEntryLength * sizeof(char16_t));
    // Each buffer is its field's width plus one for the terminator.
    char16_t surname[31], firstName[21], identifier[21];
    char type[5] = {}, letter = 0;
    int32_t date = 0, time = 0, mask = 0, number = 0;
    if (!C06_FrontaItemDecode(entry, 0, surname, firstName, identifier, &date, &time, type, &letter, &mask,
                                        &number, 0, 0, 0, 0, 0))
        return nullptr;
    // A zero date, which is also what unparsable date digits give, or an empty type rejects the
    // entry.
    if (date == 0 || !type[0])
        return nullptr;
    C03_PutPacientJmenoRC(surname, firstName, identifier, 1);
    C03_StrPutHlav(type, C03_ITEM_RECORD_TYPE);
    C03_SetRecordTimeEx(date, time, 0);
    C03_CPutHlav(static_cast<uint8_t>(letter), C03_ITEM_RECORD_LETTER);
    // Looks up the record named by the header fields just set.
    const std::string record = existingRecord(0);
    if (record.empty() || record.size() >= sizeof buffer || !C06_TestAllowedDrive(record.c_str(), 16))
        return nullptr;
    // The path goes into a static buffer that each call overwrites.
    record.copy(buffer, record.size());
    buffer[record.size()] = 0;
    return buffer;
}
