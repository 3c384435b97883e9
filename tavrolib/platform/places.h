// Where files live: the special-folder table and the session's runtime folder.
//
// Every place maps to an XDG or FHS location. When the environment variable
// TAVRO_ROOT is set, every place lies under that folder instead (the user's
// home becomes TAVRO_ROOT/home) and the XDG variables are not read, so tests
// and demos never touch the real folders.
#pragma once

#include <string>

namespace tavro::platform {

// The TAVRO_ROOT folder without a trailing slash, or empty when it is not set.
// Like every place here, in the library's code page.
std::string tavroRoot();

// The same as the system writes it (UTF-8), for the place lookups themselves.
std::string systemRoot();

// The machine's temporary place that every user shares: $TMPDIR when it
// is an absolute folder, else /tmp; as the system writes it, with a
// trailing '/'. The user's own temporary folder (special folder 10) and,
// without a session folder, the runtime folder are private folders in it.
std::string temporaryBase();

// The special folder `number` (the numbering of module C11) with a trailing
// '/', or empty when the number names no place on this system.
std::string specialFolder(int number);

// The private runtime folder of this user's session (created with mode 0700
// when missing), with a trailing '/'. Lock files, the window table and the
// name tables live here. Empty (and said once on stderr) when it cannot be
// created or is not a private folder of this user.
std::string runtimeFolder();

// The runtime folder outside TAVRO_ROOT, before it is made private:
// "tavro" in the session's folder, `xdg` ($XDG_RUNTIME_DIR, may be null)
// or else `runUser` (/run/user/UID), each only when it is an absolute folder
// of this user that no one else may write; else the predictable
// `temporary` + "tavro-UID" (`temporary` ends with '/'), which another user
// may have made first.
std::string sessionCandidate(const char *xdg, const std::string &runUser, const std::string &temporary);

// A short key that tells sessions apart in names of shared objects (shared
// memory): derived from the user and TAVRO_ROOT.
std::string sessionKey();

}  // namespace tavro::platform
