// The folder emulation switch and the emulated folders.
#include "workplace/paths/folder_emulation.h"

#include "core/text/ansi.h"
#include "core/text/switches.h"
#include "workplace/start_stop.h"
#include "platform/append_file.h"
#include "platform/files.h"
#include "platform/self.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c11_shell.h"
#include "workplace/paths/path_rules.h"
#include "workplace/paths/special_folders.h"
#include "workplace/paths/workplace_names.h"

namespace tavro::emulation {

namespace {

// The command-line switch whose value sets the folder emulation.
constexpr std::string_view kMarker = "/#fww:";
// The command line is cut to this many characters before the switch is looked for.
constexpr std::size_t kMaxCommandLine = 670;
constexpr int32_t kDateAndTime = 4;

Switches current;

// The character at `position` (from 0) of the value, 0 past its end.
char valueChar(std::string_view value, std::size_t position)
{
    return position < value.size() ? value[position] : '\0';
}

Switches parse(std::string_view value)
{
    Switches s;
    // Only mode '1' or '2' at position 1 switches emulation on; any other value leaves the default
    // switches.
    char mode = valueChar(value, 1);
    if (mode != '1' && mode != '2')
        return s;
    s.mode = mode - '0';
    // Positions 3, 5, 7 and 9 hold the flags, each on when above '0'; e.g. "a2b1c0d1e1" gives mode
    // 2 with virtual store, show and log on and create off.
    s.virtualStore = valueChar(value, 3) > '0';
    s.create = valueChar(value, 5) > '0';
    s.show = valueChar(value, 7) > '0';
    s.log = valueChar(value, 9) > '0';
    return s;
}

// The emulated system root, and the emulated user's folder below it.
std::string emulatedRoot()
{
    // Mode 2 puts the emulated folders below "emuVista/" in the system root.
    return pathsys::specialFolder(C11_FOLDER_SYSTEM_ROOT) + (current.mode == 2 ? "emuVista/" : "");
}

std::string userFolder(std::string_view below)
{
    std::string user = pathsys::withoutSeparators(pathsys::systemUserName());
    // A user name that is empty, "." or ".." after removing separators gives no folder, so the
    // path never names the Users folder itself or its parent.
    if (user.empty() || user == "." || user == "..")
        return {};
    return emulatedRoot() + "Users/" + user + "/AppData/" + std::string(below);
}

std::string unpreparedFolder(int number)
{
    switch (number) {
    case C11_FOLDER_TEMPORARY:
        return userFolder("Local/Temp/");
    case C11_FOLDER_APPLICATION_DATA:
        return userFolder("Roaming/");
    case C11_FOLDER_LOCAL_APPLICATION_DATA:
        return userFolder("Local/");
    case C11_FOLDER_VIRTUAL_STORE:
        // The virtual store is emulated only when its switch is on.
        return current.virtualStore ? userFolder("Local/VirtualStore/Program Files/") : std::string();
    case C11_FOLDER_COMMON_APPLICATION_DATA:
        return emulatedRoot() + "ProgramData/";
    default:
        return {};
    }
}

void logStart(std::string_view commandLine)
{
    // The current date and time, formatted in form 4, open the log line.
    const char *now = C00_GetFormatedTime(C00_CurrentDate(), C00_CurrentTime(), nullptr, nullptr, kDateAndTime);
    std::string line = std::string(text::view(now)) + " " + std::string(40, '=') + " " + std::string(commandLine) +
                       "\r\n";
    platform::appendToFile(warningLog(), line);
}

}  // namespace

const Switches &switches()
{
    return current;
}

void start(std::string_view commandLine)
{
    commandLine = text::cut(commandLine, kMaxCommandLine);
    std::size_t at = text::findSwitch(commandLine, kMarker);
    if (at == std::string_view::npos)
        return;
    std::string_view value = commandLine.substr(at + kMarker.size());
    // The value ends at the first blank after the switch.
    current = parse(value.substr(0, value.find(' ')));
    if (current.mode != 0 && current.log)
        logStart(commandLine);
}

void stop()
{
    current = Switches{};
}

std::string emulatedFolder(int number)
{
    if (current.mode == 0)
        return {};
    std::string folder = unpreparedFolder(number);
    // With the create switch the emulated folder and its parents are made on each request.
    if (!folder.empty() && current.create)
        platform::makeFolders(folder);
    return folder;
}

std::string warningLog()
{
    std::string desktop = pathsys::specialFolder(C11_FOLDER_DESKTOP);
    if (desktop.empty())
        return {};
    // The desktop folder is made before the log path inside it is returned.
    platform::makeFolders(desktop);
    return desktop + "_fww.log";
}

}  // namespace tavro::emulation

namespace tavro::lifecycle {

void startFolderEmulation()
{
    emulation::start(platform::processCommandLine());
}

void stopFolderEmulation()
{
    emulation::stop();
}

}  // namespace tavro::lifecycle
