// grantor's start after the library: the language, the system check, and
// then the main form, or, with the switches below, one action without a
// window for scripts and service work:
//
//   grantor /object:PATH [/action:info|rw|ro] [/user:NAME]
//
// info lists the object's access-control list behind the legend; rw and ro
// grant the user read/write or read-only access and then list it. The
// listing goes to standard output, messages go to standard error.
#pragma once

#include "window/texts.h"

#include "command_line.h"

#include <cstdint>

namespace grantor {

// Exit codes.
enum ExitCode : int {
    kExitDone = 0,
    kExitUsage = 1,        // no or an empty /object:, or an unknown /action:
    kExitNoObject = 2,     // the object does not exist
    kExitBadUser = 3,      // no user name, or one that is invalid or unknown
    kExitToolFailed = 4,   // the tool is missing or reported an error
    kExitSystemTooOld = 5, // the operating-system check failed
    kExitNoDisplay = 1,    // the window without a display
};

inline const tavro::command_line::Program kProgram{
    "grantor",
    "Usage: grantor\n"
    "       grantor /object:PATH [/action:info|rw|ro] [/user:NAME]\n"
    "Gives a user access rights on the folders of the database program, or shows\n"
    "the access rights of a folder or file: in the window, or with the switches\n"
    "below without one (no display needed).\n"
    "\n"
    "  /object:PATH       the folder or file\n"
    "  /action:ACTION     info (the default) lists its access rights; rw and ro grant\n"
    "                     the user read/write or read-only access, then list them\n"
    "  /user:NAME         the user to grant access\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"};

// The lowest system code of C00_GetWindowsInfo kind 1 that grantor runs on.
inline constexpr int32_t kLowestSystemCode = 2000;

// The language chosen from the user's default language; also set as the
// library's language.
Language chooseLanguage();

// Whether the command line asks for the mode without a window.
bool commandLineMode();

// The mode without a window: reads the switches, runs, prints; an exit code.
int runCommandLine(Language language, int32_t systemCode);

// The window mode (a QApplication exists): the panel and kExitSystemTooOld
// for a system code below kLowestSystemCode, else the main form until it
// closes and kExitDone.
int runWindow(Language language, int32_t systemCode);

// Everything between the library's start and stop.
int run(int argc, char **argv);

}  // namespace grantor
