// The folder emulation: a developer's aid that lays the per-user and common
// folders of the path system out as a Windows installation has them, to see
// where a program writes, and warns about writes to protected places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::emulation {

struct Switches {
    int mode = 0;  // 0 off, 1 Windows layout, 2 the same below "emuVista/"
    bool virtualStore = false;
    bool create = false;
    bool show = false;
    bool log = false;
};

const Switches &switches();

// Reads "/#fww:" from `commandLine`; with the log switch the start is
// written to the warning log.
void start(std::string_view commandLine);
void stop();

// The emulated folder of special folder `number` (10, 100, 104, 200 with the
// virtual store, 4100), created when the create switch is on; empty when
// the emulation does not serve that number.
std::string emulatedFolder(int number);

// The warning log "_fww.log" on the desktop.
std::string warningLog();

// Warns about a write to a place a program should not write, when the
// emulation is on (the library's forbidden-write hook).
void warnForbiddenWrite(std::string_view path, std::string_view tag, uintptr_t root);

}  // namespace tavro::emulation
