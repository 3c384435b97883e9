/*
 * Reads machine facts from sysfs and procfs files under the roots in SystemRoots. All file reads
 * go through leadingText, which takes at most a fixed number of bytes from a file's start without
 * needing its size. A missing file reads as empty text, so callers test for empty values.
 * firstLineOf turns such text into one trimmed line, and the firmware, product and power facts are
 * built from those lines.
 */
#include "report/machine_files.h"

#include "tool/files.h"
#include "tool/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

namespace harvo {

namespace {

constexpr std::size_t kSmallFile = 4096;

// At most `limit` bytes from the start of `file`. Files of sysfs and procfs
// report no true size, so the file is read until its end or the limit.
std::string leadingText(const std::string &file, std::size_t limit)
{
    std::ifstream source(tavro::platform::onSystem(file).c_str(), std::ios::binary);
    // The buffer is filled up to limit, then shrunk to gcount, the number of bytes actually read;
    // the max keeps the resize from taking a negative count.
    std::string text(limit, '\0');
    source.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(source.gcount(), 0)));
    return text;
}

std::optional<int> numberOf(const std::string &text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A text that does not start with a digit or '-' fails, and so does a value beyond int range.
    // Characters after the digits are ignored, so "42 x" gives 42.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string firstLineOf(const std::string &file)
{
    std::string text = leadingText(file, kSmallFile);
    // Only the text before the first CR or LF is kept. Control characters inside it become spaces
    // and trailing spaces are trimmed, so "ABC\t\n" becomes "ABC".
    text = text.substr(0, text.find_first_of("\r\n"));
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::vector<std::string> firmwareTexts(const SystemRoots &roots)
{
    std::vector<std::string> texts;
    for (const char *name : {"bios_vendor", "bios_version", "bios_date"})
        if (std::string text = firstLineOf(roots.sys + "/class/dmi/id/" + name); !text.empty())
            texts.push_back(std::move(text));
    return texts;
}

ProductInfo productInfo(const SystemRoots &roots)
{
    return {firstLineOf(roots.sys + "/class/dmi/id/sys_vendor"),
            firstLineOf(roots.sys + "/class/dmi/id/product_name")};
}

std::string keyValueOf(const std::string &file, const std::string &key)
{
    const std::string text = leadingText(file, 1u << 16);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // A line matches only when the key is followed directly by '=': "NAMES=x" does not match
        // key NAME. The first matching line ends the search.
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=')
            continue;
        std::string value = line.substr(key.size() + 1);
        // Matching single or double quotes around the value are stripped, so NAME="Some OS" gives
        // Some OS; a lone quote mark stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

std::vector<std::string> processorNames(const SystemRoots &roots)
{
    const std::string text = leadingText(roots.proc + "/cpuinfo", 1u << 20);
    std::vector<std::string> names;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        // Each "model name" line in cpuinfo adds one entry, holding the text after its first
        // colon.
        if (line.rfind("model name", 0) == 0)
            if (std::size_t colon = line.find(':'); colon != std::string::npos)
                names.push_back(line.substr(colon + 1));
        start = end + 1;
    }
    return names;
}

std::optional<std::vector<std::string>> parallelPorts(const SystemRoots &roots)
{
    const auto entries = tavro::platform::folderEntries(roots.proc + "/sys/dev/parport/");
    // A missing parport folder gives nothing, while a readable folder without ports gives an empty
    // list.
    if (!entries)
        return std::nullopt;
    std::vector<std::string> ports;
    for (const auto &entry : *entries)
        if (entry.folder && entry.name != "default")
            ports.push_back(entry.name);
    return ports;
}

PowerFacts powerFacts(const SystemRoots &roots)
{
    PowerFacts facts;
    const std::string folder = roots.sys + "/class/power_supply/";
    const auto entries = tavro::platform::folderEntries(folder);
    if (!entries)
        return facts;
    // known is set as soon as the power_supply folder can be read, even when it holds no supply.
    facts.known = true;
    for (const auto &entry : *entries) {
        const std::string supply = folder + entry.name + "/";
        const std::string type = firstLineOf(supply + "type");
        if (type == "Mains") {
            facts.mainsOnline = facts.mainsOnline || firstLineOf(supply + "online") == "1";
            continue;
        }
        // Only the first present battery is described. A battery without a "present" file counts
        // as present, since only "0" skips it.
        if (type != "Battery" || facts.hasBattery || firstLineOf(supply + "present") == "0")
            continue;
        facts.hasBattery = true;
        facts.charging = firstLineOf(supply + "status") == "Charging";
        const std::string level = lowered(firstLineOf(supply + "capacity_level"));
        if (level == "high" || level == "low" || level == "critical")
            facts.level = level;
        if (auto percent = numberOf(firstLineOf(supply + "capacity")); percent && *percent >= 0 && *percent <= 100)
            facts.percent = percent;
        // Seconds become whole minutes: 5430 seconds gives 90. Zero or negative values leave
        // minutesLeft unset.
        if (auto seconds = numberOf(firstLineOf(supply + "time_to_empty_now")); seconds && *seconds > 0)
            facts.minutesLeft = *seconds / 60;
    }
    return facts;
}

}  // namespace harvo
