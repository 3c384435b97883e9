// The port and printer sections: serial ports (sysfs, through the
// library's serial-port facts), parallel ports (the kernel's parport
// driver) and the system's printers.
#pragma once

#include "output/writer.h"
#include "report/machine_files.h"

#include <optional>
#include <string>
#include <vector>

namespace harvo {

struct SerialEntry {
    std::string port;    // "ttyS0"
    std::string device;  // the driver behind it, "serial8250"
    bool inUse = false;
};

// The serial ports under roots.sys; a port is in use when its device does
// not open.
std::vector<SerialEntry> collectSerialPorts(const SystemRoots &roots);

// Whether the serial port `device` ("/dev/ttyS0") cannot be opened.
bool portInUse(const std::string &device);

void writeSerialPorts(ReportWriter &writer, const std::vector<SerialEntry> &ports);

// The parallel ports, sorted, one a line; "- none -" when the driver lists
// none, and a note that no parallel port driver is loaded when `ports` is
// absent.
void writeParallelPorts(ReportWriter &writer, const std::optional<std::vector<std::string>> &ports);

struct PrinterList {
    std::vector<std::string> names;
    std::string defaultName;
};

void writePrinters(ReportWriter &writer, PrinterList printers);

}  // namespace harvo
