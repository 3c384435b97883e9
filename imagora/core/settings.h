// The viewer's per-user settings file: read at start, written at close.
// Binary values (the window placement, the examination list) are stored as
// hexadecimal text.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace imagora {

struct Settings {
    QString tempPath;
    QString dataPath;
    QString exePath;               // acquisition program started in stand-alone mode
    QString exeParams;
    bool waitUntilStop = false;
    bool clearData = false;
    int checkInterval = 100;       // at least 100 ms
    int reportMaxLines = 10;       // line limit of the report editor
    QByteArray windowState;        // the 44-byte placement record as stored
    QStringList exams;
    int examIndex = 0;
};

Settings readSettings(const QString &file);
// False when the file could not be written.
bool writeSettings(const QString &file, const Settings &settings);

// The window placement record (44 bytes: length, flags, show state, minimised
// and maximised positions, normal rectangle; little-endian int32).
struct Placement {
    QRect normal;
    bool maximised = false;
};
QByteArray encodePlacement(const Placement &placement);
// Nothing for a record whose length byte is not 44 or whose rectangle is
// not a window a screen could show.
std::optional<Placement> decodePlacement(const QByteArray &record);

}  // namespace imagora
