/*
 * Builds the status line, item counter and zoom texts from plain values; nothing here reads widget
 * state, so each text depends only on its arguments.
 */
#include "window/status_line.h"

#include <cmath>

namespace imagora {

QString statusLine(const ItemStatus &item, const QLocale &language, const QString &bytes)
{
    return "  " + language.toString(item.written.date(), QLocale::ShortFormat) + " " +
           language.toString(item.written.time(), QLocale::LongFormat) + "     " + item.name + "   " +
           item.dimensions + "    " + language.toString(item.size) + " " + bytes;
}

QString counterLine(int current, int count, std::optional<FrameCount> frame)
{
    // Counted from 1: `current` -1 with no items gives "0/0".
    QString text = QString::number(current + 1) + "/" + QString::number(count);
    if (frame)
        text += "   " + QString::number(frame->position + 1) + "/" + QString::number(frame->length);
    return text;
}

QString zoomLine(bool pictureShown, double zoom)
{
    // The zoom is rounded to whole per cent: 1.414 gives "141 %".
    return pictureShown ? QString::number(std::lround(zoom * 100)) + " %" : QString();
}

}  // namespace imagora
