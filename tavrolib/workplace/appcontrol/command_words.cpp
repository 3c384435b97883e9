/*
 * Splits a command line into words at spaces and tabs outside double quotes. The quotes themselves
 * are dropped, and backslashes become forward slashes in the first word only.
 */
#include "workplace/appcontrol/command_words.h"

#include <algorithm>

namespace tavro::workplace {

std::vector<std::string> commandWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        // A quote starts a word even with nothing inside, so `a "" b` gives "a", "" and "b".
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    if (!words.empty())
        std::replace(words.front().begin(), words.front().end(), '\\', '/');
    return words;
}

}  // namespace tavro::workplace
