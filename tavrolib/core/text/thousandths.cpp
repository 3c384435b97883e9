// Decimal numbers held as integers in thousandths.
#include "tavrolib/c00_text.h"

#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

#include <algorithm>
#include <cstdio>

namespace {

// At most this many characters of the input text are read when it is parsed.
constexpr std::size_t kNumberCapacity = 25;
// Capacity of each static result buffer that the formatting functions return.
constexpr std::size_t kTextCapacity = 40;

// The digits at the start of `s`, as far as they go; saturated.
int64_t leadingDigits(std::string_view s, std::size_t *count = nullptr)
{
    int64_t value = 0;
    std::size_t n = 0;
    // Each digit is folded in and the value is capped at 2^40, so a long run of digits cannot
    // overflow int64; even times 1000 the cap still fits, and the caller's clamp then brings it
    // into the int32 range. For "123abc" the result is 123 with a count of 3.
    for (; n < s.size() && s[n] >= '0' && s[n] <= '9'; ++n)
        value = std::min<int64_t>(value * 10 + (s[n] - '0'), INT64_C(1) << 40);
    // The count of digits read lets the caller scale a short fraction up to thousandths.
    if (count)
        *count = n;
    return value;
}

// "[-]whole<separator>ddd" of `value`.
struct ThousandthsText {
    // 24 characters hold the longest result, "-2147483.648", with room to spare.
    char text[24];
    std::string_view view() const { return text; }
};

ThousandthsText thousandthsText(int32_t value, char separator)
{
    // Taking the magnitude in int64 lets INT32_MIN be negated without overflow.
    int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    ThousandthsText out;
    // The separator defaults to '.' when it is zero: -1234 with ',' gives "-1,234", and 5 with 0
    // gives "0.005".
    std::snprintf(out.text, sizeof out.text, "%s%lld%c%03lld", value < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 1000), separator ? separator : '.',
                  static_cast<long long>(magnitude % 1000));
    return out;
}

}  // namespace

// For " -12,5" the point is the ',', the whole part " -12" gives 12000 and the fraction "5" is
// padded to 500, so the result is -12500.
TAVRO_API int32_t C00_DecimalStrNumTo1000(const char *text, char separator)
{
    std::string_view s = tavro::text::boundedView(text, kNumberCapacity);
    // '.', ',' and the given separator all count as a decimal point, and the last one in the text
    // is taken.
    const char points[] = {'.', ',', separator ? separator : '.', '\0'};
    std::size_t point = s.find_last_of(points);
    std::string_view whole = s.substr(0, point);
    // Leading blanks and tabs are skipped; a whole part made only of them gives 0.
    std::size_t sign = whole.find_first_not_of(" \t");
    bool negative = sign != std::string_view::npos && whole[sign] == '-';
    if (sign != std::string_view::npos && (whole[sign] == '-' || whole[sign] == '+'))
        ++sign;
    int64_t value = sign == std::string_view::npos ? 0 : leadingDigits(whole.substr(sign)) * 1000;
    if (point != std::string_view::npos) {
        std::size_t digits = 0;
        // Only the first three fraction digits are read, so "1.2345" gives 1234: the rest is
        // dropped, not rounded.
        int64_t fraction = leadingDigits(s.substr(point + 1, 3), &digits);
        // Each missing digit multiplies by ten: "0.5" reads 5 with one digit and becomes 500.
        for (; digits < 3; ++digits)
            fraction *= 10;
        value += fraction;
    }
    value = negative ? -value : value;
    // Results outside the int32 range are clamped to INT32_MIN or INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

TAVRO_API const char *C00_DecimalNum1000ToStr(int32_t value, char separator)
{
    // Static, so each call overwrites the text that the previous call returned.
    static tavro::ResultBuffer<kTextCapacity> result;
    return result.set(thousandthsText(value, separator).view());
}

TAVRO_API const char *C00_DecimalNum1000ToStrEx2(int32_t value, char separator, int32_t decimals,
                                                 const char *zeroText, const char *unit1,
                                                 const char *unit2)
{
    static tavro::ResultBuffer<kTextCapacity> result;
    char buf[kTextCapacity + 1];
    tavro::text::BoundedWriter<char> writer(buf, kTextCapacity);
    // Zero is written as zeroText only when zeroText is non-empty; otherwise it is formatted like
    // any other value.
    if (value == 0 && zeroText && *zeroText) {
        writer.put(zeroText);
    } else {
        // Three decimals are written; fewer are cut, with the point for none.
        std::size_t cut = decimals == 0 ? 4 : decimals == 1 ? 2 : decimals == 2 ? 1 : 0;
        ThousandthsText number = thousandthsText(value, separator);
        // Digits are cut, not rounded: 1234 with one decimal becomes "1.2", and with none "1". Any
        // decimals value other than 0, 1 or 2 keeps all three digits.
        writer.put(number.view().substr(0, number.view().size() - cut));
    }
    // The units follow the number or zeroText, and the writer stops at kTextCapacity characters.
    writer.put(tavro::text::boundedView(unit1));
    writer.put(tavro::text::boundedView(unit2));
    writer.finish();
    return result.set(buf);
}

TAVRO_API const char *C00_DecimalNum1000ToStrEx(int32_t value, char separator, int32_t decimals,
                                                const char *zeroText, const char *unit1,
                                                const char *unit2)
{
    // Passes every argument through to the Ex2 form unchanged.
    return C00_DecimalNum1000ToStrEx2(value, separator, decimals, zeroText, unit1, unit2);
}
