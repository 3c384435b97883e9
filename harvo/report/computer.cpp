/*
 * Gathers the computer's facts from the library, the platform helpers and the system files under
 * the given roots into one ComputerFacts, then writes them as labelled lines. collectComputerFacts
 * converts the vendor, product, firmware and processor texts from the system's encoding and keeps
 * the names and folders as read. writeComputerBlock pads each label so the values line up, and
 * leaves out lines whose facts are empty or absent.
 */
#include "report/computer.h"

#include "output/layout.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c11_shell.h"

namespace harvo {

namespace {

constexpr std::size_t kMaxFirmwareText = 260;

// A processor name with trailing blanks removed and inner runs squeezed.
std::string squeezed(const std::string &name)
{
    // The appended zero hands the library a terminated buffer it can change in place; resizing to
    // the C-string length then keeps only the text before the first zero.
    std::string text = name;
    text.push_back('\0');
    C00_BezJalovychMezer(text.data(), 1);
    text.resize(std::char_traits<char>::length(text.c_str()));
    // Leading blanks go too; a name of blanks only becomes empty, and the writer skips it.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::optional<std::string> creationOf(const std::string &folder)
{
    const int32_t date = C00_GetFileParameters(folder.c_str(), 13, nullptr, nullptr);
    const int32_t time = C00_GetFileParameters(folder.c_str(), 14, nullptr, nullptr);
    // A date of zero or below, or a negative time, means no creation stamp, and the block then
    // leaves out the OS installed line.
    if (date <= 0 || time < 0)
        return std::nullopt;
    return dateMinutes(date, time);
}

void labelled(ReportWriter &writer, const std::string &label, const std::string &value)
{
    writer.bold(label);
    writer.text(value + kCrLf);
}

}  // namespace

ComputerFacts collectComputerFacts(const SystemRoots &roots, std::optional<ScreenFacts> screen)
{
    ComputerFacts facts;
    const std::string systemRoot = C11_GetSpecialFolders(0);
    C00_GetPcInfo(-1, systemRoot.c_str());
    // The machine's own texts are UTF-8; this part of the report is in the
    // library's code page.
    facts.product = productInfo(roots);
    facts.product.vendor = tavro::platform::fromSystem(facts.product.vendor);
    facts.product.product = tavro::platform::fromSystem(facts.product.product);
    facts.computerName = tavro::platform::computerName().substr(0, 105);
    facts.userName = tavro::platform::loginName();
    facts.systemName = C00_GetWindowsName();
    facts.systemFolder = C11_GetSpecialFolders(1);
    facts.systemInstalled = creationOf(facts.systemFolder);
    facts.firmware = firmwareTexts(roots);
    facts.processorNames = processorNames(roots);
    for (std::vector<std::string> *texts : {&facts.firmware, &facts.processorNames})
        for (std::string &text : *texts)
            text = tavro::platform::fromSystem(text);
    facts.processors = C00_GetPcInfo(10, nullptr);
    facts.processorType = C00_GetPcInfo(12, nullptr);
    facts.architecture = C00_GetPcInfo(11, nullptr);
    facts.level = C00_GetPcInfo(13, nullptr);
    facts.revision = C00_GetPcInfo(14, nullptr);
    facts.speedIndex = C00_GetPcInfo(50, nullptr);
    facts.power = powerFacts(roots);
    facts.memoryKb = C00_GetPcInfo(70, nullptr);
    facts.freeMemoryKb = C00_GetPcInfo(71, nullptr);
    facts.screen = screen;
    return facts;
}

std::string powerText(const PowerFacts &power)
{
    if (!power.known)
        return "not reported by the system (no /sys/class/power_supply)";
    if (power.mainsOnline)
        return power.hasBattery && power.percent ? format("AC-line (battery %d %%)", *power.percent) : "AC-line ";
    if (!power.hasBattery)
        return "no battery";
    std::string text = "battery ";
    if (!power.level.empty())
        text += power.level + " ";
    if (power.charging)
        text += "charging ";
    if (power.percent)
        text += format("%d %% ", *power.percent);
    if (power.minutesLeft)
        text += format("[~%d:%02d remains]", *power.minutesLeft / 60, *power.minutesLeft % 60);
    return text;
}

void writeComputerBlock(ReportWriter &writer, const ComputerFacts &facts)
{
    std::string product = facts.product.vendor;
    if (!facts.product.product.empty())
        product += (product.empty() ? "" : " ") + facts.product.product;
    if (!product.empty())
        labelled(writer, " Product info:   ", oneLine(product));
    // Label and prefix blanks always add up to 17 characters, e.g. 15 for " Computer name:" plus
    // 2, so each value starts at character 17.
    labelled(writer, " Computer name:", "  " + oneLine(facts.computerName));
    labelled(writer, " Logged in user:", " " + oneLine(facts.userName));
    labelled(writer, " OS:", "             " + facts.systemName);
    labelled(writer, " OS path:", "        " + facts.systemFolder);
    if (facts.systemInstalled)
        labelled(writer, " OS installed:   ", *facts.systemInstalled);
    writer.text(" " + std::string(76, '.') + kCrLf);

    if (!facts.firmware.empty()) {
        // Every text starts at character 17; at most 260 characters in all.
        std::string bios = oneLine(facts.firmware.front());
        for (std::size_t i = 1; i < facts.firmware.size(); ++i)
            bios += kCrLf + std::string(17, ' ') + oneLine(facts.firmware[i]);
        // " BIOS: " is 7 characters and the 10 blanks bring the first text to character 17; the
        // cut at 260 counts the line breaks and indents between the texts too.
        labelled(writer, " BIOS: ", std::string(10, ' ') + bios.substr(0, kMaxFirmwareText));
    }
    // Processors are listed up to the smaller of the reported count and the number of names; one
    // processor gets a plain label, several get numbers from 00.
    for (int i = 0; i < facts.processors && i < static_cast<int>(facts.processorNames.size()); ++i) {
        const std::string name = oneLine(squeezed(facts.processorNames[static_cast<std::size_t>(i)]));
        if (!name.empty())
            labelled(writer, facts.processors < 2 ? std::string(" Processor:      ") : format(" Processor %02d:   ", i),
                     name);
    }
    // The line with type, architecture, level and revision appears only when exactly one processor
    // is reported.
    if (facts.processors == 1)
        labelled(writer, " Processor info: ",
                 format("%dx  type: %d  architecture: %d  level: %d  revision: %d", facts.processors,
                        facts.processorType, facts.architecture, facts.level, facts.revision));
    labelled(writer, " Current relative speed index: ", format("%d", facts.speedIndex));
    labelled(writer, " Power status:   ", powerText(facts.power));
    labelled(writer, " RAM:            ", format("%d KB (%d KB free)", facts.memoryKb, facts.freeMemoryKb));
    if (facts.screen)
        labelled(writer, " Graphics:       ",
                 format("%dx%d / %d bits", facts.screen->width, facts.screen->height, facts.screen->depth));
}

}  // namespace harvo
