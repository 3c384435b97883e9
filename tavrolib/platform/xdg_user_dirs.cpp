/*
 * Finds the last line that assigns XDG_<key>_DIR in the user-dirs text and returns its value, read
 * either as a quoted text with backslash escapes or as a bare word.
 */
#include "platform/xdg_user_dirs.h"

namespace tavro::platform {

namespace {

// The value after '=': a double-quoted text with backslash escapes, or a bare word.
std::string parseValue(std::string_view rest)
{
    std::string value;
    if (rest.empty() || rest.front() != '"') {
        // A bare word ends at the first space, tab or carriage return, or else runs to the end of
        // the line.
        size_t end = rest.find_first_of(" \t\r");
        return std::string(rest.substr(0, end));
    }
    for (size_t i = 1; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"')
            return value;
        // A backslash as the last character is kept as itself.
        if (c == '\\' && i + 1 < rest.size())
            c = rest[++i];
        value += c;
    }
    return {};  // unterminated quote
}

}  // namespace

std::string xdgUserDirValue(std::string_view contents, std::string_view key)
{
    std::string prefix = "XDG_" + std::string(key) + "_DIR=";
    std::string found;
    while (!contents.empty()) {
        size_t nl = contents.find('\n');
        std::string_view line = contents.substr(0, nl);
        contents = nl == std::string_view::npos ? std::string_view() : contents.substr(nl + 1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        // Leading blanks are skipped, so a commented line starting with '#' never matches.
        if (line.substr(0, prefix.size()) == prefix)
            found = parseValue(line.substr(prefix.size()));
    }
    return found;
}

}  // namespace tavro::platform
