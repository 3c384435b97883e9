// Whole-file reads and writes for tests, with plain standard streams so the
// checks do not lean on the library's own file code.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavro::test {

// The whole content of `path`; empty when it cannot be read.
inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes `content` as the whole file `path`, creating its folders; returns `path`.
inline std::string writeFile(const std::string &path, const std::string &content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
}

}  // namespace tavro::test
