#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tavro::command_line {

namespace {

bool set(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

}  // namespace

std::optional<int> answerHelpOrVersion(const Program &program, int argc, char **argv)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(program.usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program.name.c_str(), version());
            return 0;
        }
    }
    return std::nullopt;
}

int usageError(const Program &program, const std::string &what)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.name.c_str(), what.c_str(), program.name.c_str());
    return kExitUsage;
}

int failure(const Program &program, const std::string &what, int code)
{
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), what.c_str());
    return code;
}

bool isOption(const char *argument)
{
    return argument[0] == '-' && argument[1] != '\0';
}

bool haveDisplay()
{
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int noDisplay(const Program &program)
{
    return failure(program, "no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen");
}

const char *version()
{
    return TAVRO_VERSION;
}

void endEarly(int code)
{
    if (code < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

}  // namespace tavro::command_line
