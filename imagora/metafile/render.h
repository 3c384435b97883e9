// Metafiles, WMF (with or without the 22-byte placeable header) and EMF,
// played by our own small player onto a QPainter.
//
// The player covers what devices write: bitmap records, lines and
// polylines, polygons and polypolygons, rectangles, round rectangles,
// ellipses, text, the pen, brush and font object tables, and the window
// and viewport mapping. Any other record is skipped and counted.
//
// The picture has the metafile's natural size: a placeable WMF's bounding
// box in its units per inch at 96 dpi, a plain WMF's viewport or window
// extent, an EMF's frame at 96 dpi (its bounds when the frame is unusable).
// A side longer than `kMetafileSideLimit` scales the whole picture down.
// Drawing starts on white.
//
// Hostile files stay harmless: every record length is checked against the
// buffer and a record of size 0 ends the walk, object indices and point
// counts are checked, and bitmaps are bounded by `kPictureLimitBytes`.
// Text needs fonts, so it is drawn only in a GUI application.
#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace imagora {

// The longest side of a drawn metafile, in pixels.
inline constexpr int kMetafileSideLimit = 4096;

struct Metafile {
    QImage picture;     // 24-bit; null when nothing was drawn or not a metafile
    bool recognised = false;
    int skipped = 0;    // records the player does not draw
};

// Plays the metafile in `bytes`, whichever of the two kinds it is.
Metafile playMetafile(std::span<const uint8_t> bytes);

}  // namespace imagora
