/*
 * Turns a version description into VersionBlockFields, one line at a time. parseDescription splits
 * each non-empty line at its first '=' and passes "version" and "type" to the two parsers here.
 * Every other key goes into the string table. Any std::invalid_argument from a parser is caught
 * and thrown again with the line number in front.
 */
#include "description.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace tavro::versiongen {

namespace {

std::array<uint16_t, 4> parseVersion(std::string_view text)
{
    // Numbers that are not given stay zero, so "1.2" gives {1, 2, 0, 0}.
    std::array<uint16_t, 4> parts{};
    size_t count = 0;
    const char *p = text.data();
    const char *end = text.data() + text.size();
    for (;;) {
        // This check runs before each number is read, so exactly four numbers pass and a fifth
        // throws.
        if (count == parts.size())
            throw std::invalid_argument("more than four version numbers");
        // from_chars into uint16_t reports result_out_of_range for 70000, and it consumes nothing
        // for "1..2" or a trailing point; both cases throw below.
        auto [next, error] = std::from_chars(p, end, parts[count++]);
        if (error != std::errc() || next == p)
            throw std::invalid_argument("version numbers must be 0 to 65535");
        if (next == end)
            return parts;
        if (*next != '.')
            throw std::invalid_argument("version numbers must be joined by points");
        p = next + 1;
    }
}

uint32_t parseType(std::string_view text)
{
    if (text == "app")
        return kFileTypeApp;
    if (text == "dll")
        return kFileTypeDll;
    throw std::invalid_argument("type must be app or dll");
}

}  // namespace

VersionBlockFields parseDescription(std::istream &in)
{
    VersionBlockFields fields;
    std::string line;
    // The count includes the empty lines that are skipped, so the reported number matches the line
    // in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty())
            continue;
        try {
            size_t eq = line.find('=');
            // Only the first '=' splits the line, so the value may itself contain '=' or be empty;
            // an empty key is rejected.
            if (eq == std::string::npos || eq == 0)
                throw std::invalid_argument("expected key=value");
            std::string key = line.substr(0, eq);
            std::string value = line.substr(eq + 1);
            // A second "version" line overrides the first, while repeated string keys are all kept
            // in order.
            if (key == "version")
                fields.fileVersion = fields.productVersion = parseVersion(value);
            else if (key == "type")
                fields.fileType = parseType(value);
            else
                fields.strings.emplace_back(std::move(key), std::move(value));
        } catch (const std::invalid_argument &e) {
            throw std::invalid_argument("line " + std::to_string(number) + ": " + e.what());
        }
    }
    return fields;
}

}  // namespace tavro::versiongen
