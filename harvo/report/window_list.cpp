/*
 * Lists the session's top-level windows. windowEntries asks the library for up to 520 window
 * handles and formats each through windowEntry with its process id, handle, class and title.
 * writeWindowList sorts the entries and writes them, with a header and rules, as one block through
 * writeDirect. Since each entry begins with the process id in hex, sorting groups the windows by
 * process.
 */
#include "report/window_list.h"

#include "output/layout.h"

#include "tavrolib/c00_text.h"
#include "tavrolib/c02_appcontrol.h"

#include <algorithm>

namespace harvo {

namespace {

constexpr int32_t kMaxWindows = 520;

}  // namespace

std::string windowEntry(uint32_t process, uint32_t window, const std::string &className, const std::string &title)
{
    // %08X gives eight uppercase hex digits: process 1234 shows as "000004D2".
    std::string entry = format("   %08X / %08X  %s", process, window, oneLine(className).c_str());
    entry.resize(entry.size() + 50, '\0');
    // The 50 NUL bytes appended before this call give the library room to pad the entry; its
    // return value becomes the entry's new length.
    entry.resize(static_cast<std::size_t>(C00_SetStringToNChars(entry.data(), ' ', 49, "...")));
    return entry + " " + oneLine(title);
}

std::vector<std::string> windowEntries()
{
    std::vector<TavroWindow> windows(kMaxWindows, 0);
    const int32_t count = C02_ApplRunWindowsEnum(0, "*", "*", 1, kMaxWindows, windows.data());
    std::vector<std::string> entries;
    // A count of zero or below leaves the list empty.
    for (int32_t i = 0; i < count; ++i) {
        const TavroWindow window = windows[static_cast<std::size_t>(i)];
        const std::string className = C02_GetWindowClassTitle(window, 0, 1);
        const std::string title = C02_GetWindowClassTitle(window, 1, 1);
        entries.push_back(windowEntry(C02_GetProcessId(window), static_cast<uint32_t>(window), className, title));
    }
    return entries;
}

void writeWindowList(ReportWriter &writer, std::vector<std::string> entries)
{
    std::sort(entries.begin(), entries.end());
    // The header is padded to 50 columns to line up with the 49-character entry start plus its
    // blank; entries are escaped by the writer, the header is not.
    std::string text = padded("   PID        HWND      Class", 50) + "Title" + kCrLf;
    text += "   " + std::string(81, '-') + kCrLf;
    for (const std::string &entry : entries)
        text += writer.escaped(entry) + kCrLf;
    text += std::string(97, '=') + kCrLf;
    writer.writeDirect(text);
}

}  // namespace harvo
