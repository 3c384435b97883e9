/*
 * Writes the [Graphics] section: first the display server from environment variables, then each
 * DRM card with its driver and, nested under it, each of its outputs. Cards and outputs share one
 * sorted sysfs folder and are told apart by the dash in their names.
 */
#include "report/linux/graphics.h"

#include "output/layout.h"
#include "report/linux/section.h"
#include "tool/text.h"

namespace harvo::linux_facts {

std::string displayServer()
{
    using tavro::platform::environmentValue;
    const std::string wayland = environmentValue("WAYLAND_DISPLAY").value_or("");
    const std::string x11 = environmentValue("DISPLAY").value_or("");
    // Wayland wins when WAYLAND_DISPLAY is set; a DISPLAY value is then added as the X11 display
    // for older programs.
    if (!wayland.empty())
        return "Wayland (" + tavro::platform::toSystem(wayland) + ")" +
               (x11.empty() ? "" : ", X11 (" + tavro::platform::toSystem(x11) + ") for older programs");
    if (!x11.empty())
        return "X11 (" + tavro::platform::toSystem(x11) + ")";
    return "none";
}

void writeGraphics(std::string &out, const SystemRoots &roots)
{
    heading(out, "Graphics");
    item(out, "Display server", displayServer());
    const std::string folder = roots.sys + "/class/drm/";
    if (!folderExists(folder)) {
        note(out, "no graphics devices in /sys/class/drm");
        out += kCrLf;
        return;
    }
    std::size_t count = 0;
    for (const std::string &card : entryNames(folder)) {
        // count keeps rising past the cap, so cutNote below sees the true number of cards.
        if (card.rfind("card", 0) != 0 || card.find('-') != std::string::npos || count++ >= kMaxEntries)
            continue;
        const std::string driver = linkName(folder + card + "/device/driver");
        item(out, "Card " + card, "driver " + (driver.empty() ? std::string("-") : driver));
        for (const std::string &output : entryNames(folder)) {
            // The prefix includes the dash, so "card1-" does not pick up outputs of "card10". The
            // rest of the name, such as "HDMI-A-1" from "card0-HDMI-A-1", names the output.
            if (output.rfind(card + "-", 0) != 0)
                continue;
            const std::string status = firstLineOf(folder + output + "/status");
            const std::string mode = status == "connected" ? firstLineOf(folder + output + "/modes") : std::string();
            item(out, "  " + output.substr(card.size() + 1), status + (mode.empty() ? "" : " " + mode));
        }
    }
    if (count == 0)
        note(out, "no graphics card");
    cutNote(out, count);
    out += kCrLf;
}

}  // namespace harvo::linux_facts
