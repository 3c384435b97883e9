// The multi-language source file (".mls"): the texts of a program in every
// language, one text per line.
//
// Key: byte 0 combined by exclusive-or with kKeyMask is the key of the file;
// every byte is combined with the key before it is read. Every source file
// begins with the first digit of its first number, '0' (kKeyMask), so a
// plain file has key 0 and a keyed file is the plain file with each byte
// combined with the key.
//
// Lines: every control character ends a line (so CR LF ends one line).
//  - A line that begins with another character than a digit is a variant
//    line: when that character is the variant letter or '@', or when the
//    variant letter is '@' and the character is not a point, the character
//    is dropped and the rest is a normal line; otherwise the line is left
//    out. Lines beginning with a point are comments for every variant. The
//    first line of the file is never a variant line.
//  - A normal line begins with a header of the header length n (default 7):
//    n - 2 digits, the number; one language letter; one category character.
//    The rest is the text; one double quote at its end is dropped, so a
//    text can keep trailing blanks. A line without a whole header is left
//    out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavro::language::mls {

inline constexpr unsigned char kKeyMask = '0';

// Header lengths that leave 1 to 10 digits for the number.
inline constexpr int kDefaultHeaderLength = 7;
inline constexpr int kMinHeaderLength = 3;
inline constexpr int kMaxHeaderLength = 12;

// Numbers above this are left out, so that number + 1 is still a count.
inline constexpr int64_t kMaxNumber = INT32_MAX - 1;

// The key of a file that begins with `first`.
inline unsigned char keyOf(unsigned char first)
{
    return first ^ kKeyMask;
}

// Combines every byte of `bytes` with the key of its byte 0, in place. With
// `keepZeros` a zero byte stays zero (a buffer's unused tail stays empty).
void decode(std::string &bytes, bool keepZeros = false);

// `plain`, which begins with kKeyMask, combined with `key`; decode gives
// `plain` back.
std::string scramble(std::string_view plain, unsigned char key);

struct Line {
    int32_t number = 0;
    char language = 0;
    char category = 0;
    std::string_view text;
};

struct Rules {
    int headerLength = kDefaultHeaderLength;  // another length out of range counts as this
    char variant = '@';
};

// Calls `visit` with every normal line of the decoded `text`, in file order.
void forEachLine(std::string_view text, const Rules &rules, const std::function<void(const Line &)> &visit);

}  // namespace tavro::language::mls
