/*
 * Converts text between UTF-16 and CP1250 with iconv, working through a 1024-byte output buffer
 * that is appended to the result after each iconv call. Any character that does not convert
 * becomes a question mark, and conversion carries on after it. fromUtf16 and toUtf16 both use one
 * shared loop. Each supplies a function that says how many input bytes the failed character spans,
 * so the loop can step past it. When iconv cannot be opened for the pair of encodings, the result
 * is empty.
 */
#include "core/codepage.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tavro::core {

namespace {

// The char16_t memory is passed to iconv byte by byte, so the host byte order must match the
// UTF-16LE name given to iconv.
static_assert(std::endian::native == std::endian::little, "char16_t text is handed to iconv as UTF-16LE");

// The library's 8-bit code page.
constexpr const char *kCodePage = "CP1250";
constexpr const char *kUtf16 = "UTF-16LE";

// Bytes of the character at `p` that failed to convert.
using CharLength = size_t (*)(const char *p, size_t left);

// A high surrogate unit (D800 to DBFF) followed by a low one (DC00 to DFFF) is skipped as four
// bytes; anything else is skipped as one two-byte unit. Example: bytes 3D D8 00 DE form units D83D
// and DE00, giving 4.
size_t utf16CharLength(const char *p, size_t left)
{
    auto unit = [p](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(p[at]) | static_cast<uint8_t>(p[at + 1]) << 8);
    };
    if (left >= 4 && (unit(0) & 0xFC00) == 0xD800 && (unit(2) & 0xFC00) == 0xDC00)
        return 4;
    return 2;
}

size_t byteCharLength(const char *, size_t) { return 1; }

// Converts `in` from `from` to `to`; every character that does not convert
// is replaced by `replacement` (already in `to`).
std::string convert(const char *to, const char *from, std::string_view in, std::string_view replacement,
                    CharLength charLength)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    char buf[1024];
    while (left > 0) {
        char *dst = buf;
        size_t room = sizeof buf;
        // When buf fills, iconv returns -1 with E2BIG; what it wrote is appended, and the loop
        // runs again with an empty buffer.
        size_t done = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (done != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ (a bad sequence) and EINVAL (a sequence cut off at the end) lead to a
        // replacement; any other error ends the loop with the text gathered so far.
        if (errno != EILSEQ && errno != EINVAL)
            break;
        out += replacement;
        // min keeps the skip inside the remaining input, e.g. a single byte left over at the end
        // of UTF-16 input.
        size_t skip = std::min(left, charLength(src, left));
        src += skip;
        left -= skip;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string fromUtf16(std::u16string_view text)
{
    std::string_view bytes(reinterpret_cast<const char *>(text.data()), text.size() * sizeof(char16_t));
    return convert(kCodePage, kUtf16, bytes, "?", utf16CharLength);
}

std::u16string toUtf16(std::string_view text)
{
    // The replacement must already be UTF-16LE: the byte '?' followed by a zero byte.
    std::string bytes = convert(kUtf16, kCodePage, text, std::string_view("?\0", 2), byteCharLength);
    // Integer division drops an odd trailing byte, if there is one.
    std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return out;
}

}  // namespace tavro::core
