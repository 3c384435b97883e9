#include "report/ports.h"

#include "output/layout.h"
#include "tool/system.h"

#include "tavrolib/c00_system.h"

#include <algorithm>

namespace harvo {

namespace {

void writeSortedLines(ReportWriter &writer, std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    for (const std::string &line : lines)
        writer.text("   " + line + kCrLf);
}

}  // namespace

bool portInUse(const std::string &device)
{
    return !tavro::platform::serialPortOpens(device);
}

std::vector<SerialEntry> collectSerialPorts(const SystemRoots &roots)
{
    std::vector<SerialEntry> ports;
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
        std::string line = fitted(oneLine(port.port), 8) + fitted(oneLine(port.device), 28) + " ";
        if (port.inUse)
            line += "currently used";
        lines.push_back(line);
    }
    writeSortedLines(writer, lines);
}

std::string parallelPortList()
{
    char list[4096] = {};
    C00_GetDevices2("parallel ports", list, sizeof list - 1, 1, nullptr, nullptr, 0, 0);
    return list;
}

void writeParallelPorts(ReportWriter &writer, const std::string &list)
{
    writer.bold(" LPT-ports: ");
    writer.text(kCrLf);
    const std::string text = list.size() < 5 ? std::string("   ???") : list;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        if (std::size_t slash = line.find_last_of("\\/"); slash != std::string::npos)
            line = line.substr(slash + 1);
        if (!line.empty())
            lines.push_back(oneLine(line));
        start = end + 2;
    }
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
