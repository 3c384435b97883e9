/*
 * Splits text into items or lines for the setup window. SplitCommaText skips blanks (any byte up
 * to a space) around items and treats a comma as the separator. A quoted item keeps its blanks and
 * commas, and a doubled quote inside it stands for one quote, so `a, "b""c" ,` gives "a", `b"c`
 * and a final empty item. SplitLines breaks at CR LF, a lone CR or a lone LF.
 */
#include "window/comma_text.h"

namespace tavro::setup::window {

namespace {

// The cast to unsigned keeps bytes from 0x80 up, such as UTF-8, from counting as blanks; a signed
// char would make them negative and so below ' '.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A quoted item from `pos` (at the opening quote) up to its closing quote.
std::string quotedItem(std::string_view text, std::size_t &pos)
{
    std::string item;
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != '"') {
            item += text[pos];
        } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
            item += '"';
            ++pos;
        } else {
            // Steps past the closing quote. If no closing quote is found, the item takes the rest
            // of the text.
            ++pos;
            break;
        }
    }
    return item;
}

}  // namespace

std::vector<std::string> SplitCommaText(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    while (pos < text.size()) {
        if (text[pos] == '"') {
            items.push_back(quotedItem(text, pos));
        } else {
            std::size_t end = pos;
            // An unquoted item also ends at a blank, so "a b" without a comma yields two items. A
            // comma right at `pos` yields an empty item, so "a,,b" keeps its empty middle.
            while (end < text.size() && text[end] != ',' && !isBlank(text[end]))
                ++end;
            items.emplace_back(text.substr(pos, end - pos));
            pos = end;
        }
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            while (pos < text.size() && isBlank(text[pos]))
                ++pos;
            // A comma at the very end means one more, empty, item. Empty or all-blank text gives
            // no items.
            if (pos == text.size())
                items.emplace_back();
        }
    }
    return items;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        // A trailing line break adds no empty last line: "a\n" gives only "a", while "a\r\n\nb"
        // gives "a", "" and "b".
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace tavro::setup::window
