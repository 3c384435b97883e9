// The texts of the window's status line and item counter, from plain data:
// the window only puts them into its labels.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace imagora {

// What the status line tells of the item shown.
struct ItemStatus {
    QDateTime written;   // the item's time
    QString name;
    QString dimensions;  // "[64x48]", "[160x120x12]"; empty when nothing could be shown
    qint64 size = 0;     // the file's size in bytes
};

// "  14.12.2026 11:25:49     chest.jpg   [64x48]    12 345 bytes": the
// date (short), the time (long) and the size as `language` writes them,
// `bytes` the language's word for the unit.
QString statusLine(const ItemStatus &item, const QLocale &language, const QString &bytes);

// The frame of a video going frame by frame: `position` counted from 0.
struct FrameCount {
    int position = 0;
    int length = 0;
};

// The item counter: the item shown, counted from 1, of `count` ("3/3";
// "0/0" with no items, `current` -1), and the frame on screen while a
// video goes frame by frame ("2/2   16/120").
QString counterLine(int current, int count, std::optional<FrameCount> frame = std::nullopt);

// The zoom of the picture shown in whole per cent ("141 %"); empty while
// no picture is shown.
QString zoomLine(bool pictureShown, double zoom);

}  // namespace imagora
