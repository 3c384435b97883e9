// A second process for the frame tests. It starts the compiled-in library
// like a program of the suite and then answers commands read line by line
// from its standard input:
//   flags                 prints the init flags word in hexadecimal
//   claim NAME            prints C00_ApplicationIsRunning(NAME, 0)
//   release NAME          prints C00_ApplicationIsRunning(NAME, 1)
//   test NAME             prints C00_TestApplicationRunning(NAME)
//   appid                 prints C00_GetAppIdStr(null)
//   param NAME KIND       prints C00_GetCmdLineParam(NAME, KIND) or "(null)"
// It stops the library and exits at the end of its input.
#include "core/frame/library_state.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/library.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

int main()
{
    if (!LibraryStartStop(1))
        return 2;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, name;
        words >> command >> name;
        if (command == "flags") {
            std::printf("%08X\n", tavro::library::initFlags());
        } else if (command == "claim") {
            std::printf("%d\n", C00_ApplicationIsRunning(name.c_str(), 0));
        } else if (command == "release") {
            std::printf("%d\n", C00_ApplicationIsRunning(name.c_str(), 1));
        } else if (command == "test") {
            std::printf("%d\n", C00_TestApplicationRunning(name.c_str()));
        } else if (command == "appid") {
            std::printf("%s\n", C00_GetAppIdStr(nullptr));
        } else if (command == "param") {
            int kind = 0;
            words >> kind;
            const char *value = C00_GetCmdLineParam(name.c_str(), kind);
            std::printf("%s\n", value ? value : "(null)");
        } else {
            std::printf("?\n");
        }
        std::fflush(stdout);
    }
    LibraryStartStop(0);
    return 0;
}
