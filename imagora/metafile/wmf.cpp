// The WMF walker. A record is its size in 16-bit words (4 bytes), its
// function (2 bytes) and its parameters, stored in reverse order of the
// drawing call: y before x, bottom and right before top and left.
#include "metafile/dib.h"
#include "metafile/play.h"
#include "tavrolib/client.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace imagora::meta {

using tavro::client::fromLibrary;

namespace {

// This is the first 32-bit word of a placeable file; wmfLayout then skips the 22-byte placeable
// header that comes before the standard one.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The standard header is 18 bytes, which is 9 words (wmfLayout also checks this at header + 2).
// Records start right after it.
constexpr size_t kPlaceableSize = 22, kHeaderSize = 18, kRecordHead = 6;

enum : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kPatBlt = 0x061D,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
    // Objects the player does not draw with; they still take a slot.
    kCreatePalette = 0x00F7,
    kDibCreatePatternBrush = 0x0142,
    kCreatePatternBrush = 0x01F9,
    kCreateRegion = 0x06FF,
};

// Calls `play` with each record's function and parameters until the end
// record, a record of fewer than three words or one that leaves the buffer.
void walk(std::span<const uint8_t> bytes, size_t at, const std::function<void(uint16_t, const Reader &)> &play)
{
    const Reader file(bytes);
    while (file.has(at, kRecordHead)) {
        // Sizes are in 16-bit words, and widening to 64 bits before doubling keeps a huge count
        // from wrapping. Example: 3 words are 6 bytes, just the head, which gives an empty Reader.
        const uint64_t size = uint64_t(file.u32(at)) * 2;
        const uint16_t function = file.u16(at + 4);
        if (size < kRecordHead || function == kEof || !file.has(at, size_t(size)))
            return;
        // The Reader covers only the parameters, so offsets in WmfPlayer count from the first
        // parameter.
        play(function, Reader(bytes.subspan(at + kRecordHead, size_t(size) - kRecordHead)));
        at += size_t(size);
    }
}

QPointF pointAt(const Reader &in, size_t at) { return QPointF(in.s16(at), in.s16(at + 2)); }
// A point stored y first.
QPointF reversedPointAt(const Reader &in, size_t at) { return QPointF(in.s16(at + 2), in.s16(at)); }
// A box stored bottom, right, top, left.
QRectF boxAt(const Reader &in, size_t at)
{
    // The parameters hold the bottom at 0, the right at 2, the top at 4 and the left at 6. They
    // give a box from (left, top) to (right, bottom).
    return QRectF(QPointF(in.s16(at + 6), in.s16(at + 4)), QPointF(in.s16(at + 2), in.s16(at)));
}

// `count` points of x, y from `at`; empty when they are not all there.
QPolygonF pointsAt(const Reader &in, size_t at, size_t count)
{
    // Every count passed here comes from a 16-bit field, so count * 4 cannot overflow.
    if (!in.has(at, count * 4))
        return {};
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        points << pointAt(in, at + 4 * i);
    return points;
}

QString textAt(const Reader &in, size_t at, size_t length)
{
    const auto bytes = in.slice(at, length);
    return fromLibrary(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).constData());
}

// Reads the font record: height at 0, escapement at 4, weight at 8, and the italic, underline and
// strike-out bytes at 10 to 12. From 18 comes a face of at most 32 bytes, ended early by a zero.
FontSpec fontOf(const Reader &in)
{
    FontSpec font;
    font.height = in.s16(0);
    font.escapement = in.s16(4);
    font.weight = in.s16(8);
    font.italic = in.u8(10);
    font.underline = in.u8(11);
    font.strikeOut = in.u8(12);
    QByteArray face;
    for (size_t i = 18; i < 18 + 32 && in.u8(i); ++i)
        face += char(in.u8(i));
    font.face = fromLibrary(face.constData());
    return font;
}

// Turns one record's parameters into calls on the shared Device. Like the EMF player it holds only
// the device reference, and new objects go into the device's lowest free slot.
class WmfPlayer {
public:
    explicit WmfPlayer(Device &device) : device_(device) {}
    // False for a record that is not drawn.
    bool play(uint16_t function, const Reader &in);

private:
    bool polyPolygon(const Reader &in);
    bool text(const Reader &in, size_t at, size_t length, QPointF point, const QRectF *opaque, size_t advancesAt);
    // A bitmap of a record: the DIB at `dibAt`, the source and destination.
    bool bitmap(const Reader &in, size_t dibAt, QRectF source, bool bottomUp, const QRectF &box, uint32_t rop);

    Device &device_;
};

bool WmfPlayer::polyPolygon(const Reader &in)
{
    // The record holds a polygon count at 0, then that many 16-bit point counts, then all the
    // points, one polygon after another.
    const size_t count = in.u16(0);
    if (!in.has(2, count * 2))
        return false;
    std::vector<QPolygonF> polygons;
    size_t at = 2 + count * 2;
    for (size_t i = 0; i < count; ++i) {
        const size_t points = in.u16(2 + 2 * i);
        polygons.push_back(pointsAt(in, at, points));
        // If any polygon runs past the record, none is drawn and the record counts as skipped.
        if (polygons.back().size() != qsizetype(points))
            return false;
        at += points * 4;
    }
    device_.polyPolygon(polygons);
    return true;
}

bool WmfPlayer::text(const Reader &in, size_t at, size_t length, QPointF point, const QRectF *opaque,
                     size_t advancesAt)
{
    if (!in.has(at, length))
        return false;
    std::vector<double> advances;
    // Advances are optional: when not all of them fit, none are used. TextOut passes the record's
    // end here, so it never has any.
    if (in.has(advancesAt, length * 2))
        for (size_t i = 0; i < length; ++i)
            advances.push_back(in.s16(advancesAt + 2 * i));
    device_.text(point, textAt(in, at, length), advances, opaque);
    return true;
}

bool WmfPlayer::bitmap(const Reader &in, size_t dibAt, QRectF source, bool bottomUp, const QRectF &box, uint32_t rop)
{
    // The DIB runs to the end of the record. For an offset past the end, min gives an empty slice,
    // whose zero header size decodePackedDib rejects.
    const QImage image = decodePackedDib(in.slice(dibAt, in.size() - std::min(in.size(), dibAt)));
    if (image.isNull())
        return false;
    // Twelve bytes hold both the header size and the height that dibBottomUp reads. For a
    // bottom-up bitmap, the source rows are turned to count from the top.
    if (bottomUp && dibBottomUp(in.slice(dibAt, 12)))
        source.moveTop(image.height() - source.bottom());
    return device_.bitmap(box, image, source, rop);
}

bool WmfPlayer::play(uint16_t function, const Reader &in)
{
    // Each case answers whether the record was drawn or applied; playWmf counts a false return as
    // skipped.
    switch (function) {
    case kSetMapMode: return device_.setMapMode(in.u16(0));
    // Origins and extents are both stored y first.
    case kSetWindowOrg: return device_.setMapping(Device::MappingPart::WindowOrg, reversedPointAt(in, 0));
    case kSetWindowExt: return device_.setMapping(Device::MappingPart::WindowExt, reversedPointAt(in, 0));
    case kSetViewportOrg: return device_.setMapping(Device::MappingPart::ViewportOrg, reversedPointAt(in, 0));
    case kSetViewportExt: return device_.setMapping(Device::MappingPart::ViewportExt, reversedPointAt(in, 0));
    case kSetBkColor: device_.setBackground(in.u32(0)); return true;
    case kSetTextColor: device_.setTextColour(in.u32(0)); return true;
    case kSetBkMode: device_.setOpaque(in.u16(0) == 2); return true;
    case kSetTextAlign: device_.setTextAlign(in.u16(0)); return true;
    case kSetPolyFillMode: device_.setWinding(in.u16(0) == 2); return true;
    case kSaveDc: device_.save(); return true;
    case kRestoreDc: return device_.restore(in.s16(0));
    // Pen: style at 0, width as the x of a point at 2, colour at 6. Brush: style at 0, colour at
    // 2, hatch at 6.
    case kCreatePen: return device_.addObject(penOf(in.u16(0), in.s16(2), in.u32(6)));
    case kCreateBrush: return device_.addObject(brushOf(in.u16(0), in.u32(2), in.u16(6)));
    case kCreateFont: return device_.addObject(fontOf(in));
    case kCreatePalette:
    case kCreatePatternBrush:
    case kDibCreatePatternBrush:
    case kCreateRegion:
        // The object takes the lowest free slot, so later select and delete indices still match;
        // the record is counted as skipped.
        device_.addObject(OtherObject{});
        return false;
    case kSelectObject: return device_.selectObject(in.u16(0));
    case kDeleteObject: return device_.deleteObject(in.u16(0));
    case kMoveTo: device_.moveTo(reversedPointAt(in, 0)); return true;
    case kLineTo: device_.lineTo(reversedPointAt(in, 0)); return true;
    case kPolyline:
    case kPolygon: {
        // The count at 0 is signed. A negative count is taken as 0, and the record is then
        // skipped.
        const QPolygonF points = pointsAt(in, 2, size_t(std::max<int16_t>(0, in.s16(0))));
        if (points.size() < 2)
            return false;
        function == kPolygon ? device_.polygon(points) : device_.polyline(points);
        return true;
    }
    case kPolyPolygon: return polyPolygon(in);
    case kRectangle: device_.rectangle(boxAt(in, 0)); return true;
    case kEllipse: device_.ellipse(boxAt(in, 0)); return true;
    // The corner height is at 0 and its width at 2, with the box from 4.
    case kRoundRect: device_.roundRectangle(boxAt(in, 4), QSizeF(in.s16(2), in.s16(0))); return true;
    case kTextOut: {
        const size_t length = size_t(std::max<int16_t>(0, in.s16(0)));
        // The string is padded to an even length. Example: 5 characters take 6 bytes, so the
        // point, stored y first, starts at 2 + 6 = 8.
        const size_t padded = (length + 1) & ~size_t(1);
        return text(in, 2, length, reversedPointAt(in, 2 + padded), nullptr, in.size());
    }
    case kExtTextOut: {
        // The point is stored y first at 0, with the length at 4, the options at 6 and then the
        // rectangle when a box option is set.
        const size_t length = size_t(std::max<int16_t>(0, in.s16(4)));
        const bool boxed = in.u16(6) & 0x0006;  // opaque or clipped: a rectangle follows
        const size_t at = boxed ? 16 : 8;
        // This rectangle is read as left, top, right, bottom, not reversed like the other WMF
        // boxes. It is unused when neither option bit is set.
        const QRectF box(pointAt(in, 8), pointAt(in, 12));
        const bool opaque = in.u16(6) & 0x0002;
        // Example: 3 characters after a box start at 16 and pad to 4 bytes, so the advances start
        // at 20.
        return text(in, at, length, reversedPointAt(in, 0), opaque ? &box : nullptr, at + ((length + 1) & ~size_t(1)));
    }
    case kPatBlt:
        // The raster operation is at 0, the height at 4, the width at 6, and the point, stored y
        // first, at 8.
        return device_.fill(QRectF(reversedPointAt(in, 8), QSizeF(in.s16(6), in.s16(4))), in.u32(0));
    case kDibBitBlt:
    case kDibStretchBlt: {
        // Without a bitmap a reserved word precedes the destination.
        const bool stretch = function == kDibStretchBlt;
        const size_t plainSize = stretch ? 22 : 18;
        // A record with exactly the bitmap-less parameter size is read as a fill; its reserved
        // word moves the destination 2 bytes later.
        const size_t shift = in.size() == plainSize ? 2 : 0;
        const size_t destAt = (stretch ? 12 : 8) + shift;
        // The destination height is at destAt, the width at destAt + 2 and the point, stored y
        // first, at destAt + 4. The packed DIB follows at destAt + 8.
        const QRectF box(reversedPointAt(in, destAt + 4), QSizeF(in.s16(destAt + 2), in.s16(destAt)));
        if (shift)
            return device_.fill(box, in.u32(0));
        // A plain transfer's source has the destination's size. A stretch stores the source height
        // at 4 and width at 6, with its source point at 8 instead of 4.
        const QSizeF sourceSize = stretch ? QSizeF(in.s16(6), in.s16(4)) : box.size();
        return bitmap(in, destAt + 8, QRectF(reversedPointAt(in, stretch ? 8 : 4), sourceSize), false, box, in.u32(0));
    }
    case kStretchDib: {
        if (in.u16(4) != 0)  // colours as palette indices
            return false;
        // Destination: height 14, width 16, point stored y first at 18. Source: height 6, width 8,
        // point at 10. The raster operation is at 0 and the DIB at 22.
        const QRectF box(reversedPointAt(in, 18), QSizeF(in.s16(16), in.s16(14)));
        const QRectF source(reversedPointAt(in, 10), QSizeF(in.s16(8), in.s16(6)));
        return bitmap(in, 22, source, true, box, in.u32(0));
    }
    case kSetDibToDev: {
        if (in.u16(0) != 0)
            return false;
        const QSizeF size(in.s16(12), in.s16(10));
        const QRectF source(reversedPointAt(in, 6), size);
        // The source size also sizes the destination, and a fixed raster operation is passed
        // because the record carries none.
        return bitmap(in, 18, source, true, QRectF(reversedPointAt(in, 14), size), 0x00CC0020);
    }
    default: return false;
    }
}

}  // namespace

std::optional<Layout> wmfLayout(std::span<const uint8_t> bytes)
{
    const Reader in(bytes);
    const bool placeable = in.u32(0) == kPlaceableKey;
    const size_t header = placeable ? kPlaceableSize : 0;
    const uint16_t type = in.u16(header), version = in.u16(header + 4);
    // The standard header needs type 1 or 2 at 0, a header size of 9 words at 2 and one of two
    // versions at 4, with all 18 bytes present.
    if (!in.has(header, kHeaderSize) || (type != 1 && type != 2) || in.u16(header + 2) != 9 ||
        (version != 0x0100 && version != 0x0300))
        return std::nullopt;
    Layout layout;
    layout.objects = in.u16(header + 10);
    layout.firstRecord = header + kHeaderSize;
    // Both kinds start in anisotropic mode; records may change it later.
    layout.mapping.mode = kMapAnisotropic;
    if (placeable) {
        const QRectF box(QPointF(in.s16(6), in.s16(8)), QPointF(in.s16(10), in.s16(12)));
        const double inch = in.u16(14);
        // The box is left, top, right, bottom from 6, with the units per inch at 14. Example: a
        // box of 1440 by 720 at 1440 units per inch is 96 by 48 pixels.
        if (inch == 0 || box.width() == 0 || box.height() == 0)
            return std::nullopt;
        layout.size = QSizeF(std::abs(box.width()), std::abs(box.height())) * (96 / inch);
        layout.mapping.windowOrg = box.topLeft();
        // The window covers the box, its origin included, and the viewport set below spans the
        // natural size.
        layout.mapping.windowExt = box.size();
    } else {
        // Without a placeable header the size is the first viewport extent,
        // else the first window extent, in pixels.
        QSizeF window, viewport;
        // This first pass over the records only looks for extents; nothing is drawn.
        walk(bytes, layout.firstRecord, [&](uint16_t function, const Reader &record) {
            QSizeF &extent = function == kSetWindowExt ? window : viewport;
            // QSizeF::isEmpty is true while either side is 0 or less, so a later extent record can
            // still replace one with a zero side.
            if ((function == kSetWindowExt || function == kSetViewportExt) && extent.isEmpty())
                extent = QSizeF(std::abs(record.s16(2)), std::abs(record.s16(0)));
        });
        layout.size = viewport.isEmpty() ? window : viewport;
        if (layout.size.isEmpty())
            return std::nullopt;
        layout.mapping.windowExt = layout.size;
    }
    // Without a placeable header, the window and viewport extents are the same size and toNatural
    // is left as the identity transform.
    layout.mapping.viewportExt = layout.size;
    return layout;
}

int playWmf(std::span<const uint8_t> bytes, const Layout &layout, Device &device)
{
    WmfPlayer player(device);
    int skipped = 0;
    // This is the same walk as the size pass, now playing each record; walk stops at the end
    // record or at a malformed size.
    walk(bytes, layout.firstRecord, [&](uint16_t function, const Reader &record) {
        if (!player.play(function, record))
            ++skipped;
    });
    return skipped;
}

}  // namespace imagora::meta
