/*
 * Turns the 16-bit text style flags into a Qt font and colour, reading any negative value as the
 * default style.
 */
#include "panels/text_style.h"

namespace tavro::panels {

namespace {

int32_t effective(int32_t flags)
{
    return flags < 0 ? kDefaultTextStyle : flags;
}

}  // namespace

QFont styledFont(const QFont &base, int32_t flags)
{
    flags = effective(flags);
    QFont font = base;
    font.setBold((flags & 1) != 0);
    font.setItalic((flags & 2) != 0);
    font.setUnderline((flags & 4) != 0);
    font.setStrikeOut((flags & 8) != 0);
    // Four size bits give 6..21 points; e.g. 32 gives (32 >> 4) & 15 = 2, which is 8 points.
    font.setPointSize(((flags >> 4) & 15) + 6);
    return font;
}

QColor styledColour(int32_t flags)
{
    static const QRgb colours[16] = {
        0x000000, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF,
    };
    return QColor(colours[(effective(flags) >> 12) & 15]);
}

}  // namespace tavro::panels
