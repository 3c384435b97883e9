// Item lists of the list panels: a comma text (items separated by commas or
// unquoted blanks; an item in double quotes may hold both, a doubled
// double quote standing for one) or one item per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro::setup::window {

std::vector<std::string> SplitCommaText(std::string_view text);
// Lines ended by CR LF, CR or LF; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tavro::setup::window
