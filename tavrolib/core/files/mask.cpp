/*
 * Matches file names against masks with '*' and '?', comparing letters without regard to case. The
 * scan backtracks only to the latest '*', each time letting that star take one more character of
 * the name. The public function then adds one rule on top: a mask ending in ".*" or "." may also
 * match a name that has no point.
 */
#include "core/files/mask.h"

#include "core/text/ansi.h"

namespace tavro::files {

namespace {

// '*' and '?' matching with one point of return for the last '*'.
bool globMatches(std::string_view mask, std::string_view name)
{
    std::size_t m = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starAt = m++;
            resumeAt = n;
        } else if (m < mask.size() && (mask[m] == '?' || text::upperChar(mask[m]) == text::upperChar(name[n]))) {
            ++m;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // A mismatch after a '*' goes back to just after that star, with the star taking one
            // more character. For example, "*b" against "ab" fails 'b' at 'a', then resumes at 'b'
            // and matches.
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match an empty rest, so "a*" matches "a".
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

}  // namespace

bool maskMatches(std::string_view mask, std::string_view name)
{
    if (mask.empty() || name.empty())
        return false;
    if (globMatches(mask, name))
        return true;
    // A name containing a point gets no second chance through the ".*" or "." rule.
    if (name.find('.') != std::string_view::npos)
        return false;
    if (mask.ends_with(".*"))
        return globMatches(mask.substr(0, mask.size() - 2), name);
    if (mask.ends_with('.'))
        return globMatches(mask.substr(0, mask.size() - 1), name);
    return false;
}

}  // namespace tavro::files
