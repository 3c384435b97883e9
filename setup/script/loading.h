// Loading the install script: the script file
// "sp.sqs" in the application folder or the file the program parameter
// "/sfile:" names, the development conversion of "/>", and the kind 3
// unscrambling with the installer's script key into a buffer of the
// library's buffer module.
#pragma once

#include <cstdint>

namespace tavro::setup {

// Writes the plain script file `plain` scrambled to `scrambled` (kind 3, the
// script key). True when written.
bool ScrambleScriptFile(const char *plain, const char *scrambled);

// The script file the program uses: "/sfile:" relative to `appFolder` (an
// absolute value as it is), else `appFolder` + "sp.sqs". Into `out` (at most
// 260 characters); returns `out`.
const char *ScriptFileName(const char *appFolder, char *out);

// Finds and loads the script as the window does at start-up: the development
// conversion first (when "/>" names a plain file, relative to the script
// file's folder, whose first 512 bytes contain "#function("), then the
// script file unscrambled into a buffer slot. Returns the slot (0 when there
// is no script); the buffer and its size are C18_GetBufferPtr and
// C18_GetBufferSize of the slot, and the slot is the caller's to close.
int32_t LoadInstallScript(const char *appFolder);

}  // namespace tavro::setup
