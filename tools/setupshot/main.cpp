// setupshot: writes a picture of the setup window on its first step (the
// language choice, or whatever the installation shows before its first
// phase) and closes the window again without installing anything:
//
//   setupshot INSTALLATION_SOURCE OUT.png [SETUP_PARAMETERS...]
//
// The window runs offscreen unless QT_QPA_PLATFORM names another platform.
// Exit code 0 when the picture was written, 1 when not, 2 for a usage error.
#include "command_line.h"
#include "window/setup_form.h"
#include "tool/text.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/library.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace cli = tavro::command_line;

const cli::Program kProgram{
    "setupshot",
    "Usage: setupshot INSTALLATION_SOURCE OUT.png [SETUP_PARAMETERS...]\n"
    "Writes a picture of the setup window of INSTALLATION_SOURCE on its first step\n"
    "to OUT.png and closes the window without installing anything. The window runs\n"
    "offscreen unless QT_QPA_PLATFORM names another platform.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"};

int shoot(int argc, char **argv)
{
    std::string parameters;
    for (int i = 3; i < argc; ++i)
        parameters += std::string(i > 3 ? " " : "") + tavro::platform::fromSystem(argv[i]);
    C00_CmdLineInit(parameters.c_str(), 0);
    std::string folder = tavro::platform::fromSystem(argv[1]);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    C04_SetApplicationPathFile((folder + "setup").c_str());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tavro::setup::window::TSetupForm form(tavro::setup::window::SetupOptions::FromCommandLine());
    form.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const bool written = form.grab().save(QString::fromLocal8Bit(argv[2]));
    if (!form.finished())
        form.close();
    return written ? 0 : cli::failure(kProgram, std::string("the picture could not be written to ") + argv[2]);
}

}  // namespace

int main(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    // Setup's own parameters after OUT.png are slash switches.
    for (int i = 1; i < argc && i < 3; ++i)
        if (cli::isOption(argv[i]))
            return cli::usageError(kProgram, std::string("unknown option ") + argv[i]);
    if (argc < 3)
        return cli::usageError(kProgram, "give INSTALLATION_SOURCE and OUT.png");
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error))
        return cli::failure(kProgram, std::string("no installation source in ") + argv[1]);
    if (!LibraryStartStop(1))
        return cli::failure(kProgram, "the library could not start");
    C04_PS_InitPathSystem("TAVRO", "setup", 0, nullptr);
    C16_ErrOpen2(0);
    int code = shoot(argc, argv);
    C16_ErrWatch(0, "Exit", C16_LEVEL_ACTIVITY, 0, 1, 1);
    C16_ErrClose();
    LibraryStartStop(0);
    return code;
}
