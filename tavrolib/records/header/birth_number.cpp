// Birth numbers: the mode, decoding, the test against gender and birth date,
// and ages.
#include "records/header/birth_number.h"

#include "records/header/state.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c03_header.h"

#include <cstdlib>
#include <string>

namespace tavro::header {

int32_t decodeBirthNumber(std::u16string_view text, int32_t today, int32_t *gender)
{
    // At most 22 units are looked at; blanks and control characters at both ends are trimmed.
    text = text.substr(0, 22);
    while (!text.empty() && text.front() <= u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ')
        text.remove_suffix(1);
    if (text.size() != 10 && text.size() != 11)
        return 0;
    // A missing '/' as the seventh character already marks the result as suspicious.
    int sign = text[6] == u'/' ? 1 : -1;
    int32_t yymmdd = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return 0;
        yymmdd = yymmdd * 10 + (text[i] - u'0');
    }
    int64_t v = 0;
    // All digits count, the '/' is skipped, so "855123/1238" gives v = 8551231238.
    for (char16_t c : text)
        if (c >= u'0' && c <= u'9')
            v = v * 10 + (c - u'0');
    if (v == 0 || yymmdd <= 0)
        return 0;
    // Only 11-character text is checked: the first 9 digits mod 11 mod 10 must equal the last one;
    // for 855123123 that is 8, matching the 8.
    if (text.size() == 11 && (v / 10) % 11 % 10 != v % 10)
        sign = -1;
    int32_t yy = yymmdd / 10000, month = yymmdd / 100 % 100, day = yymmdd % 100;
    // Ten-character numbers are always 1900s; otherwise yy 54 and above means 1900s and lower
    // means 2000s.
    int32_t century = yy >= 54 || text.size() == 10 ? 1900 : 2000;
    int32_t sex = 1;
    // Months 51 to 62 mark a woman: "855123/1238" decodes to 19850123 with gender 2.
    if (month >= 51 && month <= 62) {
        month -= 50;
        sex = 2;
    }
    int32_t result = (century + yy) * 10000 + month * 100 + day;
    if (!validDate(result))
        return 0;
    if (gender)
        *gender = sex;
    // A future date moves back 100 years and becomes suspicious: yy 25 with today 20240101 gives
    // 20250101, then -19250101.
    if (result > today) {
        sign = -1;
        result -= 1000000;
        if (result > today)
            return 0;
    }
    return result * sign;
}

namespace {

// The header's birth number (the field at 232) as wide text.
std::u16string headerBirthNumber(const unsigned char *h)
{
    // Twenty units plus the terminator that readWide always writes.
    char16_t text[21];
    readWide(h, at::kBirthNumber, 20, text);
    return text;
}

// Copies up to 64 units from null-terminated text; narrow characters are widened one by one.
std::u16string wideText(const void *text, bool isWide)
{
    std::u16string out;
    if (isWide) {
        for (auto *p = static_cast<const char16_t *>(text); *p && out.size() < 64; ++p)
            out.push_back(*p);
    } else {
        for (auto *p = static_cast<const char *>(text); *p && out.size() < 64; ++p)
            out.push_back(C00_CharToWide(*p));
    }
    return out;
}

}  // namespace

}  // namespace tavro::header

using namespace tavro::header;

TAVRO_API int32_t C03_RcIdMode(int32_t mode)
{
    // A negative mode only reads; in veterinary mode the mode is always forced to 0.
    if (mode >= 0)
        state.birthNumberMode = veterinary() ? 0 : static_cast<uint8_t>(mode);
    return state.birthNumberMode;
}

TAVRO_API int32_t C03_DecodeRCID(const void *text, TavroBool isWide, int32_t, int32_t *gender)
{
    // Only mode 1 decodes; any other mode returns 0.
    if (state.birthNumberMode != 1)
        return 0;
    std::u16string number;
    if (text) {
        number = wideText(text, isWide);
    } else {
        unsigned char *h = data();
        if (!h)
            return 0;
        number = headerBirthNumber(h);
    }
    return decodeBirthNumber(number, C00_CurrentDate(), gender);
}

TAVRO_API int32_t C03_TestRcIdGender(const void *birthNumber, TavroBool birthNumberIsWide, const void *birthDate,
                                     TavroBool birthDateIsWide, int32_t gender)
{
    if (state.birthNumberMode != 1)
        return 0;
    unsigned char *h = data();
    // Without a header every input must be given, so h is never read while it is null.
    if (!h && (!birthNumber || gender < 0 || !birthDate))
        return 0;
    int32_t decodedGender = 0;
    int32_t decoded = C03_DecodeRCID(birthNumber, birthNumberIsWide, 0, &decodedGender);
    // An undecodable number returns 1; otherwise the result is a mask: 2 suspicious number, 4
    // gender mismatch, 8 birth date mismatch.
    if (decoded == 0)
        return 1;
    int32_t flags = decoded < 0 ? 2 : 0;
    if (gender < 0)
        gender = h[at::kGender];
    // Gender 0 skips the comparison.
    if (gender != 0 && gender != decodedGender)
        flags |= 4;
    // The birth date is compared only when the number itself passed.
    if (flags)
        return flags;
    int32_t date = 0;
    if (birthDate) {
        std::u16string wide = wideText(birthDate, birthDateIsWide);
        char text[256];
        C00_WideToStr(text, sizeof text, wide.c_str(), 1);
        int32_t year = 0, month = 0, day = 0;
        C00_DateDecoding(text, &year, &month, &day);
        date = year * 10000 + month * 100 + day;
    } else {
        date = dateAt(h, at::kBirthYear);
    }
    // A date that cannot be read (0 or below) is not compared.
    if (date > 0 && date != std::abs(decoded))
        flags |= 8;
    return flags;
}

TAVRO_API int32_t C03_GetAge(int32_t kind, int32_t reference)
{
    unsigned char *h = data();
    if (!h)
        return -1;
    int32_t birth = dateAt(h, at::kBirthYear);
    // Without a valid stored birth date, the birth number's date is used with any suspicious sign
    // dropped.
    if (!validDate(birth))
        birth = std::abs(C03_DecodeRCID(nullptr, 0, 0, nullptr));
    int32_t to = -1;
    // Reference 0 measures to today; the record and second date items (or their +2 and +3 offsets)
    // measure to that date; any other reference gives -1.
    if (reference == 0)
        to = C00_CurrentDate();
    else if (reference == at::kRecordYear || reference == at::kRecordYear + 2 || reference == at::kRecordYear + 3)
        to = dateAt(h, at::kRecordYear);
    else if (reference == at::kSecondYear || reference == at::kSecondYear + 2 || reference == at::kSecondYear + 3)
        to = dateAt(h, at::kSecondYear);
    if (birth <= 0 || to <= 0 || to < birth || !validDate(to))
        return -1;
    int32_t span = C00_DateDifference(birth, to, kind == 0 ? 0 : 1);
    if (span == 0x7FFFFFFF || span < 0)
        return -1;
    switch (kind) {
    case 0: case 1: return span;
    // The span is packed as years, months and days, so 30507 gives 3 * 12 + 5 = 41 months, and 3
    // years for kind 3.
    case 2: return span / 10000 * 12 + span / 100 % 100;
    case 3: return span / 10000;
    default: return -1;
    }
}
