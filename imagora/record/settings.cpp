#include "record/settings.h"

#include "tavrolib/client.hpp"

#include <QSettings>

#include <algorithm>
#include <cctype>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::toLibrary;

namespace {

constexpr int kPlacementSize = 44;
constexpr int kShowNormal = 1, kShowMaximised = 3;

int32_t intAt(const QByteArray &b, int at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return int32_t(v);
}

void putInt(QByteArray &b, int at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(uint32_t(value) >> (8 * i));
}

QByteArray fromHex(const QString &text)
{
    QByteArray hex = text.toLatin1();
    for (char c : hex)
        if (!std::isxdigit(uint8_t(c)))
            return {};
    return hex.size() % 2 == 0 ? QByteArray::fromHex(hex) : QByteArray();
}

}  // namespace

Settings readSettings(const QString &file)
{
    QSettings ini(file, QSettings::IniFormat);
    Settings s;
    s.tempPath = ini.value("APPLICATION/TempPath").toString();
    s.dataPath = ini.value("APPLICATION/DataPath").toString();
    s.exePath = ini.value("APPLICATION/ExePath").toString();
    s.exeParams = ini.value("APPLICATION/ExeParams").toString();
    s.waitUntilStop = ini.value("APPLICATION/WaitUntilStop", false).toBool();
    s.clearData = ini.value("APPLICATION/ClearData", false).toBool();
    s.checkInterval = std::max(100, ini.value("SETTING/CheckInterval", 100).toInt());
    s.reportMaxLines = std::max(0, ini.value("SETTING/ReportMaxLines", 10).toInt());
    s.windowState = fromHex(ini.value("APPLICATION/CtrlWindowState").toString());
    const QByteArray list = fromHex(ini.value("EXAMS/List").toString());
    for (const QByteArray &line : list.split('\n'))
        if (!line.trimmed().isEmpty())
            s.exams << fromLibrary(line.trimmed().constData());
    s.examIndex = ini.value("EXAMS/Index", 0).toInt();
    s.loop = ini.value("PICTURE/Dokola", true).toBool();
    s.trueSize = ini.value("PICTURE/TrueSize", true).toBool();
    s.maskOn = ini.value("PICTURE/MaskOn", true).toBool();
    s.markWidth = std::clamp(ini.value("MASK/Width", 1).toInt(), 1, 3);
    s.markColour = ini.value("MASK/Color", 0xFF0000).toUInt();
    s.userColour = ini.value("MASK/User", 33023).toUInt();
    s.markShape = ini.value("MASK/Shape", 4).toInt();
    auto byte = [&](const char *key, int fallback) {
        return std::clamp(ini.value(QString("ALPHABLEND/") + key, fallback).toInt(), 0, 255);
    };
    s.foilLevel = byte("Trans", 0);
    s.foilRed = byte("Red", 128);
    s.foilGreen = byte("Green", 128);
    s.foilBlue = byte("Blue", 128);
    s.foilLock = ini.value("ALPHABLEND/R+G+B", true).toBool();
    s.foilOn = ini.value("ALPHABLEND/AlphaBlend", true).toBool();
    s.maskVisible = ini.value("ALPHABLEND/MaskVisible", true).toBool();
    s.alphaPlace = {ini.value("APPLICATION/AlphaLeft", -1).toInt(), ini.value("APPLICATION/AlphaTop", -1).toInt()};
    s.setPlace = {ini.value("APPLICATION/SetLeft", -1).toInt(), ini.value("APPLICATION/SetTop", -1).toInt()};
    s.printPlace = {ini.value("APPLICATION/PrintLeft", -1).toInt(), ini.value("APPLICATION/PrintTop", -1).toInt()};
    s.rememberPrinter = ini.value("PRINT/Remember", false).toBool();
    s.printer = ini.value("PRINT/Printer").toString();
    s.invertPrint = ini.value("PRINT/InvertPrint", true).toBool();
    s.brightPrint = ini.value("PRINT/BrightPrint", false).toBool();
    s.maskPrint = ini.value("PRINT/MaskPrint", false).toBool();
    s.printCharSet = ini.value("PRINT/CharSet", 238).toInt();
    return s;
}

bool writeSettings(const QString &file, const Settings &s)
{
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue("APPLICATION/TempPath", s.tempPath);
    ini.setValue("APPLICATION/DataPath", s.dataPath);
    ini.setValue("APPLICATION/ExePath", s.exePath);
    ini.setValue("APPLICATION/ExeParams", s.exeParams);
    ini.setValue("APPLICATION/WaitUntilStop", s.waitUntilStop);
    ini.setValue("APPLICATION/ClearData", s.clearData);
    ini.setValue("SETTING/CheckInterval", s.checkInterval);
    ini.setValue("SETTING/ReportMaxLines", s.reportMaxLines);
    ini.setValue("APPLICATION/CtrlWindowState", QString::fromLatin1(s.windowState.toHex().toUpper()));
    ini.setValue("EXAMS/List", QString::fromLatin1(toLibrary(s.exams.join('\n')).toHex().toUpper()));
    ini.setValue("EXAMS/Index", s.examIndex);
    ini.setValue("PICTURE/Dokola", s.loop);
    ini.setValue("PICTURE/TrueSize", s.trueSize);
    ini.setValue("PICTURE/MaskOn", s.maskOn);
    ini.setValue("MASK/Width", s.markWidth);
    ini.setValue("MASK/Color", s.markColour);
    ini.setValue("MASK/User", s.userColour);
    ini.setValue("MASK/Shape", s.markShape);
    ini.setValue("ALPHABLEND/Trans", s.foilLevel);
    ini.setValue("ALPHABLEND/Red", s.foilRed);
    ini.setValue("ALPHABLEND/Green", s.foilGreen);
    ini.setValue("ALPHABLEND/Blue", s.foilBlue);
    ini.setValue("ALPHABLEND/R+G+B", s.foilLock);
    ini.setValue("ALPHABLEND/AlphaBlend", s.foilOn);
    ini.setValue("ALPHABLEND/MaskVisible", s.maskVisible);
    ini.setValue("APPLICATION/AlphaLeft", s.alphaPlace.x());
    ini.setValue("APPLICATION/AlphaTop", s.alphaPlace.y());
    ini.setValue("APPLICATION/SetLeft", s.setPlace.x());
    ini.setValue("APPLICATION/SetTop", s.setPlace.y());
    ini.setValue("APPLICATION/PrintLeft", s.printPlace.x());
    ini.setValue("APPLICATION/PrintTop", s.printPlace.y());
    ini.setValue("PRINT/Remember", s.rememberPrinter);
    ini.setValue("PRINT/Printer", s.printer);
    ini.setValue("PRINT/InvertPrint", s.invertPrint);
    ini.setValue("PRINT/BrightPrint", s.brightPrint);
    ini.setValue("PRINT/MaskPrint", s.maskPrint);
    ini.setValue("PRINT/CharSet", s.printCharSet);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QByteArray encodePlacement(const Placement &p)
{
    QByteArray b(kPlacementSize, '\0');
    putInt(b, 0, kPlacementSize);
    putInt(b, 8, p.maximised ? kShowMaximised : kShowNormal);
    for (int at : {12, 16, 20, 24})
        putInt(b, at, -1);
    putInt(b, 28, p.normal.left());
    putInt(b, 32, p.normal.top());
    putInt(b, 36, p.normal.right() + 1);
    putInt(b, 40, p.normal.bottom() + 1);
    return b;
}

std::optional<Placement> decodePlacement(const QByteArray &b)
{
    if (b.size() != kPlacementSize || uint8_t(b[0]) != kPlacementSize)
        return std::nullopt;
    const int64_t left = intAt(b, 28), top = intAt(b, 32), right = intAt(b, 36), bottom = intAt(b, 40);
    constexpr int64_t kFar = 100000, kLargest = 20000, kSmallest = 100;
    for (int64_t v : {left, top, right, bottom})
        if (v < -kFar || v > kFar)
            return std::nullopt;
    if (right - left < kSmallest || bottom - top < kSmallest || right - left > kLargest || bottom - top > kLargest)
        return std::nullopt;
    Placement p;
    p.normal = QRect(QPoint(int(left), int(top)), QPoint(int(right - 1), int(bottom - 1)));
    p.maximised = intAt(b, 8) == kShowMaximised;
    return p;
}

}  // namespace imagora
