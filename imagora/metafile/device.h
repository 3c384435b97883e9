// The drawing state both metafile players share: the mapping from logical
// units to the picture, the selected pen, brush and font, the colours and
// modes, the object table and the saved states, and the drawing calls in
// logical units that the records turn into.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace imagora::meta {

// Little-endian reads inside one record or file; a read outside it gives 0.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    bool has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    uint32_t u32(size_t at) const;
    uint16_t u16(size_t at) const;
    int32_t s32(size_t at) const { return int32_t(u32(at)); }
    int16_t s16(size_t at) const { return int16_t(u16(at)); }
    uint8_t u8(size_t at) const { return has(at, 1) ? bytes_[at] : 0; }
    // `count` bytes from `at`, or nothing when they are not all there.
    std::span<const uint8_t> slice(size_t at, size_t count) const;

private:
    std::span<const uint8_t> bytes_;
};

// A colour reference: red in the low byte.
QColor colourRef(uint32_t value);

enum MapMode { kMapText = 1, kMapIsotropic = 7, kMapAnisotropic = 8 };

struct Mapping {
    int mode = kMapText;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QSizeF devicePerMm{96 / 25.4, 96 / 25.4};  // the metafile device's resolution

    // Logical units to metafile device pixels.
    QTransform transform() const;
};

struct FontSpec {
    int height = 16;          // logical units; negative or positive, its size either way
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int escapement = 0;       // tenths of a degree, counter-clockwise
    QString face;
};

// A created object that the player does not draw with (palette, pattern
// brush, region): it keeps its slot so that later indices stay right.
struct OtherObject {};
using Object = std::variant<std::monostate, QPen, QBrush, FontSpec, OtherObject>;

// Device records of pens and brushes.
QPen penOf(uint32_t style, double width, uint32_t colour);
QBrush brushOf(uint32_t style, uint32_t colour, uint32_t hatch);

class Device {
public:
    // `frame` takes metafile device pixels onto the picture.
    Device(QPainter &painter, const QTransform &frame, const Mapping &mapping, int objectSlots);

    // The records that set the mapping: false, changing nothing, for a mode
    // outside 1..8 or an extent with a zero side.
    enum class MappingPart { WindowOrg, ViewportOrg, WindowExt, ViewportExt };
    bool setMapMode(int mode);
    bool setMapping(MappingPart part, QPointF value);

    void setTextColour(uint32_t colour) { state_.textColour = colourRef(colour); }
    void setBackground(uint32_t colour) { state_.background = colourRef(colour); }
    void setOpaque(bool on) { state_.opaque = on; }
    void setTextAlign(uint32_t align) { state_.align = align; }
    void setWinding(bool on) { state_.winding = on; }

    // The object table: WMF puts a new object into the lowest free slot,
    // EMF names the slot. False when there is no such free slot.
    bool addObject(Object object);
    bool addObjectAt(uint32_t index, Object object);
    bool selectObject(uint32_t index);
    bool deleteObject(uint32_t index);

    void save();
    // Back to a saved state: negative counts back from the newest, positive
    // names the state by its number (1 the oldest). False when there is none.
    bool restore(int which);

    QPointF position() const { return state_.position; }
    void moveTo(QPointF to) { state_.position = to; }
    void lineTo(QPointF to);
    void polyline(const QPolygonF &points);
    void polygon(const QPolygonF &points);
    void polyPolygon(const std::vector<QPolygonF> &polygons);
    void rectangle(const QRectF &box);
    void roundRectangle(const QRectF &box, QSizeF corner);
    void ellipse(const QRectF &box);
    // Text at a logical point, aligned by the text alignment; `advances`
    // (logical units, one per character) when the record gives them; an
    // opaque box filled with the background colour first when given.
    void text(QPointF at, const QString &text, const std::vector<double> &advances, const QRectF *opaque);
    // The part `source` of a bitmap (in its pixels, top row 0) into a
    // logical box; false when nothing of it is inside the bitmap or for a
    // raster operation the player does not have.
    bool bitmap(const QRectF &box, const QImage &image, const QRectF &source, uint32_t rop);
    // A fill without a bitmap: the brush, black or white; false otherwise.
    bool fill(const QRectF &box, uint32_t rop);

    // Records that put something on the picture.
    int drawn() const { return drawn_; }

private:
    void mappingChanged();
    struct State {
        Mapping mapping;
        QPen pen{QColor(Qt::black), 0};
        QBrush brush{Qt::white};
        FontSpec font;
        QColor textColour{Qt::black}, background{Qt::white};
        bool opaque = true;
        uint32_t align = 0;
        bool winding = false;
        QPointF position;
    };

    void prepare(bool filled);
    bool selectStock(uint32_t index);

    QPainter &painter_;
    QTransform frame_;
    State state_;
    std::vector<State> saved_;
    std::vector<Object> objects_;
    int drawn_ = 0;
};

}  // namespace imagora::meta
