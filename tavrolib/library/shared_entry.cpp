// Entry and exit of the shared library: the library starts when it is
// loaded into a process and stops when it is unloaded.
//
// The exit may run before or after the C++ runtime destroys the library's
// static objects (after them at a normal exit, before them at dlclose), so
// the modules keep no state in such objects: their state is Lasting
// (platform/lasting.h), alive for the stop step and released after it.
#include "tavrolib/library.h"

#include "platform/lasting.h"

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
    tavro::platform::releaseLastingState();
}

}  // namespace
