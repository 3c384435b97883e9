// The special folders as the path system takes them.
#pragma once

#include <string>

namespace tavro::pathsys {

// C11_GetSpecialFolders(number): the folder with a trailing '/', or empty.
std::string specialFolder(int number);

// The folder the path system uses for `number`: the emulated folder while
// the folder emulation serves that number, otherwise specialFolder.
std::string baseFolder(int number);

// The user's store of files written below the program-files folder, at the
// place that mirrors it (special folder 200 + "opt/"), or its emulated
// form; empty when there is none.
std::string virtualProgramFiles();

}  // namespace tavro::pathsys
