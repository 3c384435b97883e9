// Who the running viewer is: its file name, the record type it stands for
// and the folder its libraries come from.
#pragma once

#include <string>

namespace imagora {

struct ProgramIdentity {
    std::string name;      // file name of the program as started ("imagora_radi")
    std::string kind;      // record type: the name's part after the first "_", at most 4 characters
    std::string folder;    // folder of the executable file
};

// From argv[0] (the name, so that links with other names give other kinds)
// and the executable the system runs (the folder).
ProgramIdentity programIdentity(const char *argv0);

// The record type for `name`: "radi" for "imagora_radi", "" without "_".
std::string kindFromName(const std::string &name);

// "TAVRO_" + the program name in lower case + "_IS_RUNNING".
std::string instanceName(const std::string &programName);

}  // namespace imagora
