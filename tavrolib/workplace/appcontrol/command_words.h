// The words of a command line, as the suite writes command lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro::workplace {

// Blanks and tabs separate words. A double quote opens or closes a quoted
// part, in which blanks belong to the word; the quotes themselves are
// dropped, so `""` is an empty word and `a"b c"d` the one word `ab cd`. Every
// other character stands for itself; nothing is expanded. In the first word,
// the program, backslashes are read as '/' (paths written on Windows).
std::vector<std::string> commandWords(std::string_view line);

}  // namespace tavro::workplace
