// The editor's settings file: the path system's per-user settings file
// named after the host program with "EdDll" appended, read and written
// through the library's INI functions.
#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <optional>

namespace scribo {

struct EditorSettings {
    // -1: keep the window's own value.
    int32_t left = -1, top = -1, width = -1, height = -1;
    QByteArray lineFeed = "[n]";
    QByteArray horizTab = "[t]";
    bool withCrLf = true;
};

class SettingsFile {
public:
    // The file for the editor with notification number `message`; when its
    // folder is missing it is created, and a folder that cannot be created
    // is reported through the error channel (the settings are then not
    // kept).
    explicit SettingsFile(uint32_t message);

    // Reads the values; defaults for a missing file or key.
    EditorSettings read() const;
    // Writes the place and "WithCRLF"; false when the file cannot be written.
    bool write(const QRect &place, bool withCrLf) const;

private:
    QByteArray section() const;

    QByteArray file_;  // empty: no usable file
    uint32_t message_;
};

}  // namespace scribo
