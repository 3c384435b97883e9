// Module C00: the device map of serial ports, and USB serial adapters with
// the settings the installer keeps for them in the registry store.
#include "tavrolib/c00_system.h"
#include "tavrolib/c17_registry.h"

#include "core/text/ansi.h"
#include "core/text/out.h"
#include "platform/serial_ports.h"

#include <string>
#include <vector>

using namespace tavro;

namespace {

// Limits each piece of text put out and sizes the buffer used to read registry texts.
constexpr std::size_t kMaxItem = 300;
// Bit flags for `parts`: 2 asks for names, 1 for data, and 3 for both.
constexpr int32_t kNames = 2, kData = 1;
// Followed by the adapter's USB serial and "\0000" to form the adapter's key.
constexpr const char *kAdapterKeyPrefix = "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_6001+";

struct DeviceEntry {
    std::string name;
    std::string data;
};

// The device map `name`: "serialcomm" lists the serial ports.
std::vector<DeviceEntry> deviceMap(std::string_view name)
{
    std::vector<DeviceEntry> entries;
    // Only "serialcomm", in any letter case, yields entries; any other map name gives an empty
    // list.
    if (!text::equalNoCase(name, "serialcomm"))
        return entries;
    for (const platform::SerialPort &port : platform::serialPorts())
        entries.push_back({"\\Device\\" + port.name, port.device});
    return entries;
}

bool isAdapter(const platform::SerialPort &port)
{
    // Vendor and product are compared ignoring letter case, so "0403" and "6001" pick the
    // adapters.
    return text::equalNoCase(port.usbVendor, "0403") && text::equalNoCase(port.usbProduct, "6001");
}

std::string registryText(const std::string &key, const char *name)
{
    char value[kMaxItem + 1] = "";
    // A missing value leaves the empty text in `value`, so the result is "".
    C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, key.c_str(), name, value, sizeof value);
    return value;
}

void put(char *out, std::string_view value, int32_t max)
{
    if (out)
        text::copyOut(value, out, max, kMaxItem);
}

}  // namespace

int32_t C00_GetDevices2(const char *name, char *out, int32_t max, int32_t parts, const char *between,
                        const char *separator, int32_t first, int32_t count)
{
    std::vector<DeviceEntry> entries = deviceMap(text::view(name));
    std::string_view end = separator ? std::string_view(separator) : std::string_view("\r\n");
    std::string list;
    int32_t listed = 0;
    // A negative first starts at entry 0, and a first past the end lists nothing.
    for (std::size_t i = first < 0 ? 0 : static_cast<std::size_t>(first); i < entries.size(); ++i) {
        // A count of zero or less means no limit.
        if (count > 0 && listed == count)
            break;
        if (parts & kNames)
            list += entries[i].name;
        // `between` goes in only when both names and data are asked for.
        if ((parts & kNames) && (parts & kData))
            list += text::view(between);
        if (parts & kData)
            list += entries[i].data;
        // The separator follows every entry, the last one included; a null separator means CR LF.
        list += end;
        ++listed;
    }
    if (out)
        text::copyOut(list, out, max, list.size());
    // The number of entries listed is returned even when out is null.
    return listed;
}

int32_t C00_GetDevices(const char *name, char *out, int32_t max, int32_t parts, const char *between,
                       const char *separator)
{
    return C00_GetDevices2(name, out, max, parts, between, separator, 0, 0);
}

int32_t C00_GetComStatus(const char *port)
{
    std::string_view name = text::view(port);
    // Removes a "\\.\" prefix, so "\\.\ttyS0" becomes "ttyS0" and then "/dev/ttyS0".
    if (name.starts_with("\\\\.\\"))
        name.remove_prefix(4);
    if (name.empty())
        return 2;
    // A name without '/' is looked for under /dev/; 1 means the port opens, 2 means it does not or
    // no name was given.
    std::string device = name.find('/') == std::string_view::npos ? "/dev/" + std::string(name) : std::string(name);
    return platform::serialPortOpens(device) ? 1 : 2;
}

int32_t C00_GetComItems(int32_t kind, int32_t index, char *port, char *serial, char *application, char *userName,
                        char *key, int32_t max)
{
    std::vector<platform::SerialPort> ports = platform::serialPorts();
    // Kind 1 keeps only the adapters, kind 0 keeps all ports, and any other kind empties the list,
    // so it returns 0.
    if (kind == 1)
        std::erase_if(ports, [](const platform::SerialPort &p) { return !isAdapter(p); });
    else if (kind != 0)
        ports.clear();
    int32_t count = static_cast<int32_t>(ports.size());
    // An index out of range still returns the count, and every output gets the empty text.
    bool found = index >= 0 && index < count;
    const platform::SerialPort *item = found ? &ports[static_cast<std::size_t>(index)] : nullptr;
    // Only adapters under kind 1 have a key; for a serial "A1" it ends in "PID_6001+A1\0000".
    std::string adapterKey = item && kind == 1 ? kAdapterKeyPrefix + item->usbSerial + "\\0000" : std::string();
    put(port, item ? item->device : std::string(), max);
    put(serial, item && kind == 1 ? item->usbSerial : std::string(), max);
    put(application, adapterKey.empty() ? std::string() : registryText(adapterKey, "aa51Application"), max);
    put(userName, adapterKey.empty() ? std::string() : registryText(adapterKey, "aa51UserDefinedName"), max);
    put(key, adapterKey, max);
    return count;
}
