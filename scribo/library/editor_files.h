// The names of the editor's files: the path system's per-user settings file
// (kind 9) named after the host program with a suffix ("EdDll", "EdGdt",
// "EdPhr"). They are read and written with tavro::client::IniFile over the
// bound library (library/tavrolib.h).
#pragma once

#include <QByteArray>

namespace scribo {

// The file for `suffix` with `extension`, empty when the path system gives
// none.
QByteArray editorFileName(const char *suffix, const char *extension = "ini");

}  // namespace scribo
