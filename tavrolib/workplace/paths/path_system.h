// The settings of the path system: company, program, mode and program
// folder, as C04_PS_InitPathSystem leaves them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::pathsys {

enum class ProgramFolder : int {
    None = -1,        // not initialised
    Standard = 0,     // the program-files folder
    Application = 1,  // the application folder
    Explicit = 2,     // a folder the program named
};

struct Settings {
    bool active = false;
    std::string company;      // cleaned, at most 100 characters
    std::string userCompany;  // company + INI path modifier, at most 100 characters
    std::string program;      // cleaned, at most 100 characters
    int32_t mode = 0;         // the path-system mode (low 16 bits)
    ProgramFolder folderKind = ProgramFolder::None;
    std::string programFolder;  // with its trailing separator; empty when refused or standard
};

const Settings &settings();

// Puts back settings taken earlier with settings() (a default Settings is
// the state before the first initialisation).
void restore(Settings saved);

// The program name: the path system's, else the executable's file name
// without its extension.
std::string programName();

// The file that a relative `name` stands for in the program's automatic
// path (the library's hook for the core's file functions).
std::string fileNameInAutoPath(std::string_view name);

}  // namespace tavro::pathsys
