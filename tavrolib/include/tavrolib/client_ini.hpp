// An INI file of a client program (one that loads lib_tavrolib.so at run
// time, client.hpp) through the library's INI functions: section and key
// names reach the file byte for byte as given ("R+G+B"), texts stay in the
// library's code page, lines end with CR LF, and the file's other lines are
// kept. The program binds the three functions once, in its own table:
//
//   struct Api : tavro::client::TextFunctions, tavro::client::IniFunctions { ... };
//   tavro::client::IniFile ini(&api, toLibraryName(file));
//   const int32_t width = ini.readInt("MASK", "Width", 1);
#pragma once

#include "tavrolib/c15_ini.h"
#include "tavrolib/client.hpp"

#include <QByteArray>

#include <cstdint>

namespace tavro::client {

#define TAVRO_CLIENT_INI_FUNCTIONS(X) X(C15_IniOpen) X(C15_IniReadWrite) X(C15_IniClose)

struct IniFunctions {
    TAVRO_CLIENT_TABLE(TAVRO_CLIENT_INI_FUNCTIONS)
};

// An open INI file. One that could not be opened (no functions, an empty
// name, a file the library refuses) reads as defaults and refuses every
// write.
class IniFile {
public:
    // `functions` (may be null) stay the caller's; `file` is a name of the
    // C interface (toLibraryName).
    IniFile(const IniFunctions *functions, const QByteArray &file);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // A missing key, or a value that is no number, reads as `fallback`.
    int32_t readInt(const char *section, const char *key, int32_t fallback);
    // A number (not 0 is true), or "true" or "false" as earlier versions of
    // the programs wrote them.
    bool readBool(const char *section, const char *key, bool fallback);
    // The value's bytes, of any length.
    QByteArray readText(const char *section, const char *key, const QByteArray &fallback = {});

    // False when the value could not be written.
    bool writeInt(const char *section, const char *key, int32_t value);
    bool writeBool(const char *section, const char *key, bool value);
    bool writeText(const char *section, const char *key, const QByteArray &value);

private:
    bool access(const char *section, const char *key, void *value, int32_t kind, bool write);

    const IniFunctions *functions_;
    TavroIni handle_ = nullptr;
};

}  // namespace tavro::client
