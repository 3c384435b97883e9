// The command-line convention of the suite's programs and tools, beside
// their own switches ("/dex", "/out:", ...):
//
//   --help, -h   the usage on standard output, exit code 0
//   --version    "NAME VERSION" on standard output, exit code 0
//   usage error  "NAME: what is wrong" and "Try 'NAME --help'." on standard
//                error, exit code 2
//
// Both are answered before the library starts and before any Qt
// application exists, so they need no display and write nothing.
#pragma once

#include <optional>
#include <string>

namespace tavro::command_line {

inline constexpr int kExitUsage = 2;

struct Program {
    std::string name;   // as the user calls it
    const char *usage;  // the help text, ending in a line break
};

// Exit code 0 after the help or the version when an argument asks for it
// (up to a lone "--"), else nothing.
std::optional<int> answerHelpOrVersion(const Program &program, int argc, char **argv);

// The usage error `what`; returns kExitUsage.
int usageError(const Program &program, const std::string &what);

// "NAME: what" on standard error; returns `code`.
int failure(const Program &program, const std::string &what, int code = 1);

// Whether an argument looks like an option ("-x", "--x") rather than a
// value or one of the suite's slash switches.
bool isOption(const char *argument);

// Whether a window can be shown: one of the platforms Qt will try
// (QT_QPA_PLATFORM's list, else X and Wayland) can be used. A platform other
// than the display servers' (offscreen, ...) always can; X when the server
// of DISPLAY accepts this program (it is connected to and let in); Wayland
// when the compositor's socket of WAYLAND_DISPLAY answers. Checked before
// Qt starts, which would abort on a display it cannot open.
bool haveDisplay();

// The message for a window program without a usable display (none set, or
// the one set cannot be reached, with its name); returns 1.
int noDisplay(const Program &program);

// The suite's version, as every binary's version block carries it.
const char *version();

}  // namespace tavro::command_line

// For programs linked to lib_tavrolib.so, which starts (and creates its
// runtime files) as the process loads, before main: runs
// `int check(int argc, char **argv)` ahead of every shared library's start;
// a result of 0 or more ends the process with that exit code, -1 goes on.
#define TAVRO_COMMAND_LINE_BEFORE_LIBRARY(check)                                                        \
    namespace {                                                                                          \
    void tavroCommandLineBeforeLibrary(int argc, char **argv, char **)                                   \
    {                                                                                                    \
        ::tavro::command_line::endEarly(check(argc, argv));                                              \
    }                                                                                                    \
    __attribute__((section(".preinit_array"), used)) void (*const tavroCommandLineEarly)(int, char **,   \
                                                                                       char **) =        \
        tavroCommandLineBeforeLibrary;                                                                   \
    }

namespace tavro::command_line {
// Ends the process with `code` (output flushed, no exit handlers: nothing
// has started yet), or returns for -1.
void endEarly(int code);
}  // namespace tavro::command_line
