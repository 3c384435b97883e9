// harvo: the service data collector. Gathers a report of the computer and
// of the suite's installed programs into one file for customer service.
#include "window/program.h"

#include "command_line.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/library.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    namespace cli = tavro::command_line;
    if (auto code = cli::answerHelpOrVersion(harvo::kProgram, argc, argv))
        return *code;
    // The program's own switches begin with a slash.
    for (int i = 1; i < argc; ++i)
        if (cli::isOption(argv[i]))
            return cli::usageError(harvo::kProgram, std::string("unknown option ") + argv[i]);
    if (!LibraryStartStop(1)) {
        std::fprintf(stderr, "harvo: the library could not start\n");
        return 1;
    }
    C04_PS_InitPathSystem("TAVRO", "harvo", 0, nullptr);
    C16_ErrOpen2(0);
    C16_ErrModeLogFileUnlim("", 0x7F, 0, 0);
    C16_ErrModeLog2FilesLimit("", "", 131072, 0x7F, 1, 0);
    C16_LogProgramInfo(__DATE__, nullptr, nullptr);

    int code = harvo::run(argc, argv);

    C16_ErrWatch(0, "Exit", C16_LEVEL_ACTIVITY, 0, 1, 1);
    C16_ErrClose();
    LibraryStartStop(0);
    return code;
}
