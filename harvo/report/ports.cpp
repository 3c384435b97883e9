/*
 * Builds the port and printer sections of the report. collectSerialPorts turns the library's
 * serial-port list into SerialEntry records, testing each device by opening it. The write
 * functions render serial ports, parallel ports and printers under a bold heading, one line each
 * indented by three blanks and ended with CR LF. Empty or absent input gets a placeholder line
 * instead of an empty section.
 */
#include "report/ports.h"

#include "output/layout.h"
#include "tool/system.h"


#include <algorithm>

namespace harvo {

namespace {

// Takes the lines by value so they can be sorted in place without touching the caller's list.
void writeSortedLines(ReportWriter &writer, std::vector<std::string> lines)
{
    // Plain byte-wise string order, so "ttyS10" comes before "ttyS2"; serial lines sort by their
    // padded port name, not in the library's order.
    std::sort(lines.begin(), lines.end());
    for (const std::string &line : lines)
        writer.text("   " + line + kCrLf);
}

}  // namespace

bool portInUse(const std::string &device)
{
    // Any failure to open the device counts as "in use", whatever the reason the open fails.
    return !tavro::platform::serialPortOpens(device);
}

std::vector<SerialEntry> collectSerialPorts(const SystemRoots &roots)
{
    std::vector<SerialEntry> ports;
    // The entry's port field gets the port's name and its device field the driver, while the open
    // test uses the device path.
    for (const auto &port : tavro::platform::serialPorts(roots.sys))
        ports.push_back({port.name, port.driver, portInUse(port.device)});
    return ports;
}

void writeSerialPorts(ReportWriter &writer, const std::vector<SerialEntry> &ports)
{
    writer.bold(" COM-ports: ");
    writer.text(kCrLf);
    if (ports.empty()) {
        writer.text(std::string("   ???") + kCrLf);
        return;
    }
    std::vector<std::string> lines;
    for (const SerialEntry &port : ports) {
        // Port name and driver get the widths 8 and 28 through fitted; oneLine keeps a stray line
        // break in either from splitting the entry.
        std::string line = fitted(oneLine(port.port), 8) + fitted(oneLine(port.device), 28) + " ";
        if (port.inUse)
            line += "currently used";
        lines.push_back(line);
    }
    writeSortedLines(writer, lines);
}

void writeParallelPorts(ReportWriter &writer, const std::optional<std::vector<std::string>> &ports)
{
    writer.bold(" LPT-ports: ");
    writer.text(kCrLf);
    // An absent list means the driver is not loaded, which differs from a loaded driver that lists
    // no port.
    if (!ports) {
        writer.text(std::string("   - no parallel port driver loaded -") + kCrLf);
        return;
    }
    if (ports->empty()) {
        writer.text(std::string("   - none -") + kCrLf);
        return;
    }
    std::vector<std::string> lines;
    for (const std::string &port : *ports)
        lines.push_back(fitted(oneLine(port), 12) + "/dev/" + oneLine(port));
    writeSortedLines(writer, lines);
}

void writePrinters(ReportWriter &writer, PrinterList printers)
{
    writer.bold(" Printers: ");
    writer.text(kCrLf);
    if (printers.names.empty()) {
        writer.text(std::string("   - none -") + kCrLf);
        return;
    }
    std::sort(printers.names.begin(), printers.names.end());
    for (const std::string &name : printers.names)
        writer.text((name == printers.defaultName ? " > " : "   ") + oneLine(name) + kCrLf);
}

}  // namespace harvo
