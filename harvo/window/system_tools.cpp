/*
 * Finds desktop tools on PATH and starts them. Each lookup tries its names in order and returns
 * the first one found, converted to the library's name form, or an empty string when none is
 * found. startTool runs a program through the library without waiting for it.
 */
#include "window/system_tools.h"

#include "tool/system.h"
#include "tool/text.h"
#include "tavrolib/c02_appcontrol.h"

#include <QStandardPaths>
#include <initializer_list>

namespace harvo {

namespace {

std::string firstOnPath(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return tavro::panels::toLibraryName(path);
    }
    return {};
}

}  // namespace

std::string logViewer()
{
    return firstOnPath({"gnome-logs", "ksystemlog", "mate-system-log", "gnome-system-log", "qjournalctl"});
}

std::string diagnosisTool()
{
    return firstOnPath({"hardinfo2", "hardinfo", "kinfocenter", "lshw-gtk"});
}

bool desktopOpenerInstalled()
{
    return !tavro::platform::findProgram("xdg-open").empty();
}

bool startTool(const std::string &program)
{
    TavroProcess process = 0;
    TavroWindow window = 0;
    // The path is quoted so that a path with spaces stays one program. Only a return value of
    // exactly 1 counts as started.
    const std::string command = "\"" + program + "\"";
    return C02_ApplRun(command.c_str(), &process, &window, 0) == 1;
}

}  // namespace harvo
