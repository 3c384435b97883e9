// The computer block of the report: product, names, system, firmware,
// processors, speed, power, memory and screen, with labels whose values
// start at character 17.
#pragma once

#include "output/writer.h"
#include "report/machine_files.h"

#include <optional>
#include <string>
#include <vector>

namespace harvo {

struct ScreenFacts {
    int width = 0, height = 0, depth = 0;
};

struct ComputerFacts {
    ProductInfo product;
    std::string computerName;
    std::string userName;
    std::string systemName;
    std::string systemFolder;
    std::optional<std::string> systemInstalled;  // "YYYY/MM/DD HH:MM"
    std::vector<std::string> firmware;
    std::vector<std::string> processorNames;
    int processors = 0;
    int processorType = 0, architecture = 0, level = 0, revision = 0;
    int speedIndex = 0;
    PowerFacts power;
    int memoryKb = 0, freeMemoryKb = 0;
    std::optional<ScreenFacts> screen;  // absent without a screen
};

// The facts of this computer (the library's, the system's files under
// `roots`); `screen` comes from the window system when there is one.
ComputerFacts collectComputerFacts(const SystemRoots &roots, std::optional<ScreenFacts> screen);

// The power text: "AC-line " (with the battery's charge when there is
// one), or "battery " with its level, charging, the charge and the time
// left; "no battery" when neither is online, and a plain note when the
// system lists no power supplies at all.
std::string powerText(const PowerFacts &power);

void writeComputerBlock(ReportWriter &writer, const ComputerFacts &facts);

}  // namespace harvo
