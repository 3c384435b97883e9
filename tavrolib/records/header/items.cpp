// Byte, 16-bit and 32-bit items and their read rules, the header flags, and
// the field helpers that the text items share.
#include "records/header/state.h"
#include "tavrolib/c03_header.h"

#include <algorithm>

namespace tavro::header {

namespace {

struct TextField {
    int offset;
    int capacity;
};

// The wide text fields and their capacities in characters.
constexpr TextField kTextFields[] = {
    {128, 30},  {190, 20},  {232, 20},  {279, 30},  {777, 150}, {1079, 20}, {1135, 40},
    {2084, 25}, {2148, 30}, {2210, 150}, {2272, 30}, {2334, 20}, {2376, 35}, {2448, 100},
    {2650, 45}, {2742, 25}, {2794, 25}, {2846, 100}, {3048, 30}, {3548, 1500},
};

bool isLeap(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int fieldOf(int item)
{
    // The any-mode birth number item reads the birth number field, while the plain item is
    // redirected to the animal id in veterinary mode.
    if (item == at::kBirthNumberAny)
        return at::kBirthNumber;
    if (item == at::kBirthNumber && veterinary())
        return at::kAnimalId;
    return item;
}

int capacityOf(int item)
{
    // Only exact field offsets match; an offset inside a field gives 0.
    for (const TextField &f : kTextFields)
        if (f.offset == item)
            return f.capacity;
    return 0;
}

bool validDate(int32_t date)
{
    if (date <= 0)
        return false;
    int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // February gets 29 days only in leap years: 20240229 is valid, 19000229 and 20230229 are not.
    return day <= kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
}

void storeDateTime(unsigned char *h, int offset, int32_t date, int32_t time)
{
    // Seven bytes: a 16-bit year, then month, day, hour, minute, second, so 20240315 and 143005
    // store 2024, 3, 15, 14, 30, 5.
    store16(h + offset, static_cast<uint16_t>(date / 10000));
    h[offset + 2] = static_cast<unsigned char>(date / 100 % 100);
    h[offset + 3] = static_cast<unsigned char>(date % 100);
    h[offset + 4] = static_cast<unsigned char>(time / 10000);
    h[offset + 5] = static_cast<unsigned char>(time / 100 % 100);
    h[offset + 6] = static_cast<unsigned char>(time % 100);
}

// `out` must hold capacity + 1 units; reading stops at the first zero unit.
void readWide(const unsigned char *h, int offset, int capacity, char16_t *out)
{
    int n = 0;
    for (; n < capacity; ++n) {
        char16_t c = load16(h + offset + 2 * n);
        if (c == 0)
            break;
        out[n] = c;
    }
    out[n] = 0;
}

void writeWide(unsigned char *h, int offset, int capacity, std::u16string_view text)
{
    // Leading and trailing blanks (and control characters) are not stored.
    std::size_t first = 0, end = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity));
    if (std::size_t zero = text.substr(0, end).find(u'\0'); zero != std::u16string_view::npos)
        end = zero;
    while (first < end && text[first] <= u' ')
        ++first;
    while (end > first && text[end - 1] <= u' ')
        --end;
    // Capacity + 1 units are always written, zero-padded, so the last is always a terminator: "
    // Ann " in a 30-unit field stores "Ann" and 28 zeros.
    for (int i = 0; i <= capacity; ++i) {
        std::size_t from = first + static_cast<std::size_t>(i);
        store16(h + offset + 2 * i, from < end ? text[from] : 0);
    }
}

}  // namespace tavro::header

using namespace tavro::header;

TAVRO_API uint8_t C03_CGetHlav(int32_t item)
{
    unsigned char *h = data();
    if (!h || item < 0 || item >= kSize)
        return 0;
    uint8_t b = h[item];
    // The code byte's low four bits are returned as 64 to 79, so 0 reads as '@' and 1 as 'A'.
    if (item == at::kCodeByte)
        return static_cast<uint8_t>((b & 15) + 64);
    if (item == at::kRecordLetter) {
        if (b >= 'a' && b <= 'z')
            b = static_cast<uint8_t>(b - 'a' + 'A');
        // The record letter is upper-cased and clamped to 'A'..'Z'.
        return b < 'A' ? 'A' : b > 'Z' ? 'Z' : b;
    }
    return b;
}

TAVRO_API int32_t C03_CPutHlav(uint8_t value, int32_t item)
{
    unsigned char *h = data();
    // Item 0 is rejected for writing though it can be read; the item itself is returned as
    // success.
    if (!h || item <= 0 || item >= kSize)
        return 0;
    h[item] = value;
    return item;
}

TAVRO_API int32_t C03_IGetHlav(int32_t item)
{
    unsigned char *h = data();
    if (!h || item < 0 || item > kSize - 2)
        return 0;
    switch (item) {
    // Date and time items return -1 here; C03_I32GetHlav assembles them.
    case 276: case 2057: case 2064: case 2071: case 2073: case 2137: case 2141:
        return -1;
    case at::kPacked:
        // The packed word holds a 12-bit value above a 4-bit number.
        return load16(h + at::kPacked) >> 4;
    case at::kPackedNumber:
        return load16(h + at::kPacked) & 15;
    case 1127: case 1131:
        return static_cast<int32_t>(load32(h + item));
    case at::kBirthNumberAny:
        return 20;
    case at::kRecordType:
        return 4;
    default:
        break;
    }
    // Text fields report their capacity in characters instead of their content.
    if (int capacity = capacityOf(fieldOf(item)))
        return capacity;
    return static_cast<int16_t>(load16(h + item));
}

TAVRO_API TavroBool C03_IPutHlav(int32_t value, int32_t item)
{
    unsigned char *h = data();
    if (!h || item <= 0 || item > kSize - 2)
        return 0;
    uint16_t word = load16(h + at::kPacked);
    if (item == 1127 || item == 1131)
        store32(h + item, static_cast<uint32_t>(value));
    else if (item == at::kPacked)
        store16(h + at::kPacked, static_cast<uint16_t>((word & 15) | (static_cast<uint32_t>(value) << 4)));
    else if (item == at::kPackedNumber)
        store16(h + at::kPacked, static_cast<uint16_t>((word & 0xFFF0) | (value & 15)));
    else
        store16(h + item, static_cast<uint16_t>(value));
    return 1;
}

TAVRO_API int32_t C03_I32GetHlav(int32_t item)
{
    unsigned char *h = data();
    if (!h || item < 0 || item > kSize - 4)
        return 0;
    switch (item) {
    // Dates come back as yyyymmdd and times from the bytes after the date; other items are raw
    // 32-bit values.
    case 276: return dateAt(h, at::kBirthYear);
    case 2057: return dateAt(h, at::kRecordYear);
    case 2064: return dateAt(h, at::kSecondYear);
    case 2141: return dateAt(h, at::kProcessingYear);
    case 2071: return timeAt(h, at::kRecordYear + 4);
    case 2073: return timeAt(h, at::kSecondYear + 4);
    case 2137: return timeAt(h, at::kProcessingYear + 4);
    default: return static_cast<int32_t>(load32(h + item));
    }
}

TAVRO_API TavroBool C03_I32PutHlav(int32_t value, int32_t item)
{
    unsigned char *h = data();
    if (!h || item <= 0 || item > kSize - 4)
        return 0;
    store32(h + item, static_cast<uint32_t>(value));
    return 1;
}

TAVRO_API int32_t C03_GetFlags(int32_t item, int32_t mask)
{
    unsigned char *h = data();
    // Only the flags item is accepted; any other item reads as 0.
    if (!h || item != at::kFlags)
        return 0;
    return load16(h + at::kFlags) & mask;
}

TAVRO_API TavroBool C03_SetFlags(int32_t item, int32_t mask, TavroBool on)
{
    unsigned char *h = data();
    if (!h || item != at::kFlags)
        return 0;
    uint16_t word = load16(h + at::kFlags);
    // Every bit in `mask` is set or cleared together; bits outside it stay.
    word = static_cast<uint16_t>(on ? (word | mask) : (word & ~mask));
    store16(h + at::kFlags, word);
    return 1;
}
