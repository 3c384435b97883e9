#include "platform/self.h"

#include "platform/file_status.h"
#include "platform/read_file.h"
#include "platform/system_text.h"

#include <unistd.h>

namespace tavro::platform {

namespace {

// A word as it would stand on a Windows command line: a word with a blank
// is put in double quotes, a switch ("/name:value", "-name=value") only from
// its value on, so that switch lookups find the name; a word that carries
// quotes of its own stays as it is.
std::string quoted(const std::string &word)
{
    if (!word.empty() && word.find_first_of(" \t") == std::string::npos)
        return word;
    if (word.find('"') != std::string::npos)
        return word;
    std::size_t blank = word.find_first_of(" \t");
    std::size_t mark = word.find_first_of(":=");
    if (!word.empty() && (word[0] == '/' || word[0] == '-') && mark < blank)
        return word.substr(0, mark + 1) + '"' + word.substr(mark + 1) + '"';
    return '"' + word + '"';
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
            return fromSystem(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string installedDataFolder(std::string_view program)
{
    if (program.empty() || program == "." || program == ".." || program.find('/') != std::string_view::npos)
        return {};
    // /proc/self/exe is the resolved path, so its folder's parent is what
    // "bin/.." names.
    const std::string executable = executablePath();
    const std::size_t name = executable.rfind('/');
    if (name == std::string::npos || name == 0)
        return {};
    const std::size_t bin = executable.rfind('/', name - 1);
    if (bin == std::string::npos)
        return {};
    std::string folder = executable.substr(0, bin + 1) + "share/tavro/" + std::string(program) + '/';
    return fileStatus(folder).isFolder() ? folder : std::string();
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
        line += quoted(fromSystem(word));
        if (end == std::string::npos)
            return line;
        start = end + 1;
    }
}

uint32_t processId()
{
    return static_cast<uint32_t>(::getpid());
}

uint32_t threadId()
{
    return static_cast<uint32_t>(::gettid());
}

}  // namespace tavro::platform
