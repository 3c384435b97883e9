/*
 * Finds a case-insensitive switch name in a command line, accepting it only where a parameter
 * begins and outside double quotes. A single left-to-right scan toggles the quote state at each
 * '"' and compares through equalNoCase.
 */
#include "core/text/switches.h"

#include "core/text/ansi.h"

namespace tavro::text {

std::size_t findSwitch(std::string_view line, std::string_view name)
{
    if (name.empty() || name.size() > line.size())
        return std::string_view::npos;
    const bool ownBoundary = name.front() == ' ';
    bool quoted = false;
    for (std::size_t at = 0; at + name.size() <= line.size(); ++at) {
        const bool begins = ownBoundary || at == 0 || line[at - 1] == ' ';
        if (!quoted && begins && equalNoCase(line.substr(at, name.size()), name))
            return at;
        // The toggle comes after the test, so a quote character is itself tested from outside the
        // quotes. Everything after it is skipped until the closing quote.
        if (line[at] == '"')
            quoted = !quoted;
    }
    return std::string_view::npos;
}

}  // namespace tavro::text
