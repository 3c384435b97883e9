/*
 * Derives the limits' numbers: the maximum length, the parameter packed for the host, and a line's
 * typing limit. It also tests a text's length and lines against them.
 */
#include "library/changes/limits.h"

#include <algorithm>
#include <cstdlib>

namespace scribo::changes {

int32_t Limits::charsMagnitude() const
{
    return maxChars == INT32_MIN ? INT32_MAX : std::abs(maxChars);
}

int64_t Limits::maxLength() const
{
    if (maxLines <= 0 || charsMagnitude() <= 0)
        return 0;
    // Each line counts its characters plus two for CR LF, plus two overall; 10 lines of 80 give 10
    // * 82 + 2 = 822.
    return int64_t(maxLines) * (int64_t(charsMagnitude()) + 2) + 2;
}

int32_t Limits::setEditorParam() const
{
    uint32_t low = static_cast<uint32_t>(charsMagnitude()) & 0x7FFF;
    if (maxChars < 0)
        low |= 0x8000;
    // Lines go in the high 16 bits, capped at 0xFFFF. The character magnitude goes in the low 15
    // bits, with bit 15 set for a hard limit: 80 lines of hard 60 give 0x0050803C.
    return static_cast<int32_t>(static_cast<uint32_t>(std::min(maxLines, 0xFFFF)) << 16 | low);
}

int32_t Limits::lineLimit(const QString &line) const
{
    if (maxChars >= 0)
        return 0;
    // The limit is widened by 14 in an item line and capped at INT32_MAX, since INT32_MAX + 14
    // would overflow int32_t.
    int64_t limit = int64_t(charsMagnitude()) + (line.contains(QLatin1String("<[")) ? 14 : 0);
    return static_cast<int32_t>(std::min<int64_t>(limit, INT32_MAX));
}

bool Limits::exceeded(int64_t length, const QStringList &lines) const
{
    int64_t maximum = maxLength();
    if (maximum == 0)
        return false;
    int64_t slack = 0;
    for (const QString &line : lines)
        if (line.size() + 2 < charsMagnitude())
            slack += charsMagnitude() - line.size() + 2;
    return length >= maximum + slack || lines.size() > maxLines;
}

QString limitWarning(const QString &text, int32_t maxLines, const QLocale &locale)
{
    QString number = locale.toString(maxLines);
    QString message = text.contains(QLatin1Char('#')) ? QString(text).replace(QLatin1Char('#'), number) : text + number;
    return message + QString(6, QLatin1Char(' '));
}

}  // namespace scribo::changes
