// The EMF walker. A record is its type (4 bytes), its size in bytes (4)
// and its fields; offsets inside a record count from the record's start.
#include "metafile/dib.h"
#include "metafile/play.h"
#include "tavrolib/client.hpp"

namespace imagora::meta {

using tavro::client::fromLibrary;

namespace {

// It is read at offset 40 of the header record; emfLayout rejects any file without it.
constexpr uint32_t kSignature = 0x464D4520;
constexpr size_t kHeaderSize = 88;

enum : uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveTo = 27,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kCreatePalette = 49,
    kLineTo = 54,
    kBitBlt = 76,
    kStretchBlt = 77,
    kSetDibToDev = 80,
    kStretchDibits = 81,
    kCreateFont = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrush = 94,
    kExtCreatePen = 95,
    kCreateColorSpace = 99,
    kCreateColorSpaceW = 122,
};

QPointF pointAt(const Reader &in, size_t at) { return QPointF(in.s32(at), in.s32(at + 4)); }
QRectF boxAt(const Reader &in, size_t at) { return QRectF(pointAt(in, at), pointAt(in, at + 8)); }

// `count` points from `at`, each two 32-bit or two 16-bit numbers; empty
// when they are not all there.
QPolygonF pointsAt(const Reader &in, size_t at, uint64_t count, bool small)
{
    const uint64_t size = small ? 4 : 8;
    // Comparing against size / element first keeps count * size from overflowing before the range
    // check.
    if (count > in.size() / size || !in.has(at, size_t(count * size)))
        return {};
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        points << (small ? QPointF(in.s16(at + 4 * i), in.s16(at + 4 * i + 2)) : pointAt(in, at + 8 * i));
    return points;
}

// Reads the font record's fields from offset 12: the height, the escapement at 20, the weight at
// 28 and the italic, underline and strike-out bytes at 32 to 34. From 40 comes the face, at most
// 32 UTF-16 units, ended early by a zero.
FontSpec fontOf(const Reader &in)
{
    FontSpec font;
    font.height = in.s32(12);
    font.escapement = in.s32(20);
    font.weight = in.s32(28);
    font.italic = in.u8(32);
    font.underline = in.u8(33);
    font.strikeOut = in.u8(34);
    for (size_t i = 40; i < 40 + 64 && in.u16(i); i += 2)
        font.face += QChar(in.u16(i));
    return font;
}

// Turns one record, already cut to its own bytes, into calls on the shared Device. It keeps no
// state of its own, so the current position, mapping and objects all live in the device.
class EmfPlayer {
public:
    explicit EmfPlayer(Device &device) : device_(device) {}
    // False for a record that is not drawn.
    bool play(uint32_t type, const Reader &in);

private:
    bool poly(uint32_t type, const Reader &in);
    bool polyPoly(uint32_t type, const Reader &in);
    bool text(uint32_t type, const Reader &in);
    // The bitmap whose information and rows lie at the offsets and sizes
    // at `offsetsAt` (offBmi, cbBmi, offBits, cbBits).
    bool bitmap(const Reader &in, size_t offsetsAt, QRectF source, bool bottomUp, const QRectF &box, uint32_t rop);

    Device &device_;
};

bool EmfPlayer::poly(uint32_t type, const Reader &in)
{
    const bool small = type == kPolygon16 || type == kPolyline16 || type == kPolylineTo16;
    // The point count sits at 24 and the points at 28, after the record's bounding box.
    QPolygonF points = pointsAt(in, 28, in.u32(24), small);
    // Example: with the position at (0, 0) and points (5, 5), (10, 0), the line runs (0, 0), (5,
    // 5), (10, 0) and the position ends at (10, 0).
    if (type == kPolylineTo || type == kPolylineTo16) {
        if (points.isEmpty())
            return false;
        const QPointF last = points.back();
        points.prepend(device_.position());
        device_.polyline(points);
        device_.moveTo(last);
        return true;
    }
    if (points.size() < 2)
        return false;
    type == kPolygon || type == kPolygon16 ? device_.polygon(points) : device_.polyline(points);
    return true;
}

bool EmfPlayer::polyPoly(uint32_t type, const Reader &in)
{
    const bool small = type == kPolyPolygon16 || type == kPolyPolyline16;
    const uint64_t count = in.u32(24);
    // The polygon count at 24 must leave room for its 4-byte point counts from 32. The total at 28
    // is not read; each polygon's points are checked as they are read instead.
    if (count > in.size() / 4 || !in.has(32, size_t(count * 4)))
        return false;
    std::vector<QPolygonF> polygons;
    size_t at = 32 + size_t(count) * 4;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t points = in.u32(32 + 4 * i);
        polygons.push_back(pointsAt(in, at, points, small));
        // If one polygon runs past the record, the whole record is dropped and no part of it is
        // drawn.
        if (polygons.back().size() != qsizetype(points))
            return false;
        at += polygons.back().size() * (small ? 4 : 8);
    }
    if (type == kPolyPolygon || type == kPolyPolygon16) {
        device_.polyPolygon(polygons);
        return true;
    }
    // Polylines stay open and separate, so each one is drawn on its own.
    for (const QPolygonF &points : polygons)
        device_.polyline(points);
    return true;
}

bool EmfPlayer::text(uint32_t type, const Reader &in)
{
    // The text block starts at 36: the reference point, the character count at 44, the string
    // offset at 48, the options at 52, the rectangle at 56 and the advance offset at 72.
    const uint64_t chars = in.u32(44);
    const uint32_t options = in.u32(52);
    const size_t unit = type == kExtTextOutW ? 2 : 1;
    // Bounding the count by the record size keeps chars * unit from overflowing.
    if (chars > in.size() || !in.has(in.u32(48), size_t(chars) * unit))
        return false;
    QString text;
    if (unit == 2) {
        for (size_t i = 0; i < chars; ++i)
            text += QChar(in.u16(in.u32(48) + 2 * i));
    } else {
        const auto bytes = in.slice(in.u32(48), size_t(chars));
        // The single-byte text is handed to fromLibrary as a zero-terminated copy, because the
        // record's bytes carry no terminator.
        text = fromLibrary(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).constData());
    }
    // Advances are 32-bit, or x and y pairs when option 0x2000 is set.
    const size_t stride = options & 0x2000 ? 8 : 4;
    std::vector<double> advances;
    // An advance offset of 0 means the record has no advances. With x and y pairs only the x of
    // each is read. Advances that do not all fit are dropped together, and the text is still
    // drawn.
    if (in.u32(72) != 0 && in.has(in.u32(72), size_t(chars) * stride))
        for (size_t i = 0; i < chars; ++i)
            advances.push_back(in.s32(in.u32(72) + stride * i));
    const QRectF box = boxAt(in, 56);
    device_.text(pointAt(in, 36), text, advances, options & 0x0002 ? &box : nullptr);
    return true;
}

bool EmfPlayer::bitmap(const Reader &in, size_t offsetsAt, QRectF source, bool bottomUp, const QRectF &box,
                       uint32_t rop)
{
    // slice gives an empty span for an offset or size that leaves the record, which ends the call
    // here.
    const auto info = in.slice(in.u32(offsetsAt), in.u32(offsetsAt + 4));
    const auto bits = in.slice(in.u32(offsetsAt + 8), in.u32(offsetsAt + 12));
    if (info.empty() || bits.empty())
        return false;
    const QImage image = decodeDib(info, bits);
    if (image.isNull())
        return false;
    // Records count source rows of a bottom-up bitmap from the bottom, while the Device counts
    // from the top. Example: with height 100, source rows 10 to 30 become rows 70 to 90.
    if (bottomUp && dibBottomUp(info))
        source.moveTop(image.height() - source.bottom());
    return device_.bitmap(box, image, source, rop);
}

bool EmfPlayer::play(uint32_t type, const Reader &in)
{
    // Each case answers whether the record was drawn or applied; playEmf counts a false return as
    // skipped.
    switch (type) {
    case kHeader: return true;
    case kSetMapMode: return device_.setMapMode(int(in.u32(8)));
    case kSetWindowExt: return device_.setMapping(Device::MappingPart::WindowExt, pointAt(in, 8));
    case kSetWindowOrg: return device_.setMapping(Device::MappingPart::WindowOrg, pointAt(in, 8));
    case kSetViewportExt: return device_.setMapping(Device::MappingPart::ViewportExt, pointAt(in, 8));
    case kSetViewportOrg: return device_.setMapping(Device::MappingPart::ViewportOrg, pointAt(in, 8));
    // For both of these modes, 2 turns the setting on and every other value turns it off.
    case kSetBkMode: device_.setOpaque(in.u32(8) == 2); return true;
    case kSetPolyFillMode: device_.setWinding(in.u32(8) == 2); return true;
    case kSetTextAlign: device_.setTextAlign(in.u32(8)); return true;
    case kSetTextColor: device_.setTextColour(in.u32(8)); return true;
    case kSetBkColor: device_.setBackground(in.u32(8)); return true;
    case kSaveDc: device_.save(); return true;
    case kRestoreDc: return device_.restore(in.s32(8));
    case kSelectObject: return device_.selectObject(in.u32(8));
    case kDeleteObject: return device_.deleteObject(in.u32(8));
    // The pen width is the x of a point at 16, and the colour is at 24.
    case kCreatePen: return device_.addObjectAt(in.u32(8), penOf(in.u32(12), in.s32(16), in.u32(24)));
    case kExtCreatePen: {
        // A cosmetic pen is one pixel wide whatever the mapping.
        const bool geometric = in.u32(28) & 0x00010000;
        // The style is at 28, the width at 32 and the colour at 40. The brush style at 36 and any
        // pen bitmap are not read.
        return device_.addObjectAt(in.u32(8), penOf(in.u32(28), geometric ? in.u32(32) : 0, in.u32(40)));
    }
    case kCreateBrush: return device_.addObjectAt(in.u32(8), brushOf(in.u32(12), in.u32(16), in.u32(20)));
    case kCreateFont: return device_.addObjectAt(in.u32(8), fontOf(in));
    case kCreatePalette:
    case kCreateMonoBrush:
    case kCreateDibPatternBrush:
    case kCreateColorSpace:
    case kCreateColorSpaceW:
        // The slot is taken so that later indices still match, but the record is counted as
        // skipped.
        device_.addObjectAt(in.u32(8), OtherObject{});
        return false;
    case kMoveTo: device_.moveTo(pointAt(in, 8)); return true;
    case kLineTo: device_.lineTo(pointAt(in, 8)); return true;
    case kPolygon:
    case kPolyline:
    case kPolylineTo:
    case kPolygon16:
    case kPolyline16:
    case kPolylineTo16:
        return poly(type, in);
    case kPolyPolyline:
    case kPolyPolygon:
    case kPolyPolyline16:
    case kPolyPolygon16:
        return polyPoly(type, in);
    case kRectangle: device_.rectangle(boxAt(in, 8)); return true;
    case kEllipse: device_.ellipse(boxAt(in, 8)); return true;
    case kRoundRect: device_.roundRectangle(boxAt(in, 8), QSizeF(in.s32(24), in.s32(28))); return true;
    case kExtTextOutA:
    case kExtTextOutW:
        return text(type, in);
    case kBitBlt:
    case kStretchBlt: {
        // The destination point is at 24, its width and height at 32, the raster operation at 40
        // and the source point at 44.
        const QRectF box(pointAt(in, 24), QSizeF(in.s32(32), in.s32(36)));
        // The size of the bitmap information, at 88, is zero when the record has no source bitmap.
        if (in.u32(88) == 0)  // no bitmap: a fill
            return device_.fill(box, in.u32(40));
        // A plain transfer copies a source of the destination's size; a stretch reads its own
        // source size at 100.
        const QSizeF size = type == kStretchBlt ? QSizeF(in.s32(100), in.s32(104)) : box.size();
        // The bitmap offsets begin at 84. Passing false leaves the source rows counted from the
        // top.
        return bitmap(in, 84, QRectF(pointAt(in, 44), size), false, box, in.u32(40));
    }
    case kStretchDibits: {
        if (in.u32(64) != 0)  // colours as palette indices
            return false;
        const QRectF source(pointAt(in, 32), QSizeF(in.s32(40), in.s32(44)));
        // The destination point is at 24 with its size at 72, and the source is at 32 with its
        // size at 40. The bitmap offsets start at 48 and the raster operation is at 68.
        return bitmap(in, 48, source, true, QRectF(pointAt(in, 24), QSizeF(in.s32(72), in.s32(76))), in.u32(68));
    }
    case kSetDibToDev: {
        if (in.u32(64) != 0)
            return false;
        const QSizeF size(in.s32(40), in.s32(44));
        // This record has no raster operation and no separate destination size. So the source size
        // serves both, and a fixed raster operation is passed.
        return bitmap(in, 48, QRectF(pointAt(in, 32), size), true, QRectF(pointAt(in, 24), size),
                      0x00CC0020);
    }
    default: return false;
    }
}

}  // namespace

std::optional<Layout> emfLayout(std::span<const uint8_t> bytes)
{
    const Reader in(bytes);
    // The header record must be type 1 at offset 0, claim at least 88 bytes, carry the signature
    // and have all 88 bytes present.
    if (in.u32(0) != kHeader || in.u32(4) < kHeaderSize || in.u32(40) != kSignature || !in.has(0, kHeaderSize))
        return std::nullopt;
    Layout layout;
    layout.objects = in.u16(56);
    const QSizeF device(in.s32(72), in.s32(76)), millimetres(in.s32(80), in.s32(84));
    // Device pixels per millimetre come from the reference device's size in pixels at 72 and in
    // millimetres at 80. Any side that is not positive keeps the 96 dpi default.
    if (device.width() > 0 && device.height() > 0 && millimetres.width() > 0 && millimetres.height() > 0)
        layout.mapping.devicePerMm = QSizeF(device.width() / millimetres.width(),
                                            device.height() / millimetres.height());
    const QPointF perMm(layout.mapping.devicePerMm.width(), layout.mapping.devicePerMm.height());
    const QRectF frame = boxAt(in, 24), bounds = boxAt(in, 8);
    if (frame.width() > 0 && frame.height() > 0) {
        // The frame is in 0.01 mm: its size at 96 dpi, its place in device pixels.
        layout.size = frame.size() * (96 / 2540.0);
        const QRectF placed(QPointF(frame.left() * perMm.x(), frame.top() * perMm.y()) / 100,
                            QSizeF(frame.width() * perMm.x(), frame.height() * perMm.y()) / 100);
        // Example: at 96 dpi perMm is 3.78, so a frame 2540 wide is placed 96 device pixels wide
        // and sx is 1. The translation then moves the frame's top-left corner to the origin.
        const double sx = layout.size.width() / placed.width(), sy = layout.size.height() / placed.height();
        layout.toNatural = QTransform(sx, 0, 0, sy, -placed.left() * sx, -placed.top() * sy);
    } else if (bounds.width() >= 0 && bounds.height() >= 0) {
        // Bounds are inclusive device pixels.
        layout.size = bounds.size() + QSizeF(1, 1);
        // The size above adds one because bounds are inclusive: bounds of 0..99 by 0..49 make 100
        // by 50. This translation puts the top-left of the bounds at the origin.
        layout.toNatural = QTransform::fromTranslate(-bounds.left(), -bounds.top());
    } else {
        // When neither the frame nor the bounds can be used, the file is not taken as an EMF and
        // playMetafile tries WMF instead.
        return std::nullopt;
    }
    // firstRecord stays 0, so the header record is walked too, and play accepts it.
    return layout;
}

int playEmf(std::span<const uint8_t> bytes, const Layout &layout, Device &device)
{
    const Reader file(bytes);
    EmfPlayer player(device);
    int skipped = 0;
    size_t at = layout.firstRecord;
    // A record shorter than its type and size, or leaving the buffer, ends the walk.
    while (file.has(at, 8)) {
        const uint32_t type = file.u32(at), size = file.u32(at + 4);
        // A size under 8 would not move past the record head. The end record stops the walk before
        // any bytes that follow it.
        if (size < 8 || type == kEof || !file.has(at, size))
            break;
        // The Reader spans the whole record, type and size included, so field offsets count from
        // the record's start.
        if (!player.play(type, Reader(bytes.subspan(at, size))))
            ++skipped;
        at += size;
    }
    return skipped;
}

}  // namespace imagora::meta
