// Entry and exit of the shared library: the library starts when it is
// loaded into a process and stops when it is unloaded.
#include "tavrolib/library.h"

#include <cstdio>

namespace {

__attribute__((constructor)) void onLoad()
{
    if (!LibraryStartStop(1))
        std::fputs("lib_tavrolib: the library could not start (out of memory)\n", stderr);
}

__attribute__((destructor)) void onUnload()
{
    LibraryStartStop(0);
}

}  // namespace
