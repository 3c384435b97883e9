/*
 * Device carries the drawing state of a metafile player over a QPainter: the mapping from logical
 * units to picture pixels, the selected pen, brush and font, a table of object slots, and a stack
 * of saved states. Records change that state through setMapMode, setMapping, the object calls,
 * save and restore. Every change of mapping resets the painter's transform to the mapping followed
 * by the frame. Each drawing call first runs prepare, which hands the current pen, brush and
 * background to the painter and counts the shape. Reader reads little-endian numbers and slices,
 * and gives 0 or an empty span for a range past the end.
 */
#include "metafile/device.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace imagora::meta {

namespace {

// save stops pushing at this depth, so later saves are dropped and a restore then returns to an
// older state.
constexpr int kSavedStatesLimit = 256;
// Caps a font's pixel size in text, whatever the record's height and the mapping's scale.
constexpr double kFontPixelsLimit = 1000;

// Millimetres per logical unit of the fixed map modes 2..6.
double millimetresPerUnit(int mode)
{
    // A result of 0 tells transform there is no fixed unit. For example, mode 4 at 4 device pixels
    // per millimetre scales x by 4 * 0.254 = 1.016.
    switch (mode) {
    case 2: return 0.1;            // 0.1 mm
    case 3: return 0.01;           // 0.01 mm
    case 4: return 0.254;          // 0.01 inch
    case 5: return 0.0254;         // 0.001 inch
    case 6: return 25.4 / 1440;    // twips
    default: return 0;
    }
}

double sign(double value) { return value < 0 ? -1 : 1; }

// Raster operations of bitmap records.
enum : uint32_t {
    kSrcCopy = 0x00CC0020,
    kSrcAnd = 0x008800C6,
    kSrcPaint = 0x00EE0086,
    kSrcInvert = 0x00660046,
    kPatCopy = 0x00F00021,
    kBlackness = 0x00000042,
    kWhiteness = 0x00FF0062,
};

}  // namespace

// Little-endian: the bytes 01 02 00 00 give 0x0201. A read that would pass the end gives 0, not a
// partial value.
uint32_t Reader::u32(size_t at) const
{
    if (!has(at, 4))
        return 0;
    return uint32_t(bytes_[at]) | uint32_t(bytes_[at + 1]) << 8 | uint32_t(bytes_[at + 2]) << 16 |
           uint32_t(bytes_[at + 3]) << 24;
}

uint16_t Reader::u16(size_t at) const
{
    return has(at, 2) ? uint16_t(bytes_[at] | bytes_[at + 1] << 8) : 0;
}

// A range that leaves the bytes gives an empty span, never a shortened one.
std::span<const uint8_t> Reader::slice(size_t at, size_t count) const
{
    return has(at, count) ? bytes_.subspan(at, count) : std::span<const uint8_t>();
}

// The low byte is red, the next green, the next blue; the top byte is ignored.
QColor colourRef(uint32_t value)
{
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

QTransform Mapping::transform() const
{
    double sx = 1, sy = 1;
    // Fixed modes scale by device pixels per millimetre. Mode 2 at 4 pixels per millimetre gives
    // sx 0.4 and sy -0.4; other unlisted modes keep scale 1.
    if (const double unit = millimetresPerUnit(mode); unit > 0) {
        sx = devicePerMm.width() * unit;
        sy = -devicePerMm.height() * unit;  // y grows upwards
    } else if (mode == kMapIsotropic || mode == kMapAnisotropic) {
        sx = viewportExt.width() / windowExt.width();
        sy = viewportExt.height() / windowExt.height();
        // Isotropic takes the smaller magnitude for both axes and keeps each sign: sx 2 and sy
        // -0.5 become 0.5 and -0.5.
        if (mode == kMapIsotropic) {
            const double common = std::min(std::abs(sx), std::abs(sy));
            sx = sign(sx) * common;
            sy = sign(sy) * common;
        }
    }
    // Chosen so that windowOrg lands on viewportOrg.
    return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx, viewportOrg.y() - windowOrg.y() * sy);
}

QPen penOf(uint32_t style, double width, uint32_t colour)
{
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine,       Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    // The low nibble picks the line style; 5 means no pen, and unknown values draw solid. Bits
    // 8-11 pick the cap and bits 12-15 the join, both round by default.
    const uint32_t kind = style & 0x0F;
    QPen pen(colourRef(colour), std::max(0.0, width), kind < std::size(kStyles) ? kStyles[kind] : Qt::SolidLine);
    const uint32_t cap = style & 0x0F00, join = style & 0xF000;
    pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    return pen;
}

QBrush brushOf(uint32_t style, uint32_t colour, uint32_t hatch)
{
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern, Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Style 1 draws nothing. Style 2 hatches when the hatch index is in the table; any other case
    // fills solid.
    if (style == 1)
        return Qt::NoBrush;
    if (style == 2 && hatch < std::size(kHatches))
        return QBrush(colourRef(colour), kHatches[hatch]);
    return QBrush(colourRef(colour));
}

Device::Device(QPainter &painter, const QTransform &frame, const Mapping &mapping, int objectSlots)
    : painter_(painter), frame_(frame), objects_(size_t(std::max(0, objectSlots)))
{
    state_.mapping = mapping;
    mappingChanged();
}

void Device::mappingChanged()
{
    // The mapping is applied first and the frame after it, so logical coordinates pass through
    // both.
    painter_.setTransform(state_.mapping.transform() * frame_);
}

bool Device::setMapMode(int mode)
{
    // Modes outside 1..8 are refused and leave the mapping unchanged.
    if (mode < 1 || mode > 8)
        return false;
    state_.mapping.mode = mode;
    mappingChanged();
    return true;
}

bool Device::setMapping(MappingPart part, QPointF value)
{
    Mapping &mapping = state_.mapping;
    switch (part) {
    case MappingPart::WindowOrg: mapping.windowOrg = value; break;
    case MappingPart::ViewportOrg: mapping.viewportOrg = value; break;
    case MappingPart::WindowExt:
    case MappingPart::ViewportExt:
        // A zero extent is refused because transform divides by the window extent.
        if (value.x() == 0 || value.y() == 0)
            return false;
        (part == MappingPart::WindowExt ? mapping.windowExt : mapping.viewportExt) = QSizeF(value.x(), value.y());
        break;
    }
    mappingChanged();
    return true;
}

bool Device::addObject(Object object)
{
    // Takes the first empty slot, slot 0 included, although addObjectAt refuses 0. Fails when no
    // slot is empty.
    const auto free = std::find_if(objects_.begin(), objects_.end(),
                                   [](const Object &o) { return std::holds_alternative<std::monostate>(o); });
    if (free == objects_.end())
        return false;
    *free = std::move(object);
    return true;
}

bool Device::addObjectAt(uint32_t index, Object object)
{
    // An existing object in the slot is replaced.
    if (index == 0 || index >= objects_.size())
        return false;
    objects_[index] = std::move(object);
    return true;
}

bool Device::selectObject(uint32_t index)
{
    // The high bit marks a stock object; the remaining bits are its stock index.
    if (index & 0x80000000u)
        return selectStock(index & 0x7FFFFFFFu);
    if (index >= objects_.size())
        return false;
    const Object &object = objects_[index];
    if (const auto *pen = std::get_if<QPen>(&object))
        state_.pen = *pen;
    else if (const auto *brush = std::get_if<QBrush>(&object))
        state_.brush = *brush;
    else if (const auto *font = std::get_if<FontSpec>(&object))
        state_.font = *font;
    else
        return std::holds_alternative<OtherObject>(object);
    return true;
}

bool Device::selectStock(uint32_t index)
{
    // Stock indices 0..4 are brushes from white to black.
    static constexpr int kGreys[] = {255, 192, 128, 64, 0};
    if (index < std::size(kGreys)) {
        state_.brush = QBrush(QColor(kGreys[index], kGreys[index], kGreys[index]));
        return true;
    }
    switch (index) {
    case 5: state_.brush = Qt::NoBrush; return true;
    case 6: state_.pen = QPen(QColor(Qt::white), 0); return true;
    case 7: state_.pen = QPen(QColor(Qt::black), 0); return true;
    case 8: state_.pen = Qt::NoPen; return true;
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
        state_.font = FontSpec{};
        return true;
    default: return false;
    }
}

bool Device::deleteObject(uint32_t index)
{
    // Fails when the slot is out of range or already empty.
    if (index >= objects_.size() || std::holds_alternative<std::monostate>(objects_[index]))
        return false;
    objects_[index] = std::monostate{};
    return true;
}

void Device::save()
{
    if (saved_.size() < kSavedStatesLimit)
        saved_.push_back(state_);
}

bool Device::restore(int which)
{
    const int64_t count = int64_t(saved_.size());
    // A negative `which` counts back from the top, a positive one from 1 at the bottom. With 3
    // states saved, -1 restores saved_[2] and leaves 2 on the stack; 1 restores saved_[0] and
    // empties the stack.
    const int64_t keep = which < 0 ? count + which : int64_t(which) - 1;
    if (which == 0 || keep < 0 || keep >= count)
        return false;
    state_ = saved_[size_t(keep)];
    saved_.resize(size_t(keep));
    // The restored state may hold another mapping, so the painter's transform is set again.
    mappingChanged();
    return true;
}

void Device::prepare(bool filled)
{
    painter_.setPen(state_.pen);
    // Outline shapes get no brush, whatever brush is selected.
    painter_.setBrush(filled ? state_.brush : QBrush(Qt::NoBrush));
    painter_.setBackground(state_.background);
    painter_.setBackgroundMode(state_.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    ++drawn_;
}

void Device::lineTo(QPointF to)
{
    prepare(false);
    painter_.drawLine(state_.position, to);
    // The position moves to the end, so the next lineTo continues from it.
    state_.position = to;
}

void Device::polyline(const QPolygonF &points)
{
    prepare(false);
    painter_.drawPolyline(points);
}

void Device::polygon(const QPolygonF &points)
{
    prepare(true);
    painter_.drawPolygon(points, state_.winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void Device::polyPolygon(const std::vector<QPolygonF> &polygons)
{
    QPainterPath path;
    path.setFillRule(state_.winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QPolygonF &points : polygons) {
        path.addPolygon(points);
        // Every polygon is closed inside one path, so one fill rule governs the overlaps; odd-even
        // leaves overlapping areas as holes.
        path.closeSubpath();
    }
    prepare(true);
    painter_.drawPath(path);
}

void Device::rectangle(const QRectF &box)
{
    prepare(true);
    painter_.drawRect(box);
}

void Device::roundRectangle(const QRectF &box, QSizeF corner)
{
    prepare(true);
    // The record gives the corner ellipse's full size and Qt expects radii, so each is halved, and
    // signs are dropped.
    painter_.drawRoundedRect(box, std::abs(corner.width()) / 2, std::abs(corner.height()) / 2, Qt::AbsoluteSize);
}

void Device::ellipse(const QRectF &box)
{
    prepare(true);
    painter_.drawEllipse(box);
}

void Device::text(QPointF at, const QString &text, const std::vector<double> &advances, const QRectF *opaque)
{
    if (opaque) {
        // The opaque box is filled even when the text is empty or no fonts are available.
        painter_.fillRect(*opaque, state_.background);
        ++drawn_;
    }
    // Fonts exist only in a GUI application.
    if (text.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Text stays upright and unmirrored whatever the mapping: it is laid
    // out in picture pixels at the mapped reference point.
    const QTransform toPicture = painter_.transform();
    // The lengths of the transform's axis vectors give the logical-to-pixel scale, whatever the
    // rotation or mirroring.
    const double scaleX = std::hypot(toPicture.m11(), toPicture.m12());
    const double scaleY = std::hypot(toPicture.m21(), toPicture.m22());
    QFont font(state_.font.face);
    // A height of -12 at scale 2 gives 24 pixels; the result is kept within 1..1000.
    font.setPixelSize(int(std::clamp(std::abs(state_.font.height) * scaleY, 1.0, kFontPixelsLimit)));
    // Weight 0 stands for 400.
    font.setWeight(QFont::Weight(std::clamp(state_.font.weight == 0 ? 400 : state_.font.weight, 1, 1000)));
    font.setItalic(state_.font.italic);
    font.setUnderline(state_.font.underline);
    font.setStrikeOut(state_.font.strikeOut);
    const QFontMetricsF metrics(font);
    // Given advances are used only when there is one per character; the width is then their sum,
    // scaled.
    const bool spaced = advances.size() >= size_t(text.size());
    double width = 0;
    if (spaced) {
        for (qsizetype i = 0; i < text.size(); ++i)
            width += advances[size_t(i)] * scaleX;
    } else {
        width = metrics.horizontalAdvance(text);
    }
    const uint32_t horizontal = state_.align & 6, vertical = state_.align & 24;
    // Bits 6 mean centred and bit 2 alone right, otherwise left; text 40 pixels wide and centred
    // starts at -20.
    const double x = horizontal == 6 ? -width / 2 : horizontal == 2 ? -width : 0;
    // Bits 24 mean baseline and bit 8 alone bottom; otherwise the point is the top, so the
    // baseline drops by the ascent.
    const double y = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();

    prepare(false);
    painter_.save();
    painter_.resetTransform();
    painter_.translate(toPicture.map(at));
    // The escapement counts tenths of a degree; it is negated for the painter's rotation.
    painter_.rotate(-state_.font.escapement / 10.0);
    painter_.setFont(font);
    painter_.setPen(state_.textColour);
    if (!spaced) {
        painter_.drawText(QPointF(x, y), text);
    } else {
        double advance = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Each character is drawn on its own, at the sum of the advances before it.
            painter_.drawText(QPointF(x + advance, y), QString(text[i]));
            advance += advances[size_t(i)] * scaleX;
        }
    }
    painter_.restore();
}

bool Device::bitmap(const QRectF &box, const QImage &image, const QRectF &source, uint32_t rop)
{
    QPainter::CompositionMode mode;
    // Other raster operations draw nothing and return false.
    switch (rop) {
    case kSrcCopy: mode = QPainter::CompositionMode_SourceOver; break;
    case kSrcAnd: mode = QPainter::RasterOp_SourceAndDestination; break;
    case kSrcPaint: mode = QPainter::RasterOp_SourceOrDestination; break;
    case kSrcInvert: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: return false;
    }
    // Found in floating point: record values near the integer limits stay exact.
    const QRect part = source.normalized().intersected(QRectF(image.rect())).toAlignedRect();
    // An empty source after clipping to the image, or a box of zero width or height, draws
    // nothing.
    if (part.isEmpty() || box.width() == 0 || box.height() == 0)
        return false;
    prepare(false);
    painter_.save();
    painter_.setCompositionMode(mode);
    // A negative width or height in the box mirrors the bitmap, so the
    // box is reached by a transform rather than a target rectangle.
    painter_.translate(box.topLeft());
    // A part 100 wide drawn into a box -50 wide scales by -0.5, halving and mirroring it.
    painter_.scale(box.width() / part.width(), box.height() / part.height());
    painter_.drawImage(QPointF(0, 0), image, part);
    painter_.restore();
    return true;
}

bool Device::fill(const QRectF &box, uint32_t rop)
{
    QBrush brush;
    switch (rop) {
    // Only this operation uses the selected brush, even when that brush is empty.
    case kPatCopy: brush = state_.brush; break;
    case kBlackness: brush = QBrush(Qt::black); break;
    case kWhiteness: brush = QBrush(Qt::white); break;
    default: return false;
    }
    prepare(false);
    painter_.fillRect(box, brush);
    return true;
}

}  // namespace imagora::meta
