// The viewer's INI files (its settings file, its release file) through the
// library's INI functions: section and key names reach the file byte for
// byte as given ("R+G+B"), texts stay in the library's code page, lines end
// with CR LF, and the file's other lines are kept.
#pragma once

#include "libraries.h"

#include <QByteArray>
#include <QString>

namespace imagora {

// An open INI file; one that could not be opened reads as defaults and
// refuses every write.
class IniFile {
public:
    IniFile(const IniFunctions &functions, const QString &file);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // A missing key, or a value that is no number, reads as `fallback`.
    int32_t readInt(const char *section, const char *key, int32_t fallback);
    // A number (not 0 is true), or "true" or "false" as earlier versions of
    // the viewer wrote them.
    bool readBool(const char *section, const char *key, bool fallback);
    // The value's bytes, of any length.
    QByteArray readText(const char *section, const char *key, const QByteArray &fallback = {});

    // False when the value could not be written.
    bool writeInt(const char *section, const char *key, int32_t value);
    bool writeBool(const char *section, const char *key, bool value);
    bool writeText(const char *section, const char *key, const QByteArray &value);

private:
    bool access(const char *section, const char *key, void *value, int32_t kind, bool write);

    const IniFunctions &functions_;
    TavroIni handle_ = nullptr;
};

}  // namespace imagora
