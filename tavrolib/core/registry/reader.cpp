// Reading the registry export format.
#include "core/registry/format.h"

#include "core/text/codepage.h"
#include "core/registry/value.h"

namespace tavro::registry {

namespace {

// Headers are compared exactly after trimming, so a header in a different letter case is not
// recognised.
constexpr std::u16string_view kHeader5 = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kHeader4 = u"REGEDIT4";

std::u16string_view trimmed(std::u16string_view s)
{
    // Only blanks and tabs are trimmed; line breaks never reach here because Lines splits them
    // off.
    std::size_t begin = s.find_first_not_of(u" \t");
    if (begin == std::u16string_view::npos)
        return {};
    std::size_t end = s.find_last_not_of(u" \t");
    return s.substr(begin, end - begin + 1);
}

char16_t asciiUpper(char16_t c)
{
    // Only a to z are changed, so non-ASCII letters must match exactly.
    return c >= u'a' && c <= u'z' ? c - 0x20 : c;
}

// Whether `s` begins with the ASCII text `prefix`, ignoring letter case.
bool startsNoCase(std::u16string_view s, std::u16string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (asciiUpper(s[i]) != asciiUpper(prefix[i]))
            return false;
    return true;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    c = asciiUpper(c);
    return c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
}

// 1 to `maxDigits` hexadecimal digits, nothing else.
std::optional<uint32_t> hexNumber(std::u16string_view digits, std::size_t maxDigits)
{
    // Limiting the digits keeps the value within uint32_t: 8 digits at most for numbers and 2 for
    // bytes. For example, "1F" gives 31.
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    uint32_t value = 0;
    for (char16_t c : digits) {
        int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return value;
}

// The file as UTF-16: with a UTF-16LE byte-order mark as it is, otherwise
// as 8-bit text in the library's code page.
std::u16string decode(std::string_view bytes)
{
    // Only the byte-order mark FF FE selects UTF-16LE. A version 5.00 file without it is read as
    // 8-bit text, and its header then no longer matches.
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
        return utf16Text(bytes.substr(2));
    return core::toUtf16(bytes);
}

class Lines {
public:
    explicit Lines(std::u16string_view text) : text_(text) {}
    bool more() const { return pos_ < text_.size(); }
    // Each call consumes one line break: CR, LF or CR LF. So "a\r\n\r\nb" yields "a", "" and "b".
    std::u16string_view next()
    {
        std::size_t end = text_.find_first_of(u"\r\n", pos_);
        if (end == std::u16string_view::npos)
            end = text_.size();
        std::u16string_view line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == u'\r')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'\n')
            ++pos_;
        return line;
    }

private:
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

// A quoted text starting at the opening quote at `pos`; `pos` moves behind
// the closing quote. Nullopt when the closing quote is missing.
std::optional<std::u16string> quoted(std::u16string_view line, std::size_t &pos)
{
    std::u16string out;
    for (++pos; pos < line.size();) {
        char16_t c = line[pos++];
        if (c == u'"')
            return out;
        if (c == u'\\' && pos < line.size() && (line[pos] == u'\\' || line[pos] == u'"'))
            c = line[pos++];
        out.push_back(c);
    }
    return std::nullopt;
}

// Comma-separated bytes of one or two hexadecimal digits each.
std::optional<std::string> hexBytes(std::u16string_view list)
{
    // An empty list gives no bytes, and a trailing comma is refused. For example, "41, 0,ff" gives
    // 0x41 0x00 0xFF.
    std::string bytes;
    list = trimmed(list);
    while (!list.empty()) {
        std::size_t comma = list.find(u',');
        std::optional<uint32_t> byte = hexNumber(trimmed(list.substr(0, comma)), 2);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
        if (comma == std::u16string_view::npos)
            break;
        list.remove_prefix(comma + 1);
        if (trimmed(list).empty())
            return std::nullopt;
    }
    return bytes;
}

class Parser {
public:
    explicit Parser(std::u16string_view text) : lines_(text) {}

    RegFile run()
    {
        // Leading blank lines are skipped, so the header is the first line with content.
        while (lines_.more() && trimmed(line_ = lines_.next()).empty()) {
        }
        std::u16string_view header = trimmed(line_);
        unicode_ = header == kHeader5;
        file_.recognised = unicode_ || header == kHeader4;
        // A file without a known header returns with no blocks and no bad lines counted.
        if (!file_.recognised)
            return std::move(file_);
        while (lines_.more()) {
            std::u16string_view line = trimmed(lines_.next());
            if (line.empty() || line.front() == u';')
                continue;
            // Any line that is not blank and does not start with '[', '@', '"' or ';' is counted
            // as bad.
            bool read = line.front() == u'[' ? keyLine(line)
                        : line.front() == u'@' || line.front() == u'"' ? valueLine(line)
                                                                       : false;
            if (!read)
                ++file_.badLines;
        }
        return std::move(file_);
    }

private:
    bool keyLine(std::u16string_view line)
    {
        // The current block is dropped first, so value lines after an unreadable key line have no
        // block and are counted as bad.
        block_ = nullptr;
        std::size_t close = line.rfind(u']');
        // rfind lets ']' appear inside the path, and text after the last ']' is ignored. "[]" is
        // refused because its ']' sits at position 1.
        if (close == std::u16string_view::npos || close < 2)
            return false;
        RegBlock block;
        std::u16string_view path = line.substr(1, close - 1);
        block.remove = path.front() == u'-';
        block.path = block.remove ? path.substr(1) : path;
        file_.blocks.push_back(std::move(block));
        // The pointer is taken only after push_back, because push_back may move the earlier
        // blocks.
        block_ = &file_.blocks.back();
        return true;
    }

    bool valueLine(std::u16string_view line)
    {
        std::size_t pos = 0;
        // '@' leaves the name empty, which stands for the default value.
        std::optional<std::u16string> name = std::u16string();
        if (line.front() == u'@')
            pos = 1;
        else
            name = quoted(line, pos);
        std::u16string_view rest = trimmed(line.substr(pos));
        if (!name || rest.empty() || rest.front() != u'=')
            return false;
        std::u16string data(trimmed(rest.substr(1)));
        // Continuation lines are joined before the block check, so they are consumed and not
        // miscounted as bad lines even when the value itself is refused.
        if (startsNoCase(data, u"hex"))
            joinContinuations(data);
        if (!block_)
            return false;
        if (data == u"-") {
            block_->values.emplace_back(std::move(*name), std::nullopt);
            return true;
        }
        std::optional<Value> value = parseData(data);
        if (!value)
            return false;
        block_->values.emplace_back(std::move(*name), std::move(*value));
        return true;
    }

    // Hexadecimal data continues on the next line after a trailing '\'.
    void joinContinuations(std::u16string &data)
    {
        // For example, "hex:01,02,\" followed by the line "  03" becomes "hex:01,02,03".
        while (!data.empty() && data.back() == u'\\' && lines_.more()) {
            data.pop_back();
            data += trimmed(lines_.next());
        }
    }

    std::optional<Value> parseData(std::u16string_view data)
    {
        if (data.front() == u'"') {
            std::size_t pos = 0;
            std::optional<std::u16string> text = quoted(data, pos);
            if (!text || !trimmed(data.substr(pos)).empty())
                return std::nullopt;
            return textValue(*text);
        }
        // From 1 to 8 digits are accepted, so "dword:12345678" is read and nine digits are
        // refused.
        if (startsNoCase(data, u"dword:")) {
            std::optional<uint32_t> number = hexNumber(data.substr(6), 8);
            if (!number)
                return std::nullopt;
            return numberValue(*number);
        }
        uint32_t type = kBinary;
        if (startsNoCase(data, u"hex(")) {
            // The type is hexadecimal between "hex(" and "):". For example, "hex(2):41,00" gives
            // type 2 with the bytes 41 00.
            std::size_t close = data.find(u"):");
            std::optional<uint32_t> number =
                close == std::u16string_view::npos ? std::nullopt : hexNumber(data.substr(4, close - 4), 8);
            if (!number)
                return std::nullopt;
            type = *number;
            data.remove_prefix(close + 2);
        } else if (startsNoCase(data, u"hex:")) {
            data.remove_prefix(4);
        } else {
            return std::nullopt;
        }
        std::optional<std::string> bytes = hexBytes(data);
        if (!bytes)
            return std::nullopt;
        // REGEDIT4 hex texts are in the code page, so they are converted to UTF-16LE bytes. Texts
        // then have the same stored form from both file versions.
        if (!unicode_ && (type == kText || type == kExpandText || type == kMultiText))
            bytes = utf16Bytes(core::toUtf16(*bytes));
        return Value{type, std::move(*bytes)};
    }

    Lines lines_;
    std::u16string_view line_;
    bool unicode_ = false;
    RegFile file_;
    RegBlock *block_ = nullptr;
};

}  // namespace

RegFile parseRegFile(std::string_view bytes)
{
    // Parser holds only views into `text`, which must outlive the call to run(). The returned
    // RegFile holds its own copies.
    std::u16string text = decode(bytes);
    return Parser(text).run();
}

}  // namespace tavro::registry
