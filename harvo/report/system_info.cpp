/*
 * Assembles the system-information export as one string: systemInformation appends each section in
 * a fixed order to `out`. The local writers add the summary, the mount table and the suite
 * services, and the linux_facts functions supply the other sections. File paths are built from the
 * SystemRoots members, except that statvfs runs on each mount point exactly as the mount table
 * names it. A value that cannot be read becomes an empty item or "?".
 */
#include "report/system_info.h"

#include "output/layout.h"
#include "tool/system.h"
#include "tool/files.h"
#include "tool/text.h"

#include "report/linux/disks.h"
#include "report/linux/graphics.h"
#include "report/linux/journal.h"
#include "report/linux/libraries.h"
#include "report/linux/network.h"
#include "report/linux/pci_devices.h"
#include "report/linux/section.h"
#include "report/linux/usb_devices.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace harvo {

namespace {

using linux_facts::heading;
using linux_facts::item;
using linux_facts::joined;

std::string wholeFile(const std::string &file)
{
    // The whole file is read before it is cut to 1 MiB (1 << 20 bytes); a file that cannot be
    // opened gives an empty string.
    std::ifstream source(tavro::platform::onSystem(file).c_str(), std::ios::binary);
    std::ostringstream text;
    text << source.rdbuf();
    return text.str().substr(0, 1u << 20);
}

std::vector<std::string> linesIn(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream source(text);
    for (std::string line; std::getline(source, line);)
        lines.push_back(line);
    return lines;
}

// The number of kB after `key` in meminfo, as "N MB".
std::string memoryOf(const std::vector<std::string> &meminfo, const std::string &key)
{
    for (const std::string &line : meminfo) {
        // The line must start with the key followed by ':', so "MemTotal" never matches a longer
        // key that merely begins with it.
        if (line.rfind(key + ":", 0) != 0)
            continue;
        // atoll skips the blanks and stops at " kB": "MemTotal:       16318464 kB" gives 16318464
        // / 1024 = "15936 MB".
        const long long kb = std::atoll(line.c_str() + key.size() + 1);
        // A zero or unparsable number gives an empty value rather than "0 MB".
        return kb > 0 ? format("%lld MB", kb / 1024) : std::string();
    }
    return {};
}

void writeSummary(std::string &out, const SystemRoots &roots)
{
    heading(out, "System Summary");
    item(out, "Item", "Value");
    item(out, "OS Name", tavro::platform::toSystem(C00_GetWindowsName()));
    const std::string kernel = roots.proc + "/sys/kernel/";
    item(out, "Kernel", joined({firstLineOf(kernel + "ostype"), firstLineOf(kernel + "osrelease")}, " "));
    item(out, "Kernel Build", firstLineOf(kernel + "version"));
    std::string distribution = keyValueOf(roots.etc + "/os-release", "PRETTY_NAME");
    if (distribution.empty())
        distribution = keyValueOf(roots.usr + "/lib/os-release", "PRETTY_NAME");
    item(out, "Distribution", distribution);
    item(out, "System Name", tavro::platform::toSystem(tavro::platform::computerName()));
    const ProductInfo product = productInfo(roots);
    item(out, "System Manufacturer", product.vendor);
    item(out, "System Model", product.product);
    item(out, "BIOS", joined(firmwareTexts(roots), ", "));
    std::vector<std::string> processors = processorNames(roots);
    for (std::string &name : processors)
        name = name.substr(std::min(name.find_first_not_of(' '), name.size()));
    if (!processors.empty())
        item(out, "Processors", format("%d x ", static_cast<int>(processors.size())) + processors.front());
    const std::vector<std::string> meminfo = linesIn(wholeFile(roots.proc + "/meminfo"));
    item(out, "Total Physical Memory", memoryOf(meminfo, "MemTotal"));
    item(out, "Available Physical Memory", memoryOf(meminfo, "MemAvailable"));
    item(out, "Total Swap Space", memoryOf(meminfo, "SwapTotal"));
    out += kCrLf;
}

// A field of the mount table with its octal escapes ("\040") decoded.
std::string mountField(const std::string &field)
{
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 4 <= field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            // Three octal digits form one byte: "\040" gives (0 << 6) | (4 << 3) | 0 = 32, a
            // blank.
            text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            // Together with the loop's ++i this skips all four characters of the escape.
            i += 3;
            continue;
        }
        text += field[i];
    }
    return text;
}

struct Mount {
    std::string device, point, type;
};

// The table's mounts, one per mount point. A point mounted more than once
// (a file system mounted again over it, as containers and session managers
// do with /dev/shm) shows only its last mount, the one on top: the others
// cannot be reached there, and the sizes read at the point are the top's.
// The point keeps its first place in the table.
std::vector<Mount> mountsIn(const std::string &table)
{
    std::vector<Mount> mounts;
    std::unordered_map<std::string, std::size_t> places;  // point -> index in mounts
    for (const std::string &line : linesIn(table)) {
        std::istringstream fields(line);
        Mount mount;
        // Lines with fewer than three fields are skipped; only the device and the point are
        // decoded, not the type.
        if (!(fields >> mount.device >> mount.point >> mount.type))
            continue;
        mount.device = mountField(mount.device);
        mount.point = mountField(mount.point);
        // emplace keeps the index of the first mount at this point, and a later mount overwrites
        // the entry at that index, so the place comes from the first mount and the content from
        // the last.
        const auto [place, first] = places.emplace(mount.point, mounts.size());
        if (first)
            mounts.push_back(std::move(mount));
        else
            mounts[place->second] = std::move(mount);
    }
    return mounts;
}

void writeMounts(std::string &out, const SystemRoots &roots)
{
    heading(out, "Mounted File Systems");
    out += padded("Mount point", 31) + " " + padded("Type", 10) + " " + padded("Size MB", 10) + " " +
           padded("Free MB", 10) + " Device" + kCrLf;
    for (const Mount &mount : mountsIn(wholeFile(roots.proc + "/self/mounts"))) {
        struct statvfs volume {};
        std::string size = "?", free = "?";
        // When statvfs fails, the line is still written with "?" sizes; only a successful call
        // reporting zero blocks drops the mount.
        if (::statvfs(mount.point.c_str(), &volume) == 0) {
            if (volume.f_blocks == 0)
                continue;
            // f_frsize is the unit of f_blocks, with f_bsize as a fallback when it is zero. For
            // example, 262144 blocks of 4096 bytes give 262144 * 4096 / 1048576 = 1024 MB. Free
            // space uses f_bavail, the blocks open to unprivileged users.
            const unsigned long long unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
            size = format("%llu", static_cast<unsigned long long>(volume.f_blocks) * unit / 1048576ull);
            free = format("%llu", static_cast<unsigned long long>(volume.f_bavail) * unit / 1048576ull);
        }
        out += padded(oneLine(mount.point), 31) + " " + padded(oneLine(mount.type), 10) + " " + padded(size, 10) +
               " " + padded(free, 10) + " " + oneLine(mount.device) + kCrLf;
    }
    out += kCrLf;
}

std::string linkTarget(const std::string &link)
{
    char target[4096];
    // readlink does not add a terminating NUL, so the returned length bounds the string; a failure
    // (-1) or zero length gives an empty target.
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

bool beginsWithTavro(const std::string &name)
{
    // A name shorter than five characters keeps its whole length here and so never equals "tavro".
    std::string start = name.substr(0, 5);
    std::transform(start.begin(), start.end(), start.begin(), [](unsigned char c) { return std::tolower(c); });
    return start == "tavro";
}

void writeServices(std::string &out, const SystemRoots &roots, const std::string &suiteFolder)
{
    heading(out, "Suite Services");
    std::size_t count = 0;
    // The suite folder is converted to the system's encoding to compare it with program paths; an
    // empty folder matches no process.
    const std::string suitePrefix = tavro::platform::toSystem(suiteFolder);
    for (const std::string &name : linux_facts::entryNames(roots.proc)) {
        // Only all-digit entries under procfs are process ids.
        if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        const std::string program = linkTarget(roots.proc + "/" + name + "/exe");
        // An unreadable exe link gives an empty target, which never starts with a non-empty
        // prefix, so that process is skipped.
        if (suitePrefix.empty() || program.rfind(suitePrefix, 0) != 0)
            continue;
        // count keeps rising past the limit, so cutNote learns how many matched in all. Processes
        // and units share one limit of kMaxEntries written lines.
        if (count++ >= linux_facts::kMaxEntries)
            continue;
        const char *version = C00_FileVersionStr(tavro::platform::fromSystem(program).c_str(), 1, nullptr, nullptr, nullptr);
        out += "process " + padded(name, 8) + " " + oneLine(program) + "  version " +
               (version && *version ? version : "?") + kCrLf;
    }
    // Both unit folders are listed, so a unit present in each appears twice.
    for (const std::string &folder : {roots.etc + "/systemd/system", roots.usr + "/lib/systemd/system"}) {
        for (const std::string &name : linux_facts::entryNames(folder)) {
            if (!beginsWithTavro(name))
                continue;
            if (count++ >= linux_facts::kMaxEntries)
                continue;
            out += "unit    " + oneLine(tavro::platform::toSystem(folder + "/" + name)) + kCrLf;
        }
    }
    if (count == 0)
        linux_facts::note(out, "none");
    linux_facts::cutNote(out, count);
    out += kCrLf;
}

}  // namespace

std::string systemInformation(const SystemRoots &roots, const std::string &suiteFolder)
{
    std::string out;
    writeSummary(out, roots);
    linux_facts::writePciDevices(out, roots);
    linux_facts::writeUsbDevices(out, roots);
    linux_facts::writeGraphics(out, roots);
    linux_facts::writeNetwork(out, roots);
    linux_facts::writeDisks(out, roots);
    writeMounts(out, roots);
    linux_facts::writeLibraries(out, roots);
    writeServices(out, roots, suiteFolder);
    // writeJournal takes no roots, so this section is not redirected to another tree.
    linux_facts::writeJournal(out);
    return out;
}

}  // namespace harvo
