/*
 * Wraps the library's C15 INI calls in an object that opens a file in its constructor and closes
 * it in its destructor. Every read and write goes through access, which does nothing and returns
 * false when no handle was obtained. editorFileName builds the names of these files from the host
 * program's base name and a suffix.
 */
#include "library/ini_file.h"

#include "library/tavrolib.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace scribo {

namespace {

constexpr int32_t kIniBool = 1;
constexpr int32_t kIniInt = 2;
constexpr int32_t kIniText = 1000;
constexpr int32_t kTextLength = 255;

}  // namespace

QByteArray editorFileName(const char *suffix, const char *extension)
{
    const Library *functions = library();
    if (!functions)
        return {};
    // The host program's file name without folder and extension.
    QByteArray host = toLibraryName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    const char *name = functions->C04_PS_GetFolderFile(9, 1, 0, (host + suffix).constData(), nullptr, extension);
    // A null return from the library becomes a null array, which stands for no file.
    return name ? QByteArray(name) : QByteArray();
}

IniFile::IniFile(const QByteArray &file) : functions_(library())
{
    if (functions_ && !file.isEmpty())
        functions_->C15_IniOpen(&handle_, file.constData());
}

IniFile::~IniFile()
{
    // The file is closed only when opening gave a handle.
    if (handle_)
        functions_->C15_IniClose(&handle_);
}

bool IniFile::access(const char *section, const char *key, void *value, int32_t kind, bool write)
{
    return handle_ && functions_->C15_IniReadWrite(&handle_, section, key, value, kind, write, nullptr);
}

void IniFile::readInt(const char *section, const char *key, int32_t &value)
{
    access(section, key, &value, kIniInt, false);
}

void IniFile::readBool(const char *section, const char *key, bool &value)
{
    // The byte starts as the current value, so a read that leaves it untouched keeps that value.
    uint8_t byte = value;
    access(section, key, &byte, kIniBool, false);
    value = byte != 0;
}

void IniFile::readText(const char *section, const char *key, QByteArray &value)
{
    // Up to 255 bytes of the current value go into a zero-filled 256-byte buffer. The extra byte
    // keeps a terminating zero, and the read's kind carries the buffer length added to kIniText.
    QByteArray buffer = value.left(kTextLength);
    buffer.resize(kTextLength + 1, '\0');
    if (access(section, key, buffer.data(), kIniText + kTextLength, false))
        value = QByteArray(buffer.constData());
}

bool IniFile::writeInt(const char *section, const char *key, int32_t value)
{
    return access(section, key, &value, kIniInt, true);
}

bool IniFile::writeBool(const char *section, const char *key, bool value)
{
    uint8_t byte = value;
    return access(section, key, &byte, kIniBool, true);
}

bool IniFile::writeText(const char *section, const char *key, const QByteArray &value)
{
    // Copied because the call takes a non-const pointer.
    QByteArray text = value;
    return access(section, key, text.data(), kIniText, true);
}

}  // namespace scribo
