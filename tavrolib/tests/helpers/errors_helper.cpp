// A program of the suite for the error-channel tests. It starts the
// compiled-in library and its path system like a real program, then:
//   run PROGRAM COUNT PREFIX LIMIT END
//       opens the channel as PROGRAM with the unlimited log and a two-file
//       log of LIMIT bytes (both mask 255, mode 1), writes its program
//       information, prints "ready", waits for one input line, writes the
//       level-1 lines PREFIX0 .. PREFIX<COUNT-1>, prints "done" and ends:
//       END "close" writes "Exit" and stops the library (which closes the
//       channel), "abandon" exits at once, as a program that hangs or
//       crashes leaves its run.
//   full LIMIT COUNT
//       limits the size of the files it may write to LIMIT bytes with
//       SIGXFSZ ignored (a full disk), opens the channel as "fulldisk" with
//       a list and both logs, writes COUNT messages, closes the channel and
//       prints the number of lines in the list.
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/library.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace {

void openChannel(const char *program, bool withList, int32_t limit)
{
    C04_PS_InitPathSystem("TAVRO", program, 0, nullptr);
    C16_ErrOpen2(withList);
    C16_ErrModeList(255, 0);
    C16_ErrModeLogFileUnlim("A", 255, 1, 0);
    C16_ErrModeLog2FilesLimit("A", "A", limit, 255, 1, 0);
    C16_LogProgramInfo("helper build", nullptr, nullptr);
}

int run(char **argv)
{
    int count = std::atoi(argv[3]);
    std::string prefix = argv[4];
    openChannel(argv[2], false, std::atoi(argv[5]));
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < count; ++i)
        C16_ErrWatch(0, (prefix + std::to_string(i)).c_str(), C16_LEVEL_ACTIVITY, 0, 1, 0);
    std::printf("done\n");
    std::fflush(stdout);
    if (std::string_view(argv[6]) == "abandon")
        std::_Exit(0);
    C16_ErrWatch(0, "Exit", 1, 0, 1, 1);
    LibraryStartStop(0);
    return 0;
}

int fullDisk(char **argv)
{
    rlim_t limit = std::strtoul(argv[2], nullptr, 10);
    rlimit size{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
        return 2;
    int count = std::atoi(argv[3]);
    openChannel("fulldisk", true, 0x20000);
    for (int i = 0; i < count; ++i)
        C16_ErrWatch(2 * i, "a line that fills the disk", i % 2 ? C16_LEVEL_SERIOUS : C16_LEVEL_ACTIVITY, 0, 1, 0);
    char list[1 << 16];
    C16_ErrCopyListString(list, sizeof list - 1);
    C16_ErrClose();
    int lines = 0;
    for (std::string_view rest = list; !rest.empty(); ++lines) {
        std::size_t end = rest.find("\r\n");
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    std::printf("%d\n", lines);
    LibraryStartStop(0);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!LibraryStartStop(1))
        return 2;
    std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "run" && argc == 7)
        return run(argv);
    if (command == "full" && argc == 4)
        return fullDisk(argv);
    return 2;
}
