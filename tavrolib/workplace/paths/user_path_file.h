// The content of the user-path file: two characters that choose the
// scrambling, then the path. Two blanks leave the path as it is; any other
// pair gives a key byte, and every byte of the path is stored as
// key XOR (byte - its position).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro::pathsys {

std::string encodeUserPath(std::string_view path, char first, char second);

// The path of a file's content, up to a zero byte, without trailing line
// ends; nothing when the content is shorter than the two characters.
std::optional<std::string> decodeUserPath(std::string_view content);

}  // namespace tavro::pathsys
