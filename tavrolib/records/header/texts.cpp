// Text items: wide and 8-bit reading and writing, the record type, the long
// text in UTF-8, the names of the packed number, the name history and the
// birth number as shown.
#include "records/header/state.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c03_header.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tavro::header {

namespace {

// The UTF-8 text starts after two marker bytes, which storeLongUtf8 sets to 2 and longTextIsUtf8
// checks.
constexpr int kUtf8Start = at::kLongText + 2;
constexpr int kUtf8Max = 2998;
// storeLongUtf8 zeroes from kUtf8Start up to here, 3000 bytes, before writing.
constexpr int kLongFieldEnd = at::kLongText + 3002;
// Each name history entry takes 62 bytes. Entry k starts at 713 - 62k, so entry 0 is the newest
// and entry 7 starts at 279.
constexpr int kHistoryEntry = 62;
constexpr int kNewestEntry = 713;

// The names of the packed number 0..4; programs may replace them.
char16_t packedNames[5][21] = {u"", u"1A", u"2B", u"3C", u"4D"};

// Result buffers, one per function.
char16_t wideResult[kUtf8Max + 2];
// Each result buffer is overwritten by the next call of its function, so a returned pointer stays
// valid only until then.
char narrowResult[1025];
char16_t rcidResult[64];
char narrowRcid[256];

bool longTextIsUtf8(const unsigned char *h)
{
    return h[at::kLongText] == 2 && h[at::kLongText + 1] == 2;
}

// A caller's text as UTF-16: wide as it is, 8-bit character by character in
// the library's code page. At most `max` characters.
std::u16string wideOf(const void *text, bool isWide, std::size_t max = SIZE_MAX)
{
    // Null gives an empty text. Copying stops at the terminator or after max units.
    std::u16string out;
    if (!text)
        return out;
    if (isWide) {
        for (auto *p = static_cast<const char16_t *>(text); *p && out.size() < max; ++p)
            out.push_back(*p);
    } else {
        for (auto *p = static_cast<const char *>(text); *p && out.size() < max; ++p)
            out.push_back(C00_CharToWide(*p));
    }
    return out;
}

// A caller's text as 8-bit text of the library's code page.
std::string narrowOf(const void *text, bool isWide)
{
    if (!text)
        return {};
    // 8-bit text is returned whole; only wide text is cut, to 1024 characters.
    if (!isWide)
        return static_cast<const char *>(text);
    std::u16string wide = wideOf(text, true, 1024);
    // Four bytes per character plus a terminator. The size is then trimmed to where the conversion
    // stopped.
    std::string out(wide.size() * 4 + 1, '\0');
    C00_WideToStr(out.data(), static_cast<int32_t>(out.size()), wide.c_str(), 1);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

void storeRecordType(unsigned char *h, std::string_view text)
{
    // Exactly four bytes padded with '_', so "AB" is stored as "AB__" with a zero at byte 4.
    // Longer text is cut to four.
    for (std::size_t i = 0; i < 4; ++i)
        h[at::kRecordType + i] = static_cast<unsigned char>(i < text.size() ? text[i] : '_');
    h[at::kRecordType + 4] = 0;
}

void storeLongUtf8(unsigned char *h, const std::u16string &text)
{
    char utf8[kUtf8Max + 1];
    C00_WideToUtf8(utf8, sizeof utf8, text.c_str());
    h[at::kLongText] = 2;
    h[at::kLongText + 1] = 2;
    std::memset(h + kUtf8Start, 0, kLongFieldEnd - kUtf8Start);
    // Only the converted bytes are copied, and the zeroing above leaves the rest of the field
    // empty.
    std::memcpy(h + kUtf8Start, utf8, std::strlen(utf8));
}

const char16_t *longUtf8(const unsigned char *h)
{
    char utf8[kUtf8Max + 1];
    // All 2998 bytes are read whether or not they hold a terminator, and a terminator is forced
    // after them.
    std::memcpy(utf8, h + kUtf8Start, kUtf8Max);
    utf8[kUtf8Max] = 0;
    return C00_Utf8ToWide(wideResult, sizeof wideResult / sizeof *wideResult, utf8);
}

// The stored bytes of history entry `k` (up to 62; the newest may end at
// byte 775).
std::string_view historyEntry(const unsigned char *h, int k)
{
    // The length ends at the first zero byte or at 62.
    auto *p = reinterpret_cast<const char *>(h) + kNewestEntry - kHistoryEntry * k;
    std::size_t n = 0;
    while (n < kHistoryEntry && p[n])
        ++n;
    return {p, n};
}

// The history entry of a pair: surname (30) "~" first name (20) in UTF-8,
// cut at a whole character to 62 bytes.
std::string historyText(std::u16string_view surname, std::u16string_view firstName)
{
    // The surname is cut to 30 units and the first name to 20, joined by '~'.
    std::u16string pair(surname.substr(0, 30));
    pair += u'~';
    pair += firstName.substr(0, 20);
    char utf8[kHistoryEntry + 1];
    C00_WideToUtf8(utf8, sizeof utf8, pair.c_str());
    return utf8;
}

}  // namespace

const char16_t *packedNumberName(int number)
{
    return number >= 0 && number <= 4 ? packedNames[number] : nullptr;
}

void setPackedNumberName(int number, std::u16string_view name)
{
    if (number < 0 || number > 4)
        return;
    // Longer names are cut to 20 units, leaving room for the terminator in the 21-unit slot.
    std::size_t n = std::min<std::size_t>(name.size(), 20);
    std::copy_n(name.data(), n, packedNames[number]);
    packedNames[number][n] = 0;
}

}  // namespace tavro::header

using namespace tavro::header;

TAVRO_API const char16_t *C03_WGetHlav(int32_t item)
{
    unsigned char *h = data();
    if (!h)
        return nullptr;
    switch (item) {
    case at::kBirthYear: {
        char text[32];
        // The year is taken modulo 10000 and month and day modulo 100, so the text always has its
        // fixed width before format 1 converts it.
        std::snprintf(text, sizeof text, "%04d%02d%02da000000", static_cast<int16_t>(load16(h + at::kBirthYear)) % 10000,
                      h[at::kBirthYear + 2] % 100, h[at::kBirthYear + 3] % 100);
        const char *shown = C00_DateTimeConvert(text, 1);
        return C00_StrToWide(wideResult, sizeof wideResult / sizeof *wideResult, shown ? shown : "", 0);
    }
    case at::kPacked: {
        // The top 12 bits of the word, most significant first. 0x8010 gives mask 0x801 and the
        // text "I..........I".
        uint16_t mask = load16(h + at::kPacked) >> 4;
        for (int i = 0; i < 12; ++i)
            wideResult[i] = (mask >> (11 - i)) & 1 ? u'I' : u'.';
        wideResult[12] = 0;
        return wideResult;
    }
    case at::kPackedNumber: {
        // The low 4 bits select a name; 5..15 give null. All 21 units are copied, terminator
        // included.
        int n = load16(h + at::kPacked) & 15;
        if (n > 4)
            return nullptr;
        std::copy_n(packedNames[n], 21, wideResult);
        return wideResult;
    }
    // Long text not marked as UTF-8 falls through to the general wide field lookup below.
    case at::kLongText:
        if (longTextIsUtf8(h))
            return longUtf8(h);
        break;
    case at::kLongTextUtf8:
        return longUtf8(h);
    default:
        break;
    }
    // A capacity of 0 marks an item that is not a wide text field, and the call returns null.
    int field = fieldOf(item);
    int capacity = capacityOf(field);
    if (!capacity)
        return nullptr;
    // A copy: the field may lack its terminator, and odd offsets do not
    // suit a char16_t pointer.
    readWide(h, field, capacity, wideResult);
    return wideResult;
}

TAVRO_API TavroBool C03_WPutHlav(const void *text, int32_t item, TavroBool isWide)
{
    unsigned char *h = data();
    if (!h)
        return 0;
    if (item == at::kBirthYear) {
        int32_t year = 0, month = 0, day = 0;
        // The decoded parts are stored without range checks, each cut to its byte width.
        C00_DateDecoding(narrowOf(text, isWide).c_str(), &year, &month, &day);
        store16(h + at::kBirthYear, static_cast<uint16_t>(year));
        h[at::kBirthYear + 2] = static_cast<unsigned char>(month);
        h[at::kBirthYear + 3] = static_cast<unsigned char>(day);
        return 1;
    }
    if (item == at::kRecordType) {
        storeRecordType(h, narrowOf(text, isWide));
        return 1;
    }
    if (item == at::kLongTextUtf8) {
        // At most 3000 characters are taken before conversion.
        storeLongUtf8(h, wideOf(text, isWide, 3000));
        return 1;
    }
    int field = fieldOf(item);
    int capacity = capacityOf(field);
    if (!capacity)
        return 0;
    writeWide(h, field, capacity, wideOf(text, isWide, static_cast<std::size_t>(capacity)));
    // The record database is told only after one of these four identity fields is written.
    if (item == at::kSurname || item == at::kFirstName || item == at::kBirthNumber || item == at::kBirthNumberAny)
        patientIdentityChanged();
    return 1;
}

TAVRO_API const char *C03_StrGetHlav(int32_t item)
{
    unsigned char *h = data();
    // Items that are not text return a pointer to the raw bytes at that offset.
    if (!h || item < 0 || item >= kSize)
        return nullptr;
    bool textItem = item == at::kBirthYear || item == at::kPacked || item == at::kPackedNumber ||
                    item == at::kLongTextUtf8 || capacityOf(fieldOf(item)) != 0;
    if (!textItem)
        return reinterpret_cast<const char *>(h) + item;
    const char16_t *wide = C03_WGetHlav(item);
    if (!wide)
        return nullptr;
    // The wide text is converted into narrowResult, which is overwritten by the next call.
    return C00_WideToStr(narrowResult, sizeof narrowResult, wide, 1);
}

TAVRO_API TavroBool C03_StrPutHlav(const char *text, int32_t item)
{
    return C03_WPutHlav(text, item, 0);
}

TAVRO_API void C03_PutPacientJmenoRC(const void *surname, const void *firstName, const void *birthNumber,
                                     TavroBool isWide)
{
    // A null argument leaves that field unchanged.
    if (surname)
        C03_WPutHlav(surname, at::kSurname, isWide);
    if (firstName)
        C03_WPutHlav(firstName, at::kFirstName, isWide);
    if (birthNumber)
        C03_WPutHlav(birthNumber, at::kBirthNumber, isWide);
}

TAVRO_API TavroBool C03_WPutHlavRdpr(const char16_t *surname, const char16_t *firstName)
{
    unsigned char *h = data();
    if (!h)
        return 0;
    char16_t current[2][31];
    // With both names null, the pair stored in the header right now is recorded.
    if (!surname && !firstName) {
        readWide(h, at::kSurname, 30, current[0]);
        readWide(h, at::kFirstName, 20, current[1]);
        surname = current[0];
        firstName = current[1];
    }
    std::string entry = historyText(wideOf(surname, true, 30), wideOf(firstName, true, 20));
    // A pair equal to any of the 8 stored entries is not added again, and the call returns 0.
    for (int k = 0; k < 8; ++k)
        if (historyEntry(h, k) == entry)
            return 0;
    // Every entry moves down one slot to the next older index, and the oldest is dropped. The
    // newest slot, including the zero byte at 775, is then blanked and filled.
    std::memmove(h + at::kHistory, h + at::kHistory + kHistoryEntry, 7 * kHistoryEntry);
    std::memset(h + kNewestEntry, 0, kHistoryEntry + 1);
    std::memcpy(h + kNewestEntry, entry.data(), entry.size());
    return 1;
}

TAVRO_API int32_t C03_WGetHlavRdpr(int32_t index, char16_t *surname, char16_t *firstName)
{
    unsigned char *h = data();
    // index runs from 0 (newest) to 7.
    if (!h || (!surname && !firstName) || index < 0 || index > 7)
        return 0;
    std::string bytes(historyEntry(h, index));
    char16_t wide[kHistoryEntry + 1];
    C00_Utf8ToWide(wide, kHistoryEntry + 1, bytes.c_str());
    std::u16string_view text(wide);
    // The text is split at the last '~'. Without one, the whole text becomes the surname and the
    // first name is empty.
    std::size_t tilde = text.rfind(u'~');
    std::u16string_view before = text.substr(0, tilde);
    std::u16string_view after = tilde == std::u16string_view::npos ? std::u16string_view() : text.substr(tilde + 1);
    // out must hold max + 1 units; a null out is skipped.
    auto put = [](char16_t *out, std::u16string_view part, std::size_t max) {
        if (!out)
            return;
        std::size_t n = std::min(part.size(), max);
        std::copy_n(part.data(), n, out);
        out[n] = 0;
    };
    put(surname, before, 30);
    put(firstName, after, 20);
    return 1;
}

TAVRO_API const char16_t *C03_WGetRCID(TavroBool display, const void *substitute, TavroBool substituteIsWide)
{
    unsigned char *h = data();
    rcidResult[0] = 0;
    if (!h)
        return rcidResult;
    // The stored birth number is shown when no display form is asked for or bit 0 of the flags
    // word is set. Otherwise the substitute is shown, up to 52 units.
    if (!display || (load16(h + at::kFlags) & 1)) {
        int field = fieldOf(at::kBirthNumber);
        readWide(h, field, capacityOf(field), rcidResult);
        return rcidResult;
    }
    std::u16string text = wideOf(substitute, substituteIsWide, 52);
    std::copy_n(text.c_str(), text.size() + 1, rcidResult);
    return rcidResult;
}

TAVRO_API const char *C03_StrGetRCID(TavroBool display, const char *substitute)
{
    // Both results use static buffers that the next call overwrites.
    return C00_WideToStr(narrowRcid, sizeof narrowRcid, C03_WGetRCID(display, substitute, 0), 1);
}
