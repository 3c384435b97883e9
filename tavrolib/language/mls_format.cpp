/*
 * Decodes and splits multi-language source text: decode combines each byte with the key taken from
 * byte 0, and forEachLine cuts the text at control characters, passes lines that start with
 * something other than a digit through takeVariant, and hands every line with a whole numeric
 * header to visit.
 */
#include "language/mls_format.h"

#include <utility>

namespace tavro::language::mls {

namespace {

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The variant line `line` as the normal line it stands for; false when it
// belongs to another variant.
bool takeVariant(std::string_view &line, char variant)
{
    char mark = line.front();
    // The line is never empty here. Example: with variant B, lines marked B or @ are kept and
    // lines marked A or '.' are dropped; with variant @, every mark except '.' is kept.
    if (mark != variant && mark != '@' && (variant != '@' || mark == '.'))
        return false;
    line.remove_prefix(1);
    return true;
}

bool parseNormal(std::string_view line, int headerLength, Line &out)
{
    // Example: header length 7 gives 5 digits, so 00012ETHello" yields number 12, language E,
    // category T and text Hello.
    std::size_t digits = static_cast<std::size_t>(headerLength - 2);
    if (line.size() < static_cast<std::size_t>(headerLength))
        return false;
    int64_t number = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (!isDigit(line[i]))
            return false;
        number = number * 10 + (line[i] - '0');
    }
    // Ten digits can exceed the int32 range, so such lines are dropped rather than cut.
    if (number > kMaxNumber)
        return false;
    out.number = static_cast<int32_t>(number);
    out.language = line[digits];
    out.category = line[digits + 1];
    out.text = line.substr(static_cast<std::size_t>(headerLength));
    if (out.text.ends_with('"'))
        out.text.remove_suffix(1);
    return true;
}

}  // namespace

void decode(std::string &bytes, bool keepZeros)
{
    if (bytes.empty())
        return;
    // The key is read before the loop changes byte 0, so byte 0 itself decodes to '0'.
    char key = static_cast<char>(keyOf(static_cast<unsigned char>(bytes.front())));
    for (char &c : bytes)
        if (c != 0 || !keepZeros)
            c = static_cast<char>(c ^ key);
}

std::string scramble(std::string_view plain, unsigned char key)
{
    std::string out(plain);
    for (char &c : out)
        c = static_cast<char>(c ^ static_cast<char>(key));
    return out;
}

void forEachLine(std::string_view text, const Rules &rules, const std::function<void(const Line &)> &visit)
{
    int headerLength = rules.headerLength;
    if (headerLength < kMinHeaderLength || headerLength > kMaxHeaderLength)
        headerLength = kDefaultHeaderLength;
    bool first = true;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && !isControl(text[end]))
            ++end;
        std::string_view line = text.substr(at, end - at);
        // Skips the single control character, so CR LF leaves an empty line, which the next check
        // skips.
        at = end + 1;
        if (line.empty())
            continue;
        // Only the first nonempty line skips the variant check; if it starts with a non-digit,
        // parseNormal then rejects it.
        bool wasFirst = std::exchange(first, false);
        if (!wasFirst && !isDigit(line.front()) && !takeVariant(line, rules.variant))
            continue;
        Line parsed;
        if (parseNormal(line, headerLength, parsed))
            visit(parsed);
    }
}

}  // namespace tavro::language::mls
