// tavro_testwindow: a program with a window for the tests of windows,
// messages and application control.
//
//   tavro_testwindow [--qt | --pump | --hang] --class NAME --title TEXT
//                    [--children N] [--args-out FILE] [words...]
//
// --qt (the default) shows a Qt widget, --pump registers a window without Qt
// and pumps its messages with poll, --hang registers a window and never
// handles a message. --children adds N windows owned by the first one
// (class NAME + ".child"). With --args-out the program writes each of its
// arguments on a line of FILE and ends without a window.
//
// Its windows answer the registered message "tavro_test_sum" with
// wParam + lParam; "tavro_test_ping" (wParam: a window) makes them post
// "tavro_test_pong" to that window with their own handle in lParam;
// "tavro_test_ask" (wParam: a window) makes them send "tavro_test_sum" with
// 1 and 2 to that window and answer its result + 100. A close request ends
// the program, and so does the end of the process that started it.
#include "tool/windows.h"
#include "tavrolib/library.h"

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace {

using namespace tavro::platform;

struct Options {
    std::string mode = "--qt";
    std::string className;
    std::string title;
    std::string argsOut;
    int children = 0;
};

bool quit = false;

std::optional<int64_t> answer(WindowHandle self, const Message &message)
{
    static const uint32_t sum = registerWindowMessage("tavro_test_sum");
    static const uint32_t ping = registerWindowMessage("tavro_test_ping");
    static const uint32_t pong = registerWindowMessage("tavro_test_pong");
    static const uint32_t ask = registerWindowMessage("tavro_test_ask");
    if (message.number == sum)
        return static_cast<int64_t>(message.wParam) + message.lParam;
    if (message.number == ask)
        return sendMessage(static_cast<WindowHandle>(message.wParam), {sum, 1, 2}).value + 100;
    if (message.number == ping) {
        postMessage(static_cast<WindowHandle>(message.wParam), {pong, 0, self});
        return 0;
    }
    if (message.number == kSystemCommandMessage && message.wParam == static_cast<uint64_t>(SystemCommand::Close))
        quit = true;
    return std::nullopt;
}

bool writeArguments(const std::string &file, int argc, char **argv)
{
    FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0;
}

// Adds the windows owned by `parent`, plain ones without Qt.
void createChildren(const Options &options, WindowHandle parent)
{
    for (int i = 1; i <= options.children; ++i)
        createWindow({options.className + ".child", options.title + " " + std::to_string(i), parent}, answer);
}

void reportFailure(WindowError error)
{
    std::fprintf(stderr, "tavro_testwindow: %s\n", std::string(describe(error)).c_str());
}

// Registers the main window and its children without Qt; 0 on failure.
WindowHandle createPlainWindows(const Options &options)
{
    CreateResult main = createWindow({options.className, options.title}, answer);
    if (main.handle == 0) {
        reportFailure(main.error);
        return 0;
    }
    createChildren(options, main.handle);
    return main.handle;
}

int runPump(const Options &options)
{
    if (createPlainWindows(options) == 0)
        return 1;
    while (!quit) {
        pollfd fd{messageFd(), POLLIN, 0};
        ::poll(&fd, 1, -1);
        dispatchMessages();
    }
    return 0;
}

int runHung(const Options &options)
{
    if (createPlainWindows(options) == 0)
        return 1;
    // Never pumps; ends by itself after a while so that nothing is left over.
    std::this_thread::sleep_for(std::chrono::minutes(2));
    return 0;
}

int runQt(const Options &options, int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget widget;
    widget.setWindowTitle(QString::fromLocal8Bit(options.title.c_str()));
    widget.resize(200, 100);
    auto *window = new tavro::panels::QtWindow(&widget, options.className);
    if (window->handle() == 0) {
        reportFailure(window->error());
        return 1;
    }
    window->setMessageHandler(answer);
    createChildren(options, window->handle());
    widget.show();
    return app.exec();
}

}  // namespace

int main(int argc, char **argv)
{
    // A test that dies takes its windows with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--qt" || a == "--pump" || a == "--hang")
            options.mode = a;
        else if (a == "--class" && hasValue)
            options.className = argv[++i];
        else if (a == "--title" && hasValue)
            options.title = argv[++i];
        else if (a == "--children" && hasValue)
            options.children = std::atoi(argv[++i]);
        else if (a == "--args-out" && hasValue)
            options.argsOut = argv[++i];
    }
    if (!options.argsOut.empty())
        return writeArguments(options.argsOut, argc, argv) ? 0 : 1;

    LibraryStartStop(1);
    int rc = options.mode == "--pump" ? runPump(options)
             : options.mode == "--hang" ? runHung(options)
                                        : runQt(options, argc, argv);
    LibraryStartStop(0);
    return rc;
}
