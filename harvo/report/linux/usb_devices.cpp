/*
 * Writes the [USB Devices] section as a table. Only entries with an idVendor file are devices; the
 * other entries only supply drivers to the device whose name they extend. Rows are built first and
 * capped afterwards, so the cut note counts devices, not folder entries.
 */
#include "report/linux/usb_devices.h"

#include "output/layout.h"
#include "report/linux/section.h"

#include <set>

namespace harvo::linux_facts {

void writeUsbDevices(std::string &out, const SystemRoots &roots)
{
    heading(out, "USB Devices");
    const std::string folder = roots.sys + "/bus/usb/devices/";
    if (!folderExists(folder)) {
        note(out, "no USB bus in /sys");
        out += kCrLf;
        return;
    }
    line(out, padded("Device", 12) + padded("ID", 12) + padded("Driver", 16) + "Manufacturer / Product");
    const std::vector<std::string> entries = entryNames(folder);
    std::vector<std::string> lines;
    for (const std::string &name : entries) {
        const std::string device = folder + name + "/";
        const std::string vendor = firstLineOf(device + "idVendor");
        if (vendor.empty())
            continue;
        // The interfaces "1-1:1.0" of the device "1-1" carry the drivers.
        std::set<std::string> drivers;
        for (const std::string &other : entries)
            if (other.rfind(name + ":", 0) == 0)
                if (const std::string driver = linkName(folder + other + "/driver"); !driver.empty())
                    drivers.insert(driver);
        const std::string driverText = joined({drivers.begin(), drivers.end()}, ",");
        const std::string id = vendor + ":" + firstLineOf(device + "idProduct");
        lines.push_back(padded(name, 11) + " " + padded(id, 11) + " " + padded(driverText.empty() ? "-" : driverText, 15) +
                        " " + joined({firstLineOf(device + "manufacturer"), firstLineOf(device + "product")}, " / "));
    }
    for (std::size_t i = 0; i < lines.size() && i < kMaxEntries; ++i)
        line(out, lines[i]);
    if (lines.empty())
        note(out, "none");
    cutNote(out, lines.size());
    out += kCrLf;
}

}  // namespace harvo::linux_facts
