// Checks of desktop entries as desktops read them.
#pragma once

#include "support/child_process.h"

#include <optional>
#include <string>

namespace tavro::test {

// What desktop-file-validate says about the entry `file`: empty when it
// passes without a word; nothing when the tool is not installed.
inline std::optional<std::string> desktopEntryComplaints(const std::string &file)
{
    ChildProcess check("/bin/sh", {"-c",
                                   "command -v desktop-file-validate > /dev/null || exit 125\n"
                                   "desktop-file-validate \"$1\" 2>&1",
                                   "sh", file});
    std::string said;
    for (std::string line = check.readLine(); !line.empty(); line = check.readLine())
        said += line + "\n";
    const int code = check.wait();
    if (code == 125)
        return std::nullopt;
    return code == 0 ? said : said + "(exit code " + std::to_string(code) + ")";
}

}  // namespace tavro::test
