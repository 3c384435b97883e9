// A file in a private temporary folder of the fuzzer, rewritten for every
// input, with the library started once before the first one.
#pragma once

#include "tavrolib/library.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace tavro::fuzz {

// The path of `name` in the fuzzer's folder; starts the library on first use.
inline const std::string &scratchFile(const char *name)
{
    static const std::string path = [name] {
        char folder[] = "/tmp/tavro-fuzz-XXXXXX";
        if (LibraryStartStop(1) != 1 || !mkdtemp(folder))
            std::abort();
        return std::string(folder) + "/" + name;
    }();
    return path;
}

inline void writeScratch(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readScratch(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tavro::fuzz
