// setup: the installer. Started with the window's program parameters
// ("/uninstall", "/lang:E", "/path:FOLDER", ...; see window/setup_options.h)
// it runs the window "Setup" with the install script of its folder. Two
// modes run a script without a window:
//
//   setup --script [FILE [--plain]] [--function NAME]... [--dump]
//   setup --install FILE [--plain] [--uninstall]
//
// --script without FILE finds the script as the window finds it ("sp.sqs"
// in the program's folder, or "/sfile:", with the "/>" development
// conversion). FILE is scrambled with the script key unless --plain is
// given. Each --function runs that function (none: the script from its
// start); host commands and message boxes are written to standard output,
// and --dump writes the variables at the end.
//
// --install runs an installation through the install runner: the phases the
// window would run ("Init", "Create", "LangChange", then "InstallControls"
// or with --uninstall "UninstallControls", then each phase the last one
// named), writing what the window would show to standard output. The
// installation source (Str_InstallFromPath) is the script's folder unless
// "/path:" names another. Exit code 0, 1 when no script could be opened, a
// function is missing, a phase names one that had run already or files the
// installation wrote did not reach the disk, 2 for a usage error.
#include "install/console_install.h"
#include "install/install_runner.h"
#include "script/console_runner.h"
#include "script/loading.h"
#include "script/script.h"
#include "script/script_key.h"
#include "window/setup_options.h"
#include "window/setup_program.h"

#include "command_line.h"

#include "tool/text.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/c18_buffers.h"
#include "tavrolib/library.h"

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace cli = tavro::command_line;

const cli::Program kProgram{
    "setup",
    "Usage: setup [/uninstall] [/auto] [/lang:L] [/path:FOLDER] [/test] [/debug] [/deldel]\n"
    "       setup --script [FILE [--plain]] [--function NAME]... [--dump]\n"
    "       setup --install FILE [--plain] [--uninstall]\n"
    "Installs a product with the install script of its folder (sp.sqs) in the\n"
    "window \"Setup\" (which needs a display, or QT_QPA_PLATFORM=offscreen), or\n"
    "runs a script without a window.\n"
    "\n"
    "  /uninstall         uninstall the product (from a copy in the temporary folder)\n"
    "  /lang:L            the language letter; skips the language choice\n"
    "  /path:FOLDER       the installation source or the installed folder\n"
    "  /test              always show the computer's requirements\n"
    "  /debug             uninstall in place\n"
    "  /deldel            delete the program's file when the window has ended\n"
    "  /auto              unattended: confirm every page, answer every question yes\n"
    "                     (also TAVRO_SETUP_AUTO=1)\n"
    "      --script [FILE]  run the install script FILE (default: as the window finds it)\n"
    "      --function NAME  run the script's function NAME (repeatable)\n"
    "      --dump         write the script's variables at the end\n"
    "      --install FILE   run an installation with the script FILE, no window\n"
    "      --uninstall    with --install: run the uninstallation\n"
    "      --plain        FILE is not scrambled\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "A word beginning with '/' that is no switch above and no path is a usage error.\n"
    "\n"
    "Exit codes: 0 installed or uninstalled, 1 failed, 2 usage error,\n"
    "3 stopped by the user.\n"};

int usage(const std::string &what)
{
    return cli::usageError(kProgram, what);
}

int32_t loadScript(const char *file, bool plain)
{
    return file ? C18_OpenLoadBuffer(file, 0, plain ? C18_SCRAMBLE_NONE : C18_SCRAMBLE_WIDE,
                                     plain ? nullptr : tavro::setup::ScriptKey())
                : tavro::setup::LoadInstallScript(C04_GetApplicationPath());
}

// `file` is a library text, made absolute already.
int install(const char *file, bool plain, bool uninstall)
{
    const char *path = C00_GetCmdLineParam("/path:", 3);
    std::filesystem::path source = path && *path ? std::filesystem::path(path) : std::filesystem::path(file).parent_path();
    // A relative "/path:" is taken where setup was started, once: the
    // installation source is an absolute folder.
    std::error_code error;
    source = std::filesystem::absolute(source, error);
    C04_SetApplicationPathFile((source / "setup").c_str());
    int32_t slot = loadScript(file, plain);
    tavro::setup::InstallRunner runner;
    tavro::setup::ConsoleInstallHost host(stdout);
    if (slot == 0 || !tavro::setup::InstallRunnerOpen(runner, static_cast<const char *>(C18_GetBufferPtr(slot)),
                                                      C18_GetBufferSize(slot), 0, 0, nullptr, nullptr, &host)) {
        std::fprintf(stderr, "setup: no install script\n");
        C18_CloseBuffer(slot);
        return 1;
    }
    int32_t phases = tavro::setup::RunInstallation(runner, uninstall);
    tavro::setup::InstallRunnerClose(runner);
    C18_CloseBuffer(slot);
    if (phases == tavro::setup::kNoFirstPhase) {
        std::fprintf(stderr, "setup: the script has no %s\n", uninstall ? "UninstallControls" : "InstallControls");
        return 1;
    }
    if (phases == tavro::setup::kChainCameBack) {
        std::fprintf(stderr, "setup: the installation stopped: a phase named one that had run already\n");
        return 1;
    }
    if (runner.lostWrites()) {
        std::fprintf(stderr, "setup: the installation failed: files it wrote did not reach the disk "
                             "(see install.log)\n");
        return 1;
    }
    return 0;
}

// The switches of the modes without a window.
struct Console {
    bool wanted = false;  // a "--" switch was given
    const char *file = nullptr, *installFile = nullptr;
    bool plain = false, dump = false, uninstall = false;
    std::vector<const char *> functions;
};

// The switches, or the exit code of a usage error; read before the library
// starts, so that a wrong command line leaves nothing behind.
std::variant<Console, int> parse(int argc, char **argv)
{
    Console c;
    for (int i = 1; i < argc; ++i) {
        c.wanted = c.wanted || std::strncmp(argv[i], "--", 2) == 0;
        if (std::strcmp(argv[i], "--script") == 0) {
            if (i + 1 < argc && argv[i + 1][0] != '-')
                c.file = argv[++i];
        } else if (std::strcmp(argv[i], "--install") == 0) {
            if (i + 1 == argc || cli::isOption(argv[i + 1]))
                return usage("--install needs a FILE");
            c.installFile = argv[++i];
        } else if (std::strcmp(argv[i], "--uninstall") == 0)
            c.uninstall = true;
        else if (std::strcmp(argv[i], "--plain") == 0)
            c.plain = true;
        else if (std::strcmp(argv[i], "--function") == 0) {
            if (i + 1 == argc)
                return usage("--function needs a NAME");
            c.functions.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--dump") == 0)
            c.dump = true;
        else if (cli::isOption(argv[i]))
            return usage(std::string("unknown option ") + argv[i]);
        else if (const std::string unknown = tavro::setup::window::UnknownSwitch(argv[i]); !unknown.empty())
            return usage("unknown switch " + unknown);
    }
    return c;
}

int run(int argc, char **argv, Console c)
{
    const char *file = c.file, *installFile = c.installFile;
    const bool plain = c.plain, dump = c.dump, uninstall = c.uninstall, console = c.wanted;
    std::vector<const char *> functions = std::move(c.functions);
    if (!console)
        return tavro::setup::window::RunSetupProgram(argc, argv);
    // File names from the command line are the system's; the library takes
    // its own code page.
    if (installFile) {
        const std::string name = tavro::platform::fromSystem(std::filesystem::absolute(installFile).string());
        return install(name.c_str(), plain, uninstall);
    }
    const std::string scriptName = file ? tavro::platform::fromSystem(file) : std::string();
    int32_t slot = loadScript(file ? scriptName.c_str() : nullptr, plain);
    tavro::setup::Script script;
    tavro::setup::ConsoleHost host(stdout);
    script.setHost(&host);
    if (slot == 0 || !script.open(static_cast<const char *>(C18_GetBufferPtr(slot)), C18_GetBufferSize(slot), 64, 64)) {
        std::fprintf(stderr, "setup: no install script\n");
        C18_CloseBuffer(slot);
        return 1;
    }
    tavro::setup::DefineConsoleVariables(script);
    int code = 0;
    if (functions.empty())
        functions.push_back(nullptr);
    for (const char *name : functions) {
        if (tavro::setup::RunConsole(script, name, stdout) < 0) {
            std::fprintf(stderr, "setup: no function %s\n", name);
            code = 1;
        }
        if (C00_ApplicationTerminateFlag(-1))
            break;
    }
    if (dump)
        tavro::setup::DumpVariables(script, stdout);
    script.close();
    C18_CloseBuffer(slot);
    return code;
}

}  // namespace

int main(int argc, char **argv)
{
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    auto console = parse(argc, argv);
    if (const int *code = std::get_if<int>(&console))
        return *code;
    if (!LibraryStartStop(1)) {
        std::fprintf(stderr, "setup: the library could not start\n");
        return 1;
    }
    C00_CmdLineInit(nullptr, 0);
    C04_PS_InitPathSystem("TAVRO", "setup", 0, nullptr);
    C16_ErrOpen2(0);
    C16_ErrModeLog2FilesLimit("A", "A", 1048576, 255, 1, 0);
    C16_LogProgramInfo("2010/10/07", nullptr, nullptr);
    int code = run(argc, argv, std::get<Console>(std::move(console)));
    C16_ErrWatch(0, "Exit", C16_LEVEL_ACTIVITY, 0, 1, 1);
    C16_ErrClose();
    LibraryStartStop(0);
    return code;
}
