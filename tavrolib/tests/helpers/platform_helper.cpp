// A second process for the platform tests. Subcommands:
//   cmdline [WORDS...]   prints the process command line, then the executable path
//   mutex-hold NAME      creates the named mutex, prints "existed 0|1" (or
//                        "failed"), holds it until a line arrives on stdin
//   mutex-exists NAME    prints 1 when the named mutex exists, else 0
//   message NAMES...     registers each name and prints its number, one a line
//   record-lock PATH     takes the record lock of PATH, prints "held", holds it
//                        until a line arrives on stdin
#include "platform/named_mutex.h"
#include "platform/record_lock.h"
#include "platform/self.h"
#include "platform/window_messages.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

using namespace tavro::platform;

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    std::string_view command = argv[1];
    if (command == "cmdline") {
        std::printf("%s\n%s\n", processCommandLine().c_str(), executablePath().c_str());
        return 0;
    }
    if (command == "mutex-hold" && argc == 3) {
        bool existed = false;
        NamedMutex mutex = NamedMutex::create(argv[2], &existed);
        if (mutex.valid())
            std::printf("existed %d\n", existed ? 1 : 0);
        else
            std::printf("failed\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    if (command == "mutex-exists" && argc == 3) {
        std::printf("%d\n", NamedMutex::exists(argv[2]) ? 1 : 0);
        return 0;
    }
    if (command == "record-lock" && argc == 3) {
        RecordLock lock(argv[2]);
        std::printf("%s\n", lock.held() ? "held" : "failed");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    if (command == "message") {
        for (int i = 2; i < argc; ++i)
            std::printf("%u\n", registerWindowMessage(argv[i]));
        return 0;
    }
    return 2;
}
