// A second process for the tests of INI files and the registry store.
// Commands (arguments on the command line):
//   reg COUNT PREFIX        writes the numbers PREFIX0 .. PREFIX<COUNT-1>
//                           to HKEY_LOCAL_MACHINE\SOFTWARE\Race, one write each
//   ini FILE COUNT PREFIX   the same as keys of section [Race] of FILE
//   reg-crash LIMIT         limits the size of the files it may write to
//                           LIMIT bytes, then writes a text of LIMIT bytes
//                           to HKEY_LOCAL_MACHINE\SOFTWARE\Crash: the system
//                           kills it in the middle of writing the file
//   ini-crash FILE LIMIT    the same with key "big" of section [Crash] of FILE
// The write commands print "ready" and wait for one input line before they
// start, so that two helpers can be released at the same moment; they print
// "done" or "failed" at the end.
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace {

bool writeRegistry(int index, const std::string &prefix)
{
    return C17_SetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Race", (prefix + std::to_string(index)).c_str(),
                                    static_cast<uint32_t>(index));
}

bool writeIni(TavroIni *ini, int index, const std::string &prefix)
{
    int32_t value = index;
    return C15_IniReadWrite(ini, "Race", (prefix + std::to_string(index)).c_str(), &value, TAVRO_INI_INT, 1, nullptr);
}

void waitForStart()
{
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

int race(int count, const std::string &prefix, TavroIni *ini)
{
    waitForStart();
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok = (ini ? writeIni(ini, i, prefix) : writeRegistry(i, prefix)) && ok;
    std::printf(ok ? "done\n" : "failed\n");
    return ok ? 0 : 1;
}

// Returns only when the write was not stopped.
int crash(TavroIni *ini, const char *limitText)
{
    rlim_t limit = std::strtoul(limitText, nullptr, 10);
    rlimit size{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0)
        return 2;
    std::string big(limit, 'x');
    if (ini)
        C15_IniReadWrite(ini, "Crash", "big", big.data(), TAVRO_INI_TEXT, 1, nullptr);
    else
        C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", "big", big.c_str());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string_view command = argc > 1 ? argv[1] : "";
    TavroIni ini = nullptr;
    if (command == "reg" && argc == 4)
        return race(std::atoi(argv[2]), argv[3], nullptr);
    if (command == "ini" && argc == 5 && C15_IniOpen(&ini, argv[2])) {
        int result = race(std::atoi(argv[3]), argv[4], &ini);
        C15_IniClose(&ini);
        return result;
    }
    if (command == "reg-crash" && argc == 3)
        return crash(nullptr, argv[2]);
    if (command == "ini-crash" && argc == 4 && C15_IniOpen(&ini, argv[2]))
        return crash(&ini, argv[3]);
    return 2;
}
