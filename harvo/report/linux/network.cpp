/*
 * Writes the [Network Interfaces] section. Each interface folder in sysfs, in name order and up to
 * the cap, gets one line with link state, hardware address, speed and driver, and its addresses
 * are indented below it. The address list is fetched once and matched to interfaces by name.
 */
#include "report/linux/network.h"

#include "output/layout.h"
#include "report/linux/section.h"
#include "tool/system.h"
#include "tool/text.h"

namespace harvo::linux_facts {

void writeNetwork(std::string &out, const SystemRoots &roots)
{
    heading(out, "Network Interfaces");
    const std::string folder = roots.sys + "/class/net/";
    if (!folderExists(folder)) {
        note(out, "no network interfaces in /sys/class/net");
        out += kCrLf;
        return;
    }
    const std::vector<std::string> interfaces = entryNames(folder);
    const auto addresses = tavro::platform::interfaceAddresses();
    for (std::size_t i = 0; i < interfaces.size() && i < kMaxEntries; ++i) {
        const std::string &name = interfaces[i];
        const std::string device = folder + name + "/";
        std::string facts = "link " + firstLineOf(device + "operstate");
        if (const std::string mac = firstLineOf(device + "address"); !mac.empty())
            facts += ", " + mac;
        // Virtual interfaces have no speed; a link without carrier reads -1.
        if (const std::string speed = firstLineOf(device + "speed"); !speed.empty() && speed[0] != '-')
            facts += ", " + speed + " Mb/s";
        // An interface without a device driver link, such as loopback, gets no driver part.
        if (const std::string driver = linkName(device + "device/driver"); !driver.empty())
            facts += ", driver " + driver;
        item(out, name, facts);
        for (const auto &address : addresses)
            if (tavro::platform::toSystem(address.interface) == name)
                item(out, std::string("  ") + (address.v6 ? "inet6" : "inet"), address.address);
    }
    if (interfaces.empty())
        note(out, "none");
    cutNote(out, interfaces.size());
    out += kCrLf;
}

}  // namespace harvo::linux_facts
