// Conversions through iconv, following the library's code-page setting.
#include "core/text/codepage.h"

#include "platform/system_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace tavro::core {

namespace {

// bytesOf hands char16_t memory to iconv as raw bytes, which reads as UTF-16LE only on
// little-endian machines.
static_assert(std::endian::native == std::endian::little, "char16_t text is handed to iconv as UTF-16LE");

constexpr const char *kUtf16 = "UTF-16LE";
constexpr const char *kUtf8 = "UTF-8";
constexpr std::string_view kNarrowReplacement = "?";
// The wide replacement is '?' followed by a zero byte, which is one UTF-16LE unit.
constexpr std::string_view kWideReplacement("?\0", 2);

// The Windows code pages that the symbolic numbers stand for.
constexpr int32_t kAnsiCodePage = 1250;
constexpr int32_t kOemCodePage = 852;
constexpr int32_t kMacCodePage = 10029;

using EncodingName = std::array<char, 24>;

// settings and codePageName are process-wide values, and only setConversionSettings changes them,
// always together. The starting name matches kAnsiCodePage.
ConversionSettings settings;
EncodingName codePageName{"CP1250"};

// The iconv name of a Windows code page number; empty when it has none.
EncodingName encodingOf(int32_t codePage)
{
    // The symbolic numbers 0 and 3 map to the ANSI page, 1 to OEM and 2 to Mac. Numbers 28591 to
    // 28606 become ISO-8859-1 to ISO-8859-16, so 28592 gives "ISO-8859-2". Other positive numbers
    // become "CP" plus the number, so 1252 gives "CP1252". Negative numbers leave the name all
    // zero.
    EncodingName name{};
    switch (codePage) {
    case 0:
    case 3: return encodingOf(kAnsiCodePage);
    case 1: return encodingOf(kOemCodePage);
    case 2: return encodingOf(kMacCodePage);
    case kMacCodePage: std::snprintf(name.data(), name.size(), "MAC-CENTRALEUROPE"); return name;
    case 20127: std::snprintf(name.data(), name.size(), "ASCII"); return name;
    case 65001: std::snprintf(name.data(), name.size(), "%s", kUtf8); return name;
    default: break;
    }
    if (codePage >= 28591 && codePage <= 28606)
        std::snprintf(name.data(), name.size(), "ISO-8859-%d", codePage - 28590);
    else if (codePage > 0)
        std::snprintf(name.data(), name.size(), "CP%d", codePage);
    return name;
}

class Descriptor {
public:
    // iconv_open returns (iconv_t)-1 on failure, which operator bool tests. Only a valid
    // descriptor is closed, and copying is deleted so it is closed exactly once.
    Descriptor(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Descriptor()
    {
        if (*this)
            iconv_close(cd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    explicit operator bool() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Bytes of the input character at `p` that failed to convert.
using CharLength = size_t (*)(const char *p, size_t left);

size_t utf16CharLength(const char *p, size_t left)
{
    auto unit = [p](size_t at) { return static_cast<uint16_t>(static_cast<uint8_t>(p[at]) | static_cast<uint8_t>(p[at + 1]) << 8); };
    // A high surrogate (D800 to DBFF) followed by a low surrogate (DC00 to DFFF) is one 4-byte
    // character. Anything else counts as one 2-byte unit. The units are read in little-endian
    // order.
    if (left >= 4 && (unit(0) & 0xFC00) == 0xD800 && (unit(2) & 0xFC00) == 0xDC00)
        return 4;
    return 2;
}

size_t byteCharLength(const char *, size_t) { return 1; }

struct Direction {
    const char *to;
    const char *from;
    std::string_view replacement;  // '?' in the target encoding
    CharLength charLength;         // of the source encoding
};

Direction toCodePage() { return {codePageName.data(), kUtf16, kNarrowReplacement, utf16CharLength}; }
Direction fromCodePage() { return {kUtf16, codePageName.data(), kWideReplacement, byteCharLength}; }

// Converts from `src` into `room` bytes at `out` until the input ends or the
// next character does not fit; a character that does not convert becomes
// the replacement. Returns the bytes written; `src` and `left` keep what is
// left of the input.
size_t convertSome(iconv_t cd, const Direction &d, const char *&src, size_t &left, char *out, size_t room)
{
    char *dst = out;
    while (left > 0) {
        char *in = const_cast<char *>(src);
        // iconv moves in and dst forward and lowers left and room by what it consumed and wrote.
        size_t done = iconv(cd, &in, &left, &dst, &room);
        int error = errno;
        src = in;
        // Stops when the input is done, or on E2BIG, meaning the next character did not fit. The
        // caller then decides whether to continue with fresh room.
        if (done != static_cast<size_t>(-1) || error == E2BIG)
            break;
        // Any other error abandons the rest of the input.
        if (error != EILSEQ && error != EINVAL) {
            left = 0;
            break;
        }
        // When the replacement itself does not fit, the loop stops with the bad input still
        // unconsumed.
        if (room < d.replacement.size())
            break;
        std::memcpy(dst, d.replacement.data(), d.replacement.size());
        dst += d.replacement.size();
        room -= d.replacement.size();
        // An incomplete character at the end is one character.
        size_t skip = error == EINVAL ? left : std::min(left, d.charLength(src, left));
        src += skip;
        left -= skip;
    }
    return static_cast<size_t>(dst - out);
}

std::string convert(const Direction &d, std::string_view in)
{
    Descriptor cd(d.to, d.from);
    if (!cd)
        return {};
    std::string out;
    const char *src = in.data();
    size_t left = in.size();
    char buf[1024];
    while (left > 0) {
        size_t n = convertSome(cd.get(), d, src, left, buf, sizeof buf);
        // Converts in 1024-byte pieces. A piece that produces nothing ends the loop, so abandoned
        // input or a character that never fits cannot loop forever. A descriptor that fails to
        // open gives an empty string.
        if (n == 0)
            break;
        out.append(buf, n);
    }
    return out;
}

// Converts into a buffer of `size` units of `Unit`, the terminator included.
template <class Unit>
size_t convertInto(const Direction &d, std::string_view in, Unit *out, size_t size)
{
    if (!out || size == 0)
        return 0;
    size_t bytes = 0;
    Descriptor cd(d.to, d.from);
    if (cd) {
        const char *src = in.data();
        size_t left = in.size();
        // One unit is held back for the terminator, and the room is counted in bytes.
        bytes = convertSome(cd.get(), d, src, left, reinterpret_cast<char *>(out), (size - 1) * sizeof(Unit));
    }
    size_t units = bytes / sizeof(Unit);
    out[units] = Unit();
    return units;
}

std::string_view bytesOf(std::u16string_view text)
{
    return {reinterpret_cast<const char *>(text.data()), text.size() * sizeof(char16_t)};
}

}  // namespace

const ConversionSettings &conversionSettings()
{
    return settings;
}

bool setConversionSettings(const ConversionSettings &wanted)
{
    // The name must be non-empty, both directions must open, and the platform must accept it. Only
    // then do both globals change; on failure the previous setting stays.
    EncodingName name = encodingOf(wanted.codePage);
    if (!name[0] || !Descriptor(kUtf16, name.data()) || !Descriptor(name.data(), kUtf16)
        || !platform::setSystemTextEncoding(name.data()))
        return false;
    settings = wanted;
    codePageName = name;
    return true;
}

std::string fromUtf16(std::u16string_view text)
{
    return convert(toCodePage(), bytesOf(text));
}

std::u16string toUtf16(std::string_view text)
{
    std::string bytes = convert(fromCodePage(), text);
    // An odd trailing byte is dropped by the division.
    std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return out;
}

size_t fromUtf16(std::u16string_view text, char *out, size_t size)
{
    return convertInto(toCodePage(), bytesOf(text), out, size);
}

size_t toUtf16(std::string_view text, char16_t *out, size_t size)
{
    return convertInto(fromCodePage(), text, out, size);
}

size_t utf16ToUtf8(std::u16string_view text, char *out, size_t size)
{
    // The UTF-8 conversions use fixed encodings and do not follow the code-page setting.
    return convertInto(Direction{kUtf8, kUtf16, kNarrowReplacement, utf16CharLength}, bytesOf(text), out, size);
}

size_t utf8ToUtf16(std::string_view text, char16_t *out, size_t size)
{
    return convertInto(Direction{kUtf16, kUtf8, kWideReplacement, byteCharLength}, text, out, size);
}

}  // namespace tavro::core
