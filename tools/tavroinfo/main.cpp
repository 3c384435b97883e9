// tavroinfo: starts the compiled-in common library like any program of the
// suite and prints what the library knows of the running program: identity,
// version, application identifier, command-line parameters and the places
// where files live. Parameters given to it are shown as the library reads
// them, e.g.  tavroinfo /path:"C:\a b" /debug2 report.txt
#include "command_line.h"
#include "tool/system.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/library.h"

#include <cstdio>
#include <string>

namespace {

const tavro::command_line::Program kProgram{
    "tavroinfo",
    "Usage: tavroinfo [PARAMETER]...\n"
    "Starts the common library and prints what it knows of this program: identity,\n"
    "version, application identifier, the parameters as the library reads them\n"
    "(file parameter, /path:, /debug) and the special folders.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"};

const char *orNull(const char *text)
{
    return text ? text : "(none)";
}

void printSpecialFolders()
{
    struct Place {
        int number;
        const char *name;
    } const places[] = {
        {0, "system root"},          {1, "system folder"},        {2, "program files"},
        {3, "system libraries"},     {10, "temporary"},           {100, "application data"},
        {104, "local application data"}, {1001, "desktop"},       {1002, "start menu"},
        {1004, "start-up"},          {1006, "documents"},         {4100, "common application data"},
        {5004, "common start-up"},
    };
    std::printf("\nSpecial folders:\n");
    for (const auto &p : places)
        std::printf("  %5d  %-26s %s\n", p.number, p.name,
                    tavro::platform::specialFolder(p.number).c_str());
    std::printf("  runtime folder                   %s\n", tavro::platform::runtimeFolder().c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    namespace cli = tavro::command_line;
    if (auto code = cli::answerHelpOrVersion(kProgram, argc, argv))
        return *code;
    // Slash switches and plain words are parameters to show; options are not.
    for (int i = 1; i < argc; ++i)
        if (cli::isOption(argv[i]))
            return cli::usageError(kProgram, std::string("unknown option ") + argv[i]);
    if (!LibraryStartStop(1)) {
        std::fprintf(stderr, "tavroinfo: the library could not start\n");
        return 1;
    }

    std::printf("Library:        %s\n", I_tavrolib_dll(0, 0));
    std::printf("Library build:  %s\n", I_tavrolib_dll(2, 0));
    char info[600];
    std::printf("Program:        %s\n", C00_GetApplicaionInfoString(info, sizeof info - 1, nullptr, nullptr, nullptr));
    std::printf("File version:   %s\n", C00_FileVersionStr(nullptr, 0, nullptr, nullptr, nullptr));
    std::printf("Path system tag pscmp: %s\n", orNull(C00_TestAppTags(nullptr, 0, "pscmp:", "")));
    std::printf("Application id: %s\n", C00_GetAppIdStr(nullptr));
    std::printf("Instance token: %s\n", C00_TestApplicationRunning(nullptr) ? "held" : "not held");

    std::printf("\nCommand line:   %s\n", C00_GetCommandLine());
    std::printf("  file parameter (kind 1): %s\n", orNull(C00_GetCmdLineParam(nullptr, 1)));
    std::printf("  /path: (kind 3):         %s\n", orNull(C00_GetCmdLineParam("/path:", 3)));
    std::printf("  /debug (kind 0):         %s\n", orNull(C00_GetCmdLineParam("/debug", 0)));

    printSpecialFolders();

    LibraryStartStop(0);
    return 0;
}
