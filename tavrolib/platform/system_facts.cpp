/*
 * Gathers facts about the distribution, kernel, processors and memory. Small helpers split text
 * into lines, trim blanks, undo shell quoting and read numbers. Each public reader reads its file
 * whole and hands the text to a pure parser, so empty text yields the defaults. Kernel facts come
 * from uname instead.
 */
#include "platform/system_facts.h"

#include "platform/read_file.h"
#include "platform/system_text.h"

#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// Lines of `text` as views, without their line ends.
template <class F>
void forEachLine(std::string_view text, F &&f)
{
    while (!text.empty()) {
        // A last line without a newline is still passed on, and a text ending in '\n' yields no
        // empty final line.
        std::size_t end = text.find('\n');
        f(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

std::string_view trimmed(std::string_view s)
{
    std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    // Example: "  x y \r" gives "x y".
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A shell word: quotes removed, backslash escapes resolved.
std::string unquoted(std::string_view value)
{
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // Inside single quotes a backslash is kept as written; elsewhere it takes the next
        // character literally, so "a\"b" gives a"b. A lone backslash at the end is kept.
        if (quote != '\'' && c == '\\' && i + 1 < value.size())
            out += value[++i];
        else if (quote == 0 && (c == '"' || c == '\''))
            quote = c;
        else if (c == quote)
            quote = 0;
        else
            out += c;
    }
    return out;
}

int32_t number(std::string_view s)
{
    // strtol stops at the first character that is not a digit and gives 0 when there is no number,
    // so " 6" gives 6 and an empty value gives 0.
    return static_cast<int32_t>(std::strtol(std::string(trimmed(s)).c_str(), nullptr, 10));
}

}  // namespace

std::string osReleaseValue(std::string_view text, std::string_view key)
{
    std::string value;
    forEachLine(text, [&](std::string_view line) {
        line = trimmed(line);
        std::size_t eq = line.find('=');
        // Lines are trimmed, but the key must end exactly at '='. When a key is set twice, the
        // later line wins.
        if (eq != std::string_view::npos && line.substr(0, eq) == key)
            value = unquoted(line.substr(eq + 1));
    });
    return value;
}

std::string osReleaseText()
{
    std::string text = readWholeFile("/etc/os-release");
    // The fallback file is read only when /etc/os-release gives no text.
    return fromSystem(text.empty() ? readWholeFile("/usr/lib/os-release") : text);
}

KernelFacts kernelFacts()
{
    KernelFacts facts;
    struct utsname names {};
    if (::uname(&names) != 0)
        return facts;
    facts.name = names.sysname;
    facts.release = names.release;
    facts.machine = names.machine;
    const char *p = names.release;
    // Reads up to three leading numbers separated by dots: "6.1.0-18-amd64" gives 6, 1, 0, because
    // the '-' after the 0 stops the loop. "5.15" gives 5 and 15, and patch stays 0.
    int32_t *parts[] = {&facts.major, &facts.minor, &facts.patch};
    for (int32_t *part : parts) {
        char *end = nullptr;
        *part = static_cast<int32_t>(std::strtol(p, &end, 10));
        if (end == p || *end != '.')
            break;
        p = end + 1;
    }
    std::string_view machine = facts.machine;
    // Any machine name containing "64" counts as 64-bit, and s390x does too; every other name
    // keeps 32.
    facts.bits = machine.find("64") != std::string_view::npos || machine == "s390x" ? 64 : 32;
    return facts;
}

ProcessorFacts parseCpuInfo(std::string_view text)
{
    ProcessorFacts facts;
    bool first = true;
    forEachLine(text, [&](std::string_view line) {
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        std::string_view key = trimmed(line.substr(0, colon));
        std::string_view value = line.substr(colon + 1);
        if (key == "processor") {
            ++facts.count;
            // first is true only for the entries of the first processor block. It also starts out
            // true, so keys that come before any processor line count as well.
            first = facts.count == 1;
        } else if (first && key == "cpu family") {
            facts.family = number(value);
        } else if (first && key == "model") {
            facts.model = number(value);
        } else if (first && key == "stepping") {
            facts.stepping = number(value);
        }
    });
    return facts;
}

ProcessorFacts processorFacts()
{
    ProcessorFacts facts = parseCpuInfo(readWholeFile("/proc/cpuinfo"));
    long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // The online count from sysconf replaces the number of processor entries whenever it is known.
    if (online > 0)
        facts.count = static_cast<int32_t>(online);
    return facts;
}

MemoryFacts parseMemInfo(std::string_view text)
{
    MemoryFacts facts;
    forEachLine(text, [&](std::string_view line) {
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        std::string_view key = line.substr(0, colon);
        // strtoull skips leading blanks and stops at " kB", so "MemTotal:   16384 kB" gives 16384.
        // The key is not trimmed.
        uint64_t value = std::strtoull(std::string(line.substr(colon + 1)).c_str(), nullptr, 10);
        if (key == "MemTotal")
            facts.totalKb = value;
        else if (key == "MemAvailable")
            facts.availableKb = value;
    });
    return facts;
}

MemoryFacts memoryFacts()
{
    return parseMemInfo(readWholeFile("/proc/meminfo"));
}

}  // namespace tavro::platform
