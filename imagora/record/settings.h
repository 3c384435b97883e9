// The viewer's per-user settings file: read at start, written at close.
// Binary values (the window placement, the examination list) are stored as
// hexadecimal text.
#pragma once

#include "libraries.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace imagora {

// A PACS node the viewer searches, fetches from and sends to.
struct PacsNodeSetting {
    QString name;
    QString aeTitle;
    QString host;
    int port = 104;
    QString caFile;   // TLS with this CA's certificates when set
    bool operator==(const PacsNodeSetting &) const = default;
};

// A window of the user's for monochrome DICOM pictures, offered in the
// picture's menu beside the built-in CT windows ("WINDOWS" section:
// "Count", then "Name1", "Centre1", "Width1", ...).
struct WindowPreset {
    QString name;
    int centre = 0;
    int width = 1;                 // at least 1
};
inline constexpr int kMaxWindowPresets = 20;

// The viewer's side of PACS work ("PACS" section).
struct PacsSettings {
    QString aeTitle = QStringLiteral("IMAGORA");
    int receivePort = 11113;       // C-MOVE destination, 1..65535
    int connectSeconds = 10;       // 1..600
    int responseSeconds = 30;      // 1..3600
    std::vector<PacsNodeSetting> nodes;   // at most kMaxPacsNodes
    int node = 0;                  // the one the Find window opens with
};
inline constexpr int kMaxPacsNodes = 16;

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
    // Picture display and marks.
    bool loop = true;              // videos play in a loop ("Dokola")
    bool trueSize = true;
    bool maskOn = true;
    bool thumbnails = true;        // the thumbnail strip under the picture ("Thumbnails")
    int markWidth = 1;             // 1..3
    uint32_t markColour = 0xFF0000;
    uint32_t userColour = 33023;
    int markShape = 4;             // 0 rectangles, 4 ellipses, 512 curves
    std::vector<WindowPreset> windowPresets;
    // The foil and the places of the small windows (-1: not placed yet).
    int foilLevel = 0;
    int foilRed = 128, foilGreen = 128, foilBlue = 128;
    bool foilLock = true;
    bool foilOn = true;
    bool maskVisible = true;
    QPoint alphaPlace{-1, -1};
    QPoint setPlace{-1, -1};
    QPoint printPlace{-1, -1};
    // Printing.
    bool rememberPrinter = false;  // select the stored printer at start
    QString printer;               // the printer last used
    bool invertPrint = false;
    bool brightPrint = false;      // the foil blended over the printed picture
    bool maskPrint = true;
    int printCharSet = 238;        // kept for the settings file; Qt's fonts are Unicode
    PacsSettings pacs;
};

// Through the library's INI functions: keys named byte for byte, truth
// values written as 0 and 1.
Settings readSettings(const IniFunctions &functions, const QString &file);
// False when the file could not be written.
bool writeSettings(const IniFunctions &functions, const QString &file, const Settings &settings);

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
