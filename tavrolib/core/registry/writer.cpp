// Writing the registry export format.
#include "core/registry/format.h"

#include "core/registry/value.h"

#include <cstdio>

namespace tavro::registry {

namespace {

// After this many bytes, a hex list continues on a new indented line.
constexpr std::size_t kBytesPerLine = 25;

void appendAscii(std::u16string &out, std::string_view ascii)
{
    out.append(ascii.begin(), ascii.end());
}

void appendQuoted(std::u16string &out, std::u16string_view text)
{
    out += u'"';
    for (char16_t c : text) {
        // Backslashes and quotes inside a name or text are escaped with a backslash.
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
}

// The UTF-16 text of `data` when it is a text that quotes can hold: one
// terminating zero, no other zero and no line break.
std::optional<std::u16string> plainText(const std::string &data)
{
    // The data must hold at least the terminator and whole code units, so text.back() below always
    // exists.
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    std::u16string text = utf16Text(data);
    if (text.back() != u'\0')
        return std::nullopt;
    text.pop_back();
    // An inner zero or a line break forces the hex form instead of a quoted text.
    if (text.find_first_of(std::u16string_view(u"\0\r\n", 3)) != std::u16string::npos)
        return std::nullopt;
    return text;
}

void appendHex(std::u16string &out, const std::string &data)
{
    char digits[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        // After every 25th byte comes ",\" and a line break with two spaces, so 26 bytes take two
        // lines.
        if (i > 0)
            appendAscii(out, i % kBytesPerLine == 0 ? ",\\\r\n  " : ",");
        std::snprintf(digits, sizeof digits, "%02x", static_cast<uint8_t>(data[i]));
        appendAscii(out, digits);
    }
}

void appendValue(std::u16string &out, const NamedValue &named)
{
    // The empty name is the default value and is written as @.
    if (named.name.empty())
        out += u'@';
    else
        appendQuoted(out, named.name);
    out += u'=';
    const Value &value = named.value;
    char prefix[24];
    // Only kText is quoted; kExpandText and kMultiText are always written as hex(2) and hex(7).
    if (std::optional<std::u16string> text = value.type == kText ? plainText(value.data) : std::nullopt) {
        appendQuoted(out, *text);
    } else if (value.type == kNumber && value.data.size() == 4) {
        std::snprintf(prefix, sizeof prefix, "dword:%08x", *numberOf(value));
        appendAscii(out, prefix);
    } else {
        std::snprintf(prefix, sizeof prefix, value.type == kBinary ? "hex:" : "hex(%x):", value.type);
        appendAscii(out, prefix);
        appendHex(out, value.data);
    }
    appendAscii(out, "\r\n");
}

void appendKey(std::u16string &out, const std::u16string &path, const Key &key, bool isRoot)
{
    // The root gets a header only when it has values; every other key gets one even when it is
    // empty.
    if (!isRoot || !key.values().empty()) {
        out += u'[';
        out += path;
        appendAscii(out, "]\r\n");
        for (const NamedValue &value : key.values())
            appendValue(out, value);
        appendAscii(out, "\r\n");
    }
    for (const auto &entry : key.children())
        appendKey(out, path + u'\\' + entry.second->name(), *entry.second, false);
}

}  // namespace

std::string writeRegFile(std::u16string_view rootName, const Key &root)
{
    std::u16string text;
    appendAscii(text, "Windows Registry Editor Version 5.00\r\n\r\n");
    appendKey(text, std::u16string(rootName), root, true);
    // The UTF-16LE byte order mark goes before the UTF-16 text.
    return std::string("\xFF\xFE", 2) + utf16Bytes(text);
}

}  // namespace tavro::registry
