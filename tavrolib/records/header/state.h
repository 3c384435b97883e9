// The header state of this process (module C03) and the byte access that the
// header's parts share.
//
// The header data is the zone's data area (or this process's private copy of
// it); it is looked up on every use, so a zone closed elsewhere leaves no
// stale pointer behind. All state is plain values.
#pragma once

#include "tavrolib/c03_header.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tavro::header {

inline constexpr int32_t kSize = 8192;
inline constexpr int32_t kPatientSize = 2048;
inline constexpr const char *kVersion = "<20010901A>";

// Field offsets used by more than one part: the public item names, and the
// one the library alone uses.
namespace at {
inline constexpr int kLength = C03_ITEM_LENGTH;
inline constexpr int kShortMark = C03_ITEM_SHORT_MARK;
inline constexpr int kSurname = C03_ITEM_SURNAME;
inline constexpr int kFirstName = C03_ITEM_FIRST_NAME;
inline constexpr int kBirthNumber = C03_ITEM_BIRTH_NUMBER;
inline constexpr int kBirthNumberAny = C03_ITEM_BIRTH_NUMBER_ANY;
inline constexpr int kGender = C03_ITEM_GENDER;
inline constexpr int kBirthYear = C03_ITEM_BIRTH_YEAR;
inline constexpr int kBirthDate = C03_ITEM_BIRTH_DATE;
inline constexpr int kHistory = C03_ITEM_NAME_HISTORY;
inline constexpr int kAnimalId = C03_ITEM_ANIMAL_ID;
inline constexpr int kFlags = C03_ITEM_FLAGS;
inline constexpr int kRecordType = C03_ITEM_RECORD_TYPE;
inline constexpr int kCodeByte = C03_ITEM_CODE_BYTE;
inline constexpr int kRecordLetter = C03_ITEM_RECORD_LETTER;
inline constexpr int kRecordYear = C03_ITEM_RECORD_YEAR;
inline constexpr int kSecondYear = C03_ITEM_SECOND_YEAR;
inline constexpr int kPacked = C03_ITEM_PACKED_MASK;
inline constexpr int kPackedNumber = C03_ITEM_PACKED_NUMBER;
inline constexpr int kProcessingYear = C03_ITEM_PROCESSING_YEAR;
inline constexpr int kLongText = C03_ITEM_LONG_TEXT;
inline constexpr int kLongTextUtf8 = 3648;
}  // namespace at

struct State {
    int32_t status = 0;       // AllocMode of the open; 0 closed
    bool shared = false;      // as the zone wrote it back
    bool privateCopy = false;
    int32_t reserved = 0;
    char id[32] = {};         // HlavId of this build and application mode
    uint8_t birthNumberMode = 0;
    int32_t heldDate = 0;     // the current record date-time; 0 unset
    int32_t heldTime = 0;
};

extern constinit State state;

// The header data, or null while no header is open.
unsigned char *data();

// The identification as a view.
inline std::string_view id()
{
    return state.id;
}

inline uint16_t load16(const unsigned char *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t load32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void store16(unsigned char *p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void store32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A date (year int16, then month and day bytes) or a time (three bytes) at
// `offset` as yyyymmdd / hhmmss.
inline int32_t dateAt(const unsigned char *h, int offset)
{
    auto year = static_cast<int16_t>(load16(h + offset));
    return year * 10000 + h[offset + 2] * 100 + h[offset + 3];
}
inline int32_t timeAt(const unsigned char *h, int offset)
{
    return h[offset] * 10000 + h[offset + 1] * 100 + h[offset + 2];
}
// Stores a date-time at `offset` in that form.
void storeDateTime(unsigned char *h, int offset, int32_t date, int32_t time);

// Whether yyyymmdd names a real day.
bool validDate(int32_t date);

// The capacity in characters of the wide text item `item` (after 232 / 233
// mapping), 0 for other items.
int capacityOf(int item);
// The field that item `item` means: 233 is 232, 232 is 1135 in mode 2.
int fieldOf(int item);
// Whether this process runs in application mode 2.
bool veterinary();

// A wide text field (at most `capacity` units, its own terminator or the
// capacity ends it) copied into `out`, which holds capacity + 1 units.
void readWide(const unsigned char *h, int offset, int capacity, char16_t *out);
// Writes a wide text field as the item writer does.
void writeWide(unsigned char *h, int offset, int capacity, std::u16string_view text);

// The name of packed number 0..4 (item 2139), null for another number; and
// its replacement, at most 20 characters.
const char16_t *packedNumberName(int number);
void setPackedNumberName(int number, std::u16string_view name);

// What the record database is told.
void patientIdentityChanged();
void recordTimeChanged();

}  // namespace tavro::header
