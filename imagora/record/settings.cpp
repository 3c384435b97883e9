/*
 * Maps Settings to and from the INI file through tavro::client::IniFile, section by section, and
 * packs the window placement into a 44-byte record. readSettings gives each key a fallback and
 * clamps or drops values out of range, so a partial or damaged file still yields usable settings.
 * readPacs handles the PACS section for it. writeSettings writes the same keys back, with the
 * lists and window state as upper-case hexadecimal, and reports failure only after trying every
 * key. encodePlacement and decodePlacement build the little-endian int32 fields with putInt and
 * intAt, and decoding refuses rectangles no screen could show.
 */
#include "record/settings.h"

#include "tavrolib/client.hpp"
#include "tavrolib/client_ini.hpp"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::fromLibraryName;
using tavro::client::toLibrary;
using tavro::client::toLibraryName;

namespace {

// This is the byte count stored at offset 0 of the record, and decodePlacement requires it there.
constexpr int kPlacementSize = 44;
// These are the show-state values at offset 8. On decoding, any value other than kShowMaximised
// counts as not maximised.
constexpr int kShowNormal = 1, kShowMaximised = 3;

// Assembles four bytes little-endian, starting from the last: bytes 2C 00 00 00 give 44. Callers
// keep at+3 inside b; decodePlacement checks the size is 44 first.
int32_t intAt(const QByteArray &b, int at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return int32_t(v);
}

// Writes the low byte first, the inverse of intAt.
void putInt(QByteArray &b, int at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(uint32_t(value) >> (8 * i));
}

// Any character that is not a hex digit, or an odd count, gives an empty array. A damaged value is
// therefore dropped whole instead of partly decoded.
QByteArray fromHex(const QByteArray &hex)
{
    for (char c : hex)
        if (!std::isxdigit(uint8_t(c)))
            return {};
    return hex.size() % 2 == 0 ? QByteArray::fromHex(hex) : QByteArray();
}

// The nodes as "Node1Name", "Node1Ae", ... up to "Nodes"; a node without
// AE title or host is dropped, out-of-range numbers fall back to defaults.
PacsSettings readPacs(tavro::client::IniFile &ini)
{
    PacsSettings p;
    // A value out of range is replaced by the fallback, not pulled to the nearest edge: a
    // ReceivePort of 70000 becomes 11113, not 65535.
    const auto inRange = [](int value, int low, int high, int fallback) {
        return value >= low && value <= high ? value : fallback;
    };
    const QString ae = fromLibrary(ini.readText("PACS", "AeTitle").constData()).trimmed();
    // An empty AE title, or one longer than 16 characters, leaves PacsSettings' default in place.
    if (!ae.isEmpty() && ae.size() <= 16)
        p.aeTitle = ae;
    p.receivePort = inRange(ini.readInt("PACS", "ReceivePort", 11113), 1, 65535, 11113);
    p.connectSeconds = inRange(ini.readInt("PACS", "ConnectTimeout", 10), 1, 600, 10);
    p.responseSeconds = inRange(ini.readInt("PACS", "ResponseTimeout", 30), 1, 3600, 30);
    // The count is clamped to 0..kMaxPacsNodes, so nodes numbered beyond it are never read.
    const int count = std::clamp(ini.readInt("PACS", "Nodes", 0), 0, kMaxPacsNodes);
    for (int i = 1; i <= count; ++i) {
        // Keys carry the number between "Node" and the field, as in "Node2Host".
        const auto key = [i](const char *what) { return QByteArray("Node") + QByteArray::number(i) + what; };
        PacsNodeSetting node;
        node.name = fromLibrary(ini.readText("PACS", key("Name").constData()).constData());
        node.aeTitle = fromLibrary(ini.readText("PACS", key("Ae").constData()).constData()).trimmed();
        node.host = fromLibrary(ini.readText("PACS", key("Host").constData()).constData()).trimmed();
        node.port = inRange(ini.readInt("PACS", key("Port").constData(), 104), 1, 65535, 104);
        node.caFile = fromLibraryName(ini.readText("PACS", key("CaFile").constData()).constData());
        if (node.aeTitle.isEmpty() || node.host.isEmpty())
            continue;
        // A node without a name is listed under its AE title.
        if (node.name.isEmpty())
            node.name = node.aeTitle;
        p.nodes.push_back(node);
    }
    // Node indexes the nodes kept after dropping, clamped into range: with 3 kept and Node=7 it
    // becomes 2, and with none kept it is 0.
    p.node = p.nodes.empty() ? 0 : std::clamp(ini.readInt("PACS", "Node", 0), 0, int(p.nodes.size()) - 1);
    return p;
}

}  // namespace

Settings readSettings(const IniFunctions &functions, const QString &file)
{
    tavro::client::IniFile ini(&functions, toLibraryName(file));
    Settings s;
    s.tempPath = fromLibraryName(ini.readText("APPLICATION", "TempPath").constData());
    s.dataPath = fromLibraryName(ini.readText("APPLICATION", "DataPath").constData());
    s.exePath = fromLibraryName(ini.readText("APPLICATION", "ExePath").constData());
    s.exeParams = fromLibrary(ini.readText("APPLICATION", "ExeParams").constData());
    s.waitUntilStop = ini.readBool("APPLICATION", "WaitUntilStop", false);
    s.clearData = ini.readBool("APPLICATION", "ClearData", false);
    // Intervals under 100 are raised to 100, so 20 becomes 100.
    s.checkInterval = std::max(100, ini.readInt("SETTING", "CheckInterval", 100));
    // A negative line limit becomes 0.
    s.reportMaxLines = std::max(0, ini.readInt("SETTING", "ReportMaxLines", 10));
    s.windowState = fromHex(ini.readText("APPLICATION", "CtrlWindowState"));
    // The list is the hexadecimal form of the newline-joined examinations that writeSettings
    // stores. Each line is trimmed, and blank lines are dropped.
    const QByteArray list = fromHex(ini.readText("EXAMS", "List"));
    for (const QByteArray &line : list.split('\n'))
        if (!line.trimmed().isEmpty())
            s.exams << fromLibrary(line.trimmed().constData());
    s.examIndex = ini.readInt("EXAMS", "Index", 0);
    // A first start (no settings file yet) shows pictures fitted and videos
    // frame by frame; a file without the keys keeps the stored defaults.
    const bool fresh = !QFileInfo::exists(file);
    // fresh turns the fallback to false for these two keys only. The other PICTURE keys fall back
    // to true either way.
    s.loop = ini.readBool("PICTURE", "Dokola", !fresh);
    s.trueSize = ini.readBool("PICTURE", "TrueSize", !fresh);
    s.maskOn = ini.readBool("PICTURE", "MaskOn", true);
    s.thumbnails = ini.readBool("PICTURE", "Thumbnails", true);
    // The mark width is pulled into 1..3, so 5 becomes 3 and 0 becomes 1.
    s.markWidth = std::clamp(ini.readInt("MASK", "Width", 1), 1, 3);
    s.markColour = uint32_t(ini.readInt("MASK", "Color", 0xFF0000));
    s.userColour = uint32_t(ini.readInt("MASK", "User", 33023));
    s.markShape = ini.readInt("MASK", "Shape", 4);
    // Each foil component is pulled into 0..255, so 300 becomes 255 and -4 becomes 0.
    auto byte = [&](const char *key, int fallback) {
        return std::clamp(ini.readInt("ALPHABLEND", key, fallback), 0, 255);
    };
    s.foilLevel = byte("Trans", 0);
    s.foilRed = byte("Red", 128);
    s.foilGreen = byte("Green", 128);
    s.foilBlue = byte("Blue", 128);
    // Earlier versions wrote this key percent-encoded; their value counts
    // until the key is written as it is named.
    s.foilLock = ini.readBool("ALPHABLEND", "R+G+B", ini.readBool("ALPHABLEND", "R%2BG%2BB", true));
    s.foilOn = ini.readBool("ALPHABLEND", "AlphaBlend", true);
    s.maskVisible = ini.readBool("ALPHABLEND", "MaskVisible", true);
    // A fallback of -1 for both coordinates marks a window as not placed yet.
    s.alphaPlace = {ini.readInt("APPLICATION", "AlphaLeft", -1), ini.readInt("APPLICATION", "AlphaTop", -1)};
    s.setPlace = {ini.readInt("APPLICATION", "SetLeft", -1), ini.readInt("APPLICATION", "SetTop", -1)};
    s.printPlace = {ini.readInt("APPLICATION", "PrintLeft", -1), ini.readInt("APPLICATION", "PrintTop", -1)};
    s.rememberPrinter = ini.readBool("PRINT", "Remember", false);
    s.printer = fromLibrary(ini.readText("PRINT", "Printer").constData());
    // A photo prints as the user sees it, with its marks, unless the
    // settings say otherwise.
    s.invertPrint = ini.readBool("PRINT", "InvertPrint", false);
    s.brightPrint = ini.readBool("PRINT", "BrightPrint", false);
    s.maskPrint = ini.readBool("PRINT", "MaskPrint", true);
    s.printCharSet = ini.readInt("PRINT", "CharSet", 238);
    s.pacs = readPacs(ini);
    // Presets without a name or with a width below 1 are left out.
    const int presets = std::clamp(ini.readInt("WINDOWS", "Count", 0), 0, kMaxWindowPresets);
    for (int i = 1; i <= presets; ++i) {
        // Here the number follows the field name, as in "Name1", unlike the node keys.
        const auto key = [i](const char *what) { return QByteArray(what) + QByteArray::number(i); };
        WindowPreset preset;
        preset.name = fromLibrary(ini.readText("WINDOWS", key("Name").constData()).constData()).trimmed();
        preset.centre = ini.readInt("WINDOWS", key("Centre").constData(), 0);
        preset.width = ini.readInt("WINDOWS", key("Width").constData(), 0);
        if (!preset.name.isEmpty() && preset.width >= 1)
            s.windowPresets.push_back(preset);
    }
    return s;
}

bool writeSettings(const IniFunctions &functions, const QString &file, const Settings &s)
{
    tavro::client::IniFile ini(&functions, toLibraryName(file));
    bool ok = true;
    auto text = [&](const char *section, const char *key, const QByteArray &value) {
        // The write runs before `&& ok`, so every key is still attempted after a failure; ok ends
        // false if any write failed.
        ok = ini.writeText(section, key, value) && ok;
    };
    auto number = [&](const char *section, const char *key, int32_t value) {
        ok = ini.writeInt(section, key, value) && ok;
    };
    auto truth = [&](const char *section, const char *key, bool value) {
        ok = ini.writeBool(section, key, value) && ok;
    };
    text("APPLICATION", "TempPath", toLibraryName(s.tempPath));
    text("APPLICATION", "DataPath", toLibraryName(s.dataPath));
    text("APPLICATION", "ExePath", toLibraryName(s.exePath));
    text("APPLICATION", "ExeParams", toLibrary(s.exeParams));
    truth("APPLICATION", "WaitUntilStop", s.waitUntilStop);
    truth("APPLICATION", "ClearData", s.clearData);
    number("SETTING", "CheckInterval", s.checkInterval);
    number("SETTING", "ReportMaxLines", s.reportMaxLines);
    // Upper-case hexadecimal, which fromHex reads back.
    text("APPLICATION", "CtrlWindowState", s.windowState.toHex().toUpper());
    // The examinations are joined by newlines in the library's encoding before the hex step, which
    // readSettings splits on reading.
    text("EXAMS", "List", toLibrary(s.exams.join('\n')).toHex().toUpper());
    number("EXAMS", "Index", s.examIndex);
    truth("PICTURE", "Dokola", s.loop);
    truth("PICTURE", "TrueSize", s.trueSize);
    truth("PICTURE", "MaskOn", s.maskOn);
    truth("PICTURE", "Thumbnails", s.thumbnails);
    number("MASK", "Width", s.markWidth);
    number("MASK", "Color", int32_t(s.markColour));
    number("MASK", "User", int32_t(s.userColour));
    number("MASK", "Shape", s.markShape);
    number("ALPHABLEND", "Trans", s.foilLevel);
    number("ALPHABLEND", "Red", s.foilRed);
    number("ALPHABLEND", "Green", s.foilGreen);
    number("ALPHABLEND", "Blue", s.foilBlue);
    truth("ALPHABLEND", "R+G+B", s.foilLock);
    truth("ALPHABLEND", "AlphaBlend", s.foilOn);
    truth("ALPHABLEND", "MaskVisible", s.maskVisible);
    number("APPLICATION", "AlphaLeft", s.alphaPlace.x());
    number("APPLICATION", "AlphaTop", s.alphaPlace.y());
    number("APPLICATION", "SetLeft", s.setPlace.x());
    number("APPLICATION", "SetTop", s.setPlace.y());
    number("APPLICATION", "PrintLeft", s.printPlace.x());
    number("APPLICATION", "PrintTop", s.printPlace.y());
    truth("PRINT", "Remember", s.rememberPrinter);
    text("PRINT", "Printer", toLibrary(s.printer));
    truth("PRINT", "InvertPrint", s.invertPrint);
    truth("PRINT", "BrightPrint", s.brightPrint);
    truth("PRINT", "MaskPrint", s.maskPrint);
    number("PRINT", "CharSet", s.printCharSet);
    text("PACS", "AeTitle", toLibrary(s.pacs.aeTitle));
    number("PACS", "ReceivePort", s.pacs.receivePort);
    number("PACS", "ConnectTimeout", s.pacs.connectSeconds);
    number("PACS", "ResponseTimeout", s.pacs.responseSeconds);
    // At most kMaxWindowPresets presets are written, and "Count" tells how many.
    const int presets = std::min(int(s.windowPresets.size()), kMaxWindowPresets);
    number("WINDOWS", "Count", presets);
    for (int i = 1; i <= presets; ++i) {
        const WindowPreset &preset = s.windowPresets[size_t(i - 1)];
        const auto key = [i](const char *what) { return QByteArray(what) + QByteArray::number(i); };
        text("WINDOWS", key("Name").constData(), toLibrary(preset.name));
        number("WINDOWS", key("Centre").constData(), preset.centre);
        number("WINDOWS", key("Width").constData(), preset.width);
    }
    const int count = std::min(int(s.pacs.nodes.size()), kMaxPacsNodes);
    number("PACS", "Nodes", count);
    // Node is written as held; readPacs clamps it into the written nodes on reading.
    number("PACS", "Node", s.pacs.node);
    for (int i = 1; i <= count; ++i) {
        const PacsNodeSetting &node = s.pacs.nodes[size_t(i - 1)];
        const auto key = [i](const char *what) { return QByteArray("Node") + QByteArray::number(i) + what; };
        text("PACS", key("Name").constData(), toLibrary(node.name));
        text("PACS", key("Ae").constData(), toLibrary(node.aeTitle));
        text("PACS", key("Host").constData(), toLibrary(node.host));
        number("PACS", key("Port").constData(), node.port);
        text("PACS", key("CaFile").constData(), toLibraryName(node.caFile));
    }
    return ok;
}

QByteArray encodePlacement(const Placement &p)
{
    // The array starts zero-filled, so the flags at offset 4 stay 0.
    QByteArray b(kPlacementSize, '\0');
    putInt(b, 0, kPlacementSize);
    putInt(b, 8, p.maximised ? kShowMaximised : kShowNormal);
    for (int at : {12, 16, 20, 24})
        putInt(b, at, -1);
    putInt(b, 28, p.normal.left());
    putInt(b, 32, p.normal.top());
    // QRect's right() and bottom() are inclusive while the record holds exclusive edges. A
    // rectangle at (10, 20) of 800×600 has right() 809, which is stored as 810.
    putInt(b, 36, p.normal.right() + 1);
    putInt(b, 40, p.normal.bottom() + 1);
    return b;
}

std::optional<Placement> decodePlacement(const QByteArray &b)
{
    // Besides the size, only the low byte of the length field at offset 0 is checked.
    if (b.size() != kPlacementSize || uint8_t(b[0]) != kPlacementSize)
        return std::nullopt;
    // The values are widened to int64 so the width and height differences below cannot overflow.
    const int64_t left = intAt(b, 28), top = intAt(b, 32), right = intAt(b, 36), bottom = intAt(b, 40);
    constexpr int64_t kFar = 100000, kLargest = 20000, kSmallest = 100;
    // Any edge beyond ±100000 rejects the whole record.
    for (int64_t v : {left, top, right, bottom})
        if (v < -kFar || v > kFar)
            return std::nullopt;
    // Width and height must each lie in 100..20000, so a window 50 wide is refused.
    if (right - left < kSmallest || bottom - top < kSmallest || right - left > kLargest || bottom - top > kLargest)
        return std::nullopt;
    Placement p;
    // One is subtracted to turn the stored exclusive edges back into QRect's inclusive ones.
    p.normal = QRect(QPoint(int(left), int(top)), QPoint(int(right - 1), int(bottom - 1)));
    p.maximised = intAt(b, 8) == kShowMaximised;
    return p;
}

}  // namespace imagora
