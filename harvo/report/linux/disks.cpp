/*
 * Writes the [Disks] section from sysfs. Each block device whose name does not start with "loop"
 * or "ram" gets one item, in name order, with its size, removable flag, rotation and model.
 */
#include "report/linux/disks.h"

#include "output/layout.h"
#include "report/linux/section.h"

#include <cstdlib>

namespace harvo::linux_facts {

void writeDisks(std::string &out, const SystemRoots &roots)
{
    heading(out, "Disks");
    const std::string folder = roots.sys + "/block/";
    if (!folderExists(folder)) {
        note(out, "no block devices in /sys/block");
        out += kCrLf;
        return;
    }
    std::vector<std::string> disks;
    for (const std::string &name : entryNames(folder))
        if (name.rfind("loop", 0) != 0 && name.rfind("ram", 0) != 0)
            disks.push_back(name);
    for (std::size_t i = 0; i < disks.size() && i < kMaxEntries; ++i) {
        const std::string device = folder + disks[i] + "/";
        // The size counts 512-byte sectors, whatever the device's own.
        const unsigned long long sectors = std::strtoull(firstLineOf(device + "size").c_str(), nullptr, 10);
        // For example, 1953525168 sectors times 512 bytes is 1000204886016 bytes, shown as "1000.2
        // GB".
        std::string facts = format("%.1f GB", static_cast<double>(sectors) * 512.0 / 1e9);
        facts += firstLineOf(device + "removable") == "1" ? ", removable" : ", fixed";
        facts += firstLineOf(device + "queue/rotational") == "1" ? ", rotating" : ", solid state";
        if (const std::string model = firstLineOf(device + "device/model"); !model.empty())
            facts += ", " + model;
        item(out, disks[i], facts);
    }
    if (disks.empty())
        note(out, "none");
    // The cut note counts all kept devices, so devices past the first kMaxEntries are reported
    // only as a number.
    cutNote(out, disks.size());
    out += kCrLf;
}

}  // namespace harvo::linux_facts
