// The functions of lib_tavrolib.so that the editor uses, bound by name from
// the copy the host has loaded (one library state per process); when the
// host has not loaded it, it is loaded by name.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace scribo {

struct Library {
    void (*errWatch)(int32_t number, const char *text, int32_t level, int32_t mode, uint8_t enable,
                     int32_t reserved);
    uint8_t (*txInit)(int32_t length, int32_t count, const char *source);
    const char *(*getFolderFile)(int32_t kind, uint8_t withFile, int32_t reserved, const char *name,
                                 const char *modifier, const char *extension);
    const char *(*getApplicationPath)();
    void (*getUnicodeConvert)(int32_t *codePage, uint32_t *toWide, uint32_t *toNarrow);
    uint8_t (*iniOpen)(void **handle, const char *file);
    void *(*iniReadWrite)(void **handle, const char *section, const char *key, void *value, int32_t kind,
                          uint8_t write, int32_t *counter);
    void (*iniClose)(void **handle);
    int32_t (*nameToSystem)(const char *name, char *out, int32_t size);
    int32_t (*nameFromSystem)(const char *name, char *out, int32_t size);
};

// The bound functions; null when the library or one of its names is
// missing (each missing one is named on stderr). Binding is tried again on
// the next call after a failure.
const Library *library();

// The Windows code page of the library's 8-bit texts (1250 by default).
int libraryCodePage();

// Texts of the C interface, in the library's code page.
QString fromLibrary(const char *text);
QByteArray toLibrary(const QString &text);

// Names (paths, file names) of the C interface, by the library's rule for
// names it hands to the system (tavro_text.h).
QString fromLibraryName(const char *name);
QByteArray toLibraryName(const QString &name);

}  // namespace scribo
