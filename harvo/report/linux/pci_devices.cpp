/*
 * Writes the [PCI Devices] section as a table. Each device folder in sysfs, in address order and
 * up to the cap, gets one row with its vendor:device id, class, driver and the names from udev's
 * database entry.
 */
#include "report/linux/pci_devices.h"

#include "output/layout.h"
#include "report/linux/section.h"

namespace harvo::linux_facts {

namespace {

// "0x8086" as "8086".
std::string hexId(const std::string &text)
{
    // Text without the prefix is returned unchanged.
    return text.rfind("0x", 0) == 0 ? text.substr(2) : text;
}

}  // namespace

void writePciDevices(std::string &out, const SystemRoots &roots)
{
    heading(out, "PCI Devices");
    const std::string folder = roots.sys + "/bus/pci/devices/";
    if (!folderExists(folder)) {
        note(out, "no PCI bus in /sys (a container, or a machine without PCI)");
        out += kCrLf;
        return;
    }
    const std::vector<std::string> devices = entryNames(folder);
    line(out, padded("Address", 13) + padded("ID", 10) + padded("Class", 7) + padded("Driver", 16) + "Vendor / Model");
    const std::string udev = roots.run + "/udev/data";
    for (std::size_t i = 0; i < devices.size() && i < kMaxEntries; ++i) {
        const std::string device = folder + devices[i] + "/";
        const std::string id = hexId(firstLineOf(device + "vendor")) + ":" + hexId(firstLineOf(device + "device"));
        // The class file holds a 24-bit class code, and its first four hex digits are the base
        // class and subclass: "0x030000" gives "0300".
        const std::string kind = hexId(firstLineOf(device + "class")).substr(0, 4);
        const std::string driver = linkName(device + "driver");
        std::string names = udevValue(udev, "+pci:" + devices[i], "ID_VENDOR_FROM_DATABASE");
        if (const std::string model = udevValue(udev, "+pci:" + devices[i], "ID_MODEL_FROM_DATABASE"); !model.empty())
            names += (names.empty() ? "" : " / ") + model;
        // Each field is padded one character short of the header's width and followed by a space,
        // so the rows line up with the header columns.
        line(out, padded(devices[i], 12) + " " + padded(id, 9) + " " + padded(kind.empty() ? "?" : kind, 6) + " " +
                      padded(driver.empty() ? "-" : driver, 15) + " " + names);
    }
    if (devices.empty())
        note(out, "none");
    cutNote(out, devices.size());
    out += kCrLf;
}

}  // namespace harvo::linux_facts
