/*
 * Lists the serial ports that sysfs describes and checks whether a port opens. serialPorts reads
 * each entry of the tty class folder and follows its device link, skipping a tty with no device or
 * with type 0. It takes the driver's folder name from the device's driver link. findUsbIdentity
 * then walks up from the device folder to the first folder with a vendor id. The walk compares
 * resolved paths with the resolved sysfs root, so it never leaves the tree.
 */
#include "platform/serial_ports.h"

#include "platform/system_text.h"

#include "platform/file_status.h"
#include "platform/folder_entries.h"
#include "platform/read_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tavro::platform {

namespace {

// The first line of a sysfs attribute.
std::string attribute(const std::string &path)
{
    std::string value = readWholeFile(path);
    return value.substr(0, value.find('\n'));
}

// Fills the USB identity from the nearest folder above the port's device
// that carries a vendor id, without leaving the sysfs tree.
void findUsbIdentity(SerialPort &port, std::string folder, const std::string &root)
{
    // The prefix test ends the walk at the root; each step cuts the last path element, so a device
    // with no vendor id above it leaves the USB fields empty.
    while (folder.size() > root.size() && folder.starts_with(root)) {
        if (fileStatus(folder + "/idVendor").isFile()) {
            port.usbVendor = attribute(folder + "/idVendor");
            port.usbProduct = attribute(folder + "/idProduct");
            port.usbSerial = fromSystem(attribute(folder + "/serial"));
            return;
        }
        folder = folder.substr(0, folder.rfind('/'));
    }
}

}  // namespace

std::string sysfsRoot()
{
    std::string root = environmentValue("TAVRO_SYSFS").value_or("");
    return root.empty() ? "/sys" : root;
}

std::vector<SerialPort> serialPorts(const std::string &sysRoot)
{
    std::vector<SerialPort> ports;
    // Resolved because the device paths found later are resolved too, and the USB walk compares
    // them with this root by prefix.
    std::string root = realPath(sysRoot);
    std::string classFolder = sysRoot + "/class/tty/";
    auto entries = folderEntries(classFolder);
    if (root.empty() || !entries)
        return ports;
    for (const FolderEntry &entry : *entries) {
        std::string tty = classFolder + entry.name;
        std::string device = realPath(tty + "/device");
        if (device.empty())
            continue;
        std::string type = attribute(tty + "/type");
        // A tty without a type attribute is kept; atoi reads a non-numeric type as 0, so such a
        // tty is skipped like a legacy port.
        if (!type.empty() && std::atoi(type.c_str()) == 0)
            continue;
        SerialPort port;
        port.name = entry.name;
        port.device = "/dev/" + entry.name;
        std::string driver = realPath(device + "/driver");
        port.driver = driver.empty() ? std::string() : baseName(driver);
        findUsbIdentity(port, device, root);
        ports.push_back(std::move(port));
    }
    return ports;
}

bool serialPortOpens(const std::string &device)
{
    int fd = ::open(onSystem(device), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A device node that opens but is no terminal also answers false.
    bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

}  // namespace tavro::platform
