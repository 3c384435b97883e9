// Where the window layer keeps its files inside a runtime folder.
#pragma once

#include <string>
#include <sys/types.h>

namespace tavro::platform {

inline std::string windowTablePath(const std::string &folder)
{
    return folder + "windows.tbl";
}

// The folder of the message sockets, one per window-owning process.
inline std::string messageSocketFolder(const std::string &folder)
{
    return folder + "ports/";
}

inline std::string messageSocketPath(const std::string &folder, pid_t process)
{
    return messageSocketFolder(folder) + std::to_string(process);
}

}  // namespace tavro::platform
