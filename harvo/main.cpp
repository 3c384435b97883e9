// harvo: the service data collector. Gathers a report of the computer and
// of the suite's installed programs into one file for customer service.
#include "window/program.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/library.h"

#include <cstdio>

int main(int argc, char **argv)
{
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
