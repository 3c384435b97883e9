// The editor's INI files through the library's INI functions, and their
// names: the path system's per-user settings file (kind 9) named after the
// host program with a suffix ("EdDll", "EdGdt", "EdPhr").
#pragma once

#include <QByteArray>

#include "tavrolib/c15_ini.h"

#include <cstdint>

namespace scribo {

struct Library;

// The file for `suffix` with `extension`, empty when the path system gives
// none.
QByteArray editorFileName(const char *suffix, const char *extension = "ini");

// An open INI file; a file that could not be opened reads as defaults and
// refuses every write.
class IniFile {
public:
    explicit IniFile(const QByteArray &file);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // Read values keep `value` when the key is missing.
    void readInt(const char *section, const char *key, int32_t &value);
    void readBool(const char *section, const char *key, bool &value);
    void readText(const char *section, const char *key, QByteArray &value);
    bool writeInt(const char *section, const char *key, int32_t value);
    bool writeBool(const char *section, const char *key, bool value);
    bool writeText(const char *section, const char *key, const QByteArray &value);

private:
    bool access(const char *section, const char *key, void *value, int32_t kind, bool write);

    const Library *functions_;
    TavroIni handle_ = nullptr;
};

}  // namespace scribo
