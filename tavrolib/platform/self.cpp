#include "platform/self.h"

#include "platform/read_file.h"

#include <unistd.h>

namespace tavro::platform {

namespace {

bool needsQuotes(const std::string &word)
{
    return word.empty() || word.find_first_of(" \t") != std::string::npos;
}

}  // namespace

std::string executablePath()
{
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string processCommandLine()
{
    std::string raw = readWholeFile("/proc/self/cmdline");
    if (raw.empty())
        return {};
    // Every word ends with a NUL; a rewritten argument area may lack the last one.
    if (raw.back() == '\0')
        raw.pop_back();

    std::string line;
    size_t start = 0;
    for (;;) {
        size_t end = raw.find('\0', start);
        std::string word = raw.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (start > 0)
            line += ' ';
        line += needsQuotes(word) ? '"' + word + '"' : word;
        if (end == std::string::npos)
            return line;
        start = end + 1;
    }
}

}  // namespace tavro::platform
