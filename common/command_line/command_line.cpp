/*
 * Answers the suite's shared command-line conventions and tells whether a window can be shown
 * before Qt starts. answerHelpOrVersion scans the arguments up to a lone "--" and prints the help
 * or the version. usageError and failure write a "NAME: ..." line on standard error and hand back
 * the exit code for main to return. The display check walks the platforms Qt will try and probes
 * each one: X by connecting with xcb, Wayland by connecting to the compositor's Unix socket.
 * haveDisplay and noDisplay share that walk, and endEarly is what the preinit hook calls with a
 * check's result.
 */
#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tavro::command_line {

std::optional<int> answerHelpOrVersion(const Program &program, int argc, char **argv)
{
    // The scan stops at the first lone "--", so a value "--help" after it is not answered. The
    // first of --help, -h or --version decides, so "prog --version -h" prints the version.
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
    // argument[1] is only read when argument[0] is '-', so an empty argument stops at its
    // terminator. A lone "-" does not count as an option. The argument must not be null.
    return argument[0] == '-' && argument[1] != '\0';
}

namespace {

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    // An unset variable and one set to the empty string both give "", and every caller treats them
    // alike.
    return value ? value : "";
}

// Whether the X server of `display` lets this program in (the connection
// setup includes the authorisation check).
bool xServerAccepts(const std::string &display)
{
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    // A failed connect shows up through xcb_connection_has_error, and the connection is
    // disconnected either way so it is freed.
    const bool accepted = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return accepted;
}

// Whether the compositor's socket answers: WAYLAND_DISPLAY is a path or a
// name in XDG_RUNTIME_DIR.
bool waylandAnswers(const std::string &name)
{
    // A relative name such as "wayland-0" becomes "$XDG_RUNTIME_DIR/wayland-0". With that variable
    // unset, it becomes "/wayland-0".
    const std::string path = name.starts_with('/') ? name : variable("XDG_RUNTIME_DIR") + "/" + name;
    sockaddr_un address{};
    // The zeroed struct supplies the terminating zero, so a path that would fill sun_path exactly
    // is refused too.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only whether connect succeeds counts; nothing is sent, and the socket is closed at once.
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// The platforms Qt will try, in order: QT_QPA_PLATFORM's list ("xcb;wayland",
// each perhaps with ":options"), or the display servers when it is unset.
std::vector<std::string> platformsToTry()
{
    const std::string value = variable("QT_QPA_PLATFORM");
    if (value.empty())
        return {"xcb", "wayland"};
    std::vector<std::string> platforms;
    std::size_t start = 0;
    // Using <= lets an empty last piece be read and dropped. For example, "wayland:opt;;xcb" gives
    // {"wayland", "xcb"}: ":opt" is cut off and the empty piece is skipped.
    while (start <= value.size()) {
        std::size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        std::string name = value.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        if (!name.empty())
            platforms.push_back(name);
        start = end + 1;
    }
    return platforms;
}

// Why no window can be shown; empty when one can.
std::string displayProblem()
{
    const std::string x = variable("DISPLAY"), wayland = variable("WAYLAND_DISPLAY");
    std::string problem;
    // The first usable platform ends the walk with no problem. Names other than xcb, wayland and
    // "wayland-..." leave why empty, so "offscreen", for example, always counts as usable.
    for (const std::string &platform : platformsToTry()) {
        std::string why;
        if (platform == "xcb") {
            if (x.empty())
                why = "DISPLAY is not set";
            else if (!xServerAccepts(x))
                why = "cannot open DISPLAY=" + x + " (no display server there, or it does not let this user in)";
        } else if (platform == "wayland" || platform.starts_with("wayland-")) {
            if (wayland.empty())
                why = "WAYLAND_DISPLAY is not set";
            else if (!waylandAnswers(wayland))
                why = "cannot open WAYLAND_DISPLAY=" + wayland + " (no compositor answers there)";
        }
        if (why.empty())
            return {};
        // The first reason is the one that counts: the platform asked for first.
        if (problem.empty())
            problem = why;
    }
    // When nothing is configured at all, the message suggests ways to get a display rather than
    // naming one failed check.
    if (x.empty() && wayland.empty() && variable("QT_QPA_PLATFORM").empty())
        return "no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen";
    // problem stays empty only when the list held no names, for example QT_QPA_PLATFORM=";" or
    // ":x".
    return "no display: " + (problem.empty() ? std::string("QT_QPA_PLATFORM names no platform") : problem);
}

}  // namespace

bool haveDisplay()
{
    return displayProblem().empty();
}

int noDisplay(const Program &program)
{
    std::string problem = displayProblem();
    // The probes run afresh here. If they now find a display, the bare "no display" is written
    // anyway, with failure's default code 1.
    return failure(program, problem.empty() ? "no display" : problem);
}

const char *version()
{
    return TAVRO_VERSION;
}

void endEarly(int code)
{
    // A negative code means carry on: control returns to the preinit hook and the program starts
    // normally.
    if (code < 0)
        return;
    // _exit skips stdio's own flushing, so the help, version or error text is flushed by hand
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}

}  // namespace tavro::command_line
