/*
 * Turns a folder path into the user-path file's content and back. encodeUserPath writes the two
 * choice characters as they are, then each path byte, scrambled unless both characters are blanks.
 * decodeUserPath reads those two characters, rebuilds the same key with keyOf and undoes each
 * byte, so the two must keep the same key and position rules.
 */
#include "workplace/paths/user_path_file.h"

#include <cstdint>

namespace tavro::pathsys {

namespace {

// Fixed addends of the two characters; together with the characters they
// give the key byte.
constexpr uint8_t kFirstAddend = 0x35;
constexpr uint8_t kSecondAddend = 0x5B;

bool scrambled(char first, char second)
{
    return first != ' ' || second != ' ';
}

uint8_t keyOf(char first, char second)
{
    // The sum and the product run in int and the cast keeps only the low byte, so the key is the
    // product modulo 256.
    return static_cast<uint8_t>((static_cast<uint8_t>(first) + kFirstAddend) *
                                (static_cast<uint8_t>(second) + kSecondAddend));
}

}  // namespace

std::string encodeUserPath(std::string_view path, char first, char second)
{
    std::string content{first, second};
    uint8_t key = keyOf(first, second);
    for (std::size_t i = 0; i < path.size(); ++i) {
        uint8_t byte = static_cast<uint8_t>(path[i]);
        // The subtraction wraps modulo 256; for example the path byte 0x61 at position 3 is stored
        // as key XOR 0x5E.
        content += scrambled(first, second) ? static_cast<char>(key ^ static_cast<uint8_t>(byte - i)) : path[i];
    }
    return content;
}

std::optional<std::string> decodeUserPath(std::string_view content)
{
    if (content.size() < 2)
        return std::nullopt;
    char first = content[0], second = content[1];
    uint8_t key = keyOf(first, second);
    std::string path;
    for (std::size_t i = 2; i < content.size(); ++i) {
        uint8_t byte = static_cast<uint8_t>(content[i]);
        // Position i - 2 counts from the first path byte, as i does in encodeUserPath, and adding
        // it back undoes that subtraction modulo 256.
        path += scrambled(first, second) ? static_cast<char>(static_cast<uint8_t>((byte ^ key) + (i - 2))) : content[i];
    }
    path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
    while (!path.empty() && (path.back() == '\r' || path.back() == '\n'))
        path.pop_back();
    return path;
}

}  // namespace tavro::pathsys
