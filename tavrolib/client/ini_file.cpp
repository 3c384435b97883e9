/*
 * Wraps the library's INI functions in an object that opens one file when built and closes it when
 * destroyed. Every read and write goes through access, which fails while no handle is open. Reads
 * hand the library a buffer that already holds the fallback, which the library leaves in place.
 */
#include "tavrolib/client_ini.hpp"

namespace tavro::client {

namespace {

// A text is read with room for this many characters first, and with twice
// as much while it fills the room, up to the largest.
constexpr int32_t kFirstRoom = 1024, kLargestRoom = 1 << 24;

}  // namespace

IniFile::IniFile(const IniFunctions *functions, const QByteArray &file) : functions_(functions)
{
    // A null table or an empty name leaves handle_ null, so every later access fails and every
    // read returns its fallback.
    if (functions_ && !file.isEmpty())
        functions_->C15_IniOpen(&handle_, file.constData());
}

IniFile::~IniFile()
{
    if (handle_)
        functions_->C15_IniClose(&handle_);
}

bool IniFile::access(const char *section, const char *key, void *value, int32_t kind, bool write)
{
    return handle_ && functions_->C15_IniReadWrite(&handle_, section, key, value, kind, write, nullptr);
}

int32_t IniFile::readInt(const char *section, const char *key, int32_t fallback)
{
    // The value is read into fallback itself, so it comes back unchanged when access fails.
    access(section, key, &fallback, TAVRO_INI_INT, false);
    return fallback;
}

bool IniFile::readBool(const char *section, const char *key, bool fallback)
{
    // The words true and false, in any case and with spaces around them, count as they stand; only
    // other text is left to the library's own boolean reading.
    const QByteArray word = readText(section, key).trimmed().toLower();
    if (word == "true" || word == "false")
        return word == "true";
    uint8_t value = fallback;
    access(section, key, &value, TAVRO_INI_BOOL, false);
    return value != 0;
}

QByteArray IniFile::readText(const char *section, const char *key, const QByteArray &fallback)
{
    // Example: a 1500-character value fills the first 1024-character room, so it is read again
    // with room 2048 and returned whole; a value still filling 16,777,216 characters is returned
    // cut there.
    for (int32_t room = kFirstRoom;; room *= 2) {
        // The buffer's text is the default the library leaves in place.
        QByteArray buffer = fallback.left(room);
        // The byte after room stays zero, so the text is terminated even when it fills the room.
        buffer.resize(room + 1, '\0');
        if (!access(section, key, buffer.data(), TAVRO_INI_TEXT + room, false))
            return fallback;
        const QByteArray text(buffer.constData());
        if (text.size() < room || room >= kLargestRoom)
            return text;
    }
}

bool IniFile::writeInt(const char *section, const char *key, int32_t value)
{
    return access(section, key, &value, TAVRO_INI_INT, true);
}

bool IniFile::writeBool(const char *section, const char *key, bool value)
{
    uint8_t byte = value;
    return access(section, key, &byte, TAVRO_INI_BOOL, true);
}

bool IniFile::writeText(const char *section, const char *key, const QByteArray &value)
{
    // The value is copied because the library is given a writable pointer.
    QByteArray text = value;
    return access(section, key, text.data(), TAVRO_INI_TEXT, true);
}

}  // namespace tavro::client
