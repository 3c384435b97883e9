/*
 * Makes service logs readable and masks personal data before they go into a report. unscrambledLog
 * undoes the single-key XOR scrambling. withoutPersonalData picks a masking routine by the file
 * name's prefix and overwrites characters in place, never changing the log's length. The masks
 * search for plain text, so they only find anything in an already unscrambled log.
 */
#include "report/service_log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace harvo {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // Bytes are cast to unsigned char before std::tolower, since passing a negative char to it is
    // undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool startsIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Position of `what` in `text` from `from` on, letter case ignored.
std::size_t findIgnoringCase(std::string_view text, std::string_view what, std::size_t from)
{
    // The loop stops once fewer than what.size() characters remain, so a `from` past the end finds
    // nothing rather than reading out of range.
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (equalIgnoringCase(text.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

bool isControl(char c)
{
    // Tab and every other byte below 32 end a line here, while bytes of 128 and above do not.
    return static_cast<unsigned char>(c) < 32;
}

// The end of the line that starts at `start` (the first control character).
std::size_t lineEnd(const std::string &text, std::size_t start)
{
    std::size_t end = start;
    while (end < text.size() && !isControl(text[end]))
        ++end;
    return end;
}

void maskKartexLine(std::string &log, std::size_t from, std::size_t end)
{
    static constexpr std::array<std::string_view, 5> kKeys = {" /j", " /r", " /hfmly", " /hname", " /hrcid"};
    for (std::string_view key : kKeys) {
        // The view ends at `end`, so a key on a later line is never matched. The view is rebuilt
        // for each key, which is sound because masking only replaces characters and keeps the
        // buffer in place.
        std::string_view line(log.data(), end);
        for (std::size_t at = findIgnoringCase(line, key, from); at != std::string_view::npos;
             at = findIgnoringCase(line, key, at + 1)) {
            // The value starts one character after the key, and that character is kept. For
            // example, "kartex.exe /j:1234 /r=55" becomes "kartex.exe /j:xxxx /r=xx", each value
            // stopping at a blank or control byte.
            std::size_t i = at + key.size() + 1;
            for (; i < end && static_cast<unsigned char>(log[i]) > 32; ++i)
                log[i] = 'x';
        }
    }
}

void maskKartex(std::string &log)
{
    static constexpr std::string_view kProgram = "kartex.exe";
    std::size_t at = findIgnoringCase(log, kProgram, 0);
    while (at != std::string_view::npos) {
        maskKartexLine(log, at, lineEnd(log, at));
        // The next search starts after this program name, so several "kartex.exe" on one line each
        // mask from their own position.
        at = findIgnoringCase(log, kProgram, at + kProgram.size());
    }
}

// From the first `mark` after `from` to `end`, every character becomes `by`.
void maskFrom(std::string &log, std::size_t from, std::size_t end, char mark, char by)
{
    const std::size_t at = log.find(mark, from);
    // A mark found only on a later line (at or past `end`) leaves the line as it is.
    if (at == std::string::npos || at >= end)
        return;
    // The mark itself is overwritten too: "[0150] name=Doe" becomes "[0150] namexxxx".
    std::fill(log.begin() + static_cast<std::ptrdiff_t>(at), log.begin() + static_cast<std::ptrdiff_t>(end), by);
}

void maskPulgor(std::string &log)
{
    // "Rodné číslo:" in the Central European Windows code page.
    static const std::string kBirthNumber = "Rodn\xE9 \xE8\xEDslo:";
    for (std::size_t start = 0; start < log.size();) {
        // Lines split at CR or LF alike; a CR LF pair yields an empty line between them, which
        // matches nothing.
        std::size_t end = log.find_first_of("\r\n", start);
        end = end == std::string::npos ? log.size() : end;
        const std::string_view line(log.data() + start, end - start);
        if (std::size_t at = line.find("[0150] "); at != std::string_view::npos)
            maskFrom(log, start + at, end, '=', 'x');
        std::size_t at = line.find("[0160] ");
        // The birth-number label is only looked for on a line without "[0160] ".
        if (at == std::string_view::npos)
            at = line.find(kBirthNumber);
        if (at != std::string_view::npos)
            maskFrom(log, start + at, end, '/', '$');
        start = end + 1;
    }
}

}  // namespace

std::string unscrambledLog(std::string log, uint8_t mask)
{
    // An empty log, or one whose first byte is '-', is returned unchanged.
    if (log.empty() || log[0] == '-')
        return log;
    // With the mask 0x5A, a first byte of 0x7B gives the key 0x21, and every later byte is XORed
    // with 0x21; XOR with the same key undoes itself.
    const auto key = static_cast<uint8_t>(static_cast<uint8_t>(log[0]) ^ mask);
    log[0] = ':';
    for (std::size_t i = 1; i < log.size(); ++i)
        log[i] = static_cast<char>(static_cast<uint8_t>(log[i]) ^ key);
    return log;
}

std::string withoutPersonalData(std::string log, std::string_view name)
{
    // The name is matched by prefix with letter case ignored, so the caller must pass it without
    // folder and extension. A name with neither prefix leaves the log untouched.
    if (startsIgnoringCase(name, "kartex"))
        maskKartex(log);
    else if (startsIgnoringCase(name, "pulgor"))
        maskPulgor(log);
    return log;
}

}  // namespace harvo
