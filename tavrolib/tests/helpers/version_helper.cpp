// Second process of the version tests: a program of version 2.0.0.1. For
// every line "a b c d e f g h" on its input it prints
// C00_IsApplicationVersion(own file name, a, ..., h).
#include "tavrolib/c00_frame.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

int main(int, char **argv)
{
    const char *slash = std::strrchr(argv[0], '/');
    const char *name = slash ? slash + 1 : argv[0];
    std::string line;
    while (std::getline(std::cin, line)) {
        int32_t v[8] = {};
        std::istringstream in(line);
        for (int32_t &x : v)
            in >> x;
        std::printf("%d\n", C00_IsApplicationVersion(name, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
        std::fflush(stdout);
    }
    return 0;
}
