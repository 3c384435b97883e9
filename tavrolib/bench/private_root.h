// A private root for a benchmark of the shared library, which starts when
// the program loads: without TAVRO_ROOT the program runs itself again in a
// new root of its own, which it removes when it ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tavro::bench {

// Call first in main: returns only in a process with a root (the new one, or
// the caller's own TAVRO_ROOT); false when no root could be made.
inline bool enterPrivateRoot(char **argv)
{
    if (std::getenv("TAVRO_ROOT"))
        return true;
    std::string root = (std::filesystem::temp_directory_path() / "tavro-bench-XXXXXX").string();
    if (!mkdtemp(root.data()))
        return false;
    setenv("TAVRO_ROOT", root.c_str(), 1);
    setenv("TAVRO_BENCH_OWN_ROOT", "1", 1);
    execv("/proc/self/exe", argv);
    return false;
}

// Call last in main: removes the root that enterPrivateRoot made.
inline void leavePrivateRoot()
{
    if (!std::getenv("TAVRO_BENCH_OWN_ROOT"))
        return;
    std::error_code ignored;
    std::filesystem::remove_all(std::getenv("TAVRO_ROOT"), ignored);
}

}  // namespace tavro::bench
