// A satellite program of the header tests, on the shared library (which
// starts itself when it is loaded). It answers
// one line per command line on stdin:
//   open APPID SHARED PRIVATE    "STATUS DEXMODE"
//   get ITEM | put ITEM TEXT      the 8-bit text of an item / 1 when written
//   rcmode | dateformat          the birth-number mode, the date format
//   toshared FLAGS | fromshared FLAGS   the copies, 1 when done
//   close
#include "tavrolib/c00_time.h"
#include "tavrolib/c03_header.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/prctl.h>

namespace {

std::string run(const std::string &line)
{
    std::istringstream in(line);
    std::string command;
    int value = 0;
    in >> command;
    if (command == "open") {
        int appId = 0, shared = 0, priv = 0;
        in >> appId >> shared >> priv;
        int32_t status = C03_HlavickaOpen(static_cast<uint8_t>(appId), static_cast<TavroBool>(shared),
                                          static_cast<TavroBool>(priv));
        return std::to_string(status) + " " + std::to_string(C03_GetHlavickaDexMode());
    }
    if (command == "get") {
        in >> value;
        const char *text = C03_StrGetHlav(value);
        return text ? text : "<null>";
    }
    if (command == "put") {
        std::string text;
        in >> value;
        std::getline(in >> std::ws, text);
        return std::to_string(C03_StrPutHlav(text.c_str(), value));
    }
    if (command == "rcmode")
        return std::to_string(C03_RcIdMode(-1));
    if (command == "dateformat")
        return std::to_string(C00_GetDateFormat());
    if (command == "toshared" && (in >> value))
        return std::to_string(C03_HlavCopyPrivateToShared(value));
    if (command == "fromshared" && (in >> value))
        return std::to_string(C03_HlavCopySharedToPrivate(value));
    if (command == "close") {
        C03_HlavickaClose();
        return "closed";
    }
    return "?";
}

}  // namespace

int main()
{
    // A test that dies takes its helper with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (std::string line; std::getline(std::cin, line);) {
        std::printf("%s\n", run(line).c_str());
        std::fflush(stdout);
    }
    return 0;
}
