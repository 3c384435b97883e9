// Small values as texts: hexadecimal numbers, line ends, key names, bits.
#include "tavrolib/c00_text.h"

#include "core/text/ansi.h"
#include "core/frame/result_buffer.h"
#include "core/text/bounds.h"

#include <cstdio>

namespace {

constexpr std::size_t kKeyCapacity = 260;
// k and a are reduced modulo 100000, so each part is at most "_K" or "_A" plus five digits, which
// fits its 12-character array.
constexpr int32_t kKeyNumberModulus = 100000;

}  // namespace

TAVRO_API int32_t C00_HexStrToInt(const char *text, int32_t length)
{
    // The length goes through limitOf before it bounds how much text is read as hexadecimal.
    return static_cast<int32_t>(tavro::text::hexToInt(tavro::text::boundedView(text, tavro::text::limitOf(length))));
}

TAVRO_API const char *C00_GetCrLf(void)
{
    return "\r\n";
}

TAVRO_API const char16_t *C00_GetCrLfW(void)
{
    return u"\r\n";
}

TAVRO_API const char *C00_GetIniKey(const char *prefix, int32_t k, int32_t a)
{
    // Static, so each call overwrites the key that the previous call returned.
    static tavro::ResultBuffer<kKeyCapacity> key;
    char kPart[12] = "", aPart[12] = "";
    // A negative k or a leaves that part out: prefix "Sec" with k=2 and a=-1 gives "Sec_K002", and
    // k=123456 gives "_K23456".
    if (k >= 0)
        std::snprintf(kPart, sizeof kPart, "_K%03d", k % kKeyNumberModulus);
    if (a >= 0)
        std::snprintf(aPart, sizeof aPart, "_A%03d", a % kKeyNumberModulus);
    char buf[kKeyCapacity + 1];
    std::snprintf(buf, sizeof buf, "%s%s%s", prefix ? prefix : "", kPart, aPart);
    // An empty key, from no prefix and both numbers negative, is returned as "GetIniKey_ERROR".
    return key.set(buf[0] ? std::string_view(buf) : std::string_view("GetIniKey_ERROR"));
}

TAVRO_API int32_t C00_SetIntBit(int32_t *word, int32_t bit, TavroBool value)
{
    if (!word)
        return 0;
    // A bit outside 0..31 leaves the word as it is, and a null word gives 0.
    if (bit < 0 || bit > 31)
        return *word;
    // The shift is done on uint32 so that bit 31 is well defined.
    uint32_t mask = 1u << bit;
    auto bits = static_cast<uint32_t>(*word);
    *word = static_cast<int32_t>(value ? bits | mask : bits & ~mask);
    return *word;
}

TAVRO_API TavroBool C00_GetIntBit(int32_t word, int32_t bit)
{
    // A bit outside 0..31 reads as 0.
    return bit >= 0 && bit <= 31 && ((static_cast<uint32_t>(word) >> bit) & 1u);
}
