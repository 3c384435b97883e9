// The metafile player: a WMF and an EMF written here with a bitmap, shapes,
// a line and text, read back pixel by pixel; the window and viewport
// mapping by where a rectangle lands; damaged files as a table; and a
// drawn metafile in the picture area (screenshot under the build tree).
#include "metafile/render.h"
#include "picture/decode.h"
#include "picture/view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace imagora {
namespace {

// Little-endian fields of a record, in the order given.
struct Fields {
    QByteArray data;
    Fields &w(int value)
    {
        // Low byte first; negative values keep their 16-bit two's-complement bits, so -30 becomes
        // 0xE2 0xFF.
        data += char(value & 0xFF);
        data += char(value >> 8 & 0xFF);
        return *this;
    }
    // A 32-bit value is written as two 16-bit halves, the low half first, which yields
    // little-endian byte order.
    Fields &d(uint32_t value) { return w(int(value & 0xFFFF)).w(int(value >> 16)); }
    Fields &raw(const QByteArray &bytes)
    {
        data += bytes;
        return *this;
    }
};

// Colours carry red in the low byte and blue in the third byte, as kRed and kBlue show.
constexpr uint32_t kRed = 0x0000FF, kLime = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF, kBlack = 0;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// A 24-bit bottom-up bitmap of 2 x 2 pixels: red, blue over green, yellow.
QByteArray dib()
{
    Fields f;
    // A 40-byte info header for 2 x 2 pixels, 1 plane, 24 bits, no compression and 16 bytes of
    // pixels, because each 6-byte row is padded to 8.
    f.d(40).d(2).d(2).w(1).w(24).d(0).d(16).d(0).d(0).d(0).d(0);
    // Each pixel is in blue, green, red byte order: 0, 255, 0 is green and 0, 255, 255 is yellow.
    const uint8_t rows[] = {0, 255, 0, 0, 255, 255, 0, 0,   // green, yellow (bottom row first)
                            0, 0, 255, 255, 0, 0, 0, 0};    // red, blue
    return f.data + QByteArray(reinterpret_cast<const char *>(rows), sizeof rows);
}

// A fixed-size, zero-filled face name: wide puts each letter at an even index, giving UTF-16
// little-endian text for the 64-byte EMF field, while WMF uses 32 single bytes.
QByteArray face(int size, bool wide)
{
    QByteArray name(size, '\0');
    const QByteArray text("DejaVu Sans");
    for (int i = 0; i < text.size(); ++i)
        name[wide ? 2 * i : i] = text[i];
    return name;
}

class Wmf {
public:
    Wmf &add(uint16_t function, const Fields &fields)
    {
        // Parameters are padded to whole 16-bit words, and the size counts 3 words of head: a
        // rectangle's 4 words give a record of 7.
        QByteArray params = fields.data;
        if (params.size() % 2)
            params += '\0';
        records_ += Fields().d(uint32_t(3 + params.size() / 2)).w(function).raw(params).data;
        return *this;
    }
    // The corners go in reverse order: bottom, right, top, left.
    Wmf &rectangle(int l, int t, int r, int b) { return add(0x041B, Fields().w(b).w(r).w(t).w(l)); }
    Wmf &pen(int width, uint32_t colour) { return add(0x02FA, Fields().w(0).w(width).w(0).d(colour)); }
    Wmf &brush(uint32_t colour) { return add(0x02FC, Fields().w(0).d(colour).w(0)); }
    Wmf &select(int index) { return add(0x012D, Fields().w(index)); }
    // Bytes put in as they are, for damaged records.
    Wmf &raw(const QByteArray &bytes)
    {
        records_ += bytes;
        return *this;
    }

    // The file with a placeable header over `box` (or none) and the end record.
    QByteArray file(QRect box = {0, 0, 200, 150}, int inch = 96, bool placeable = true) const
    {
        // The end record is 3 words long with function 0.
        const QByteArray body = records_ + Fields().d(3).w(0).data;
        Fields f;
        if (placeable)
            f.d(0x9AC6CDD7).w(0).w(box.left()).w(box.top()).w(box.right() + 1).w(box.bottom() + 1).w(inch).d(0).w(0);
        // The 9-word standard header holds the file size in words, which counts itself plus the
        // body, and declares 8 object slots.
        f.w(1).w(9).w(0x0300).d(uint32_t(9 + body.size() / 2)).w(8).d(0).w(0);
        return f.data + body;
    }

private:
    QByteArray records_;
};

class Emf {
public:
    Emf &add(uint32_t type, const Fields &fields)
    {
        QByteArray body = fields.data;
        while (body.size() % 4)
            body += '\0';
        // Each record starts with its type and its size in bytes, which counts the 8-byte head and
        // the body padded to four bytes.
        records_ += Fields().d(type).d(uint32_t(8 + body.size())).raw(body).data;
        return *this;
    }
    Emf &rectangle(int l, int t, int r, int b) { return add(43, Fields().d(l).d(t).d(r).d(b)); }
    Emf &pen(int index, int width, uint32_t colour) { return add(38, Fields().d(index).d(0).d(width).d(0).d(colour)); }
    Emf &brush(int index, uint32_t colour) { return add(39, Fields().d(index).d(0).d(colour).d(0)); }
    Emf &select(uint32_t index) { return add(37, Fields().d(index)); }

    // The file: header with the frame in 0.01 mm and the reference device
    // in pixels and millimetres, the records, the end record.
    QByteArray file(QRect frame = {0, 0, 5081, 3811}, QSize device = {960, 960}, QSize mm = {254, 254}) const
    {
        // The end record has type 14 and is 20 bytes long.
        const QByteArray body = records_ + Fields().d(14).d(20).d(0).d(16).d(20).data;
        Fields f;
        // The header record has type 1 and is 88 bytes long, with bounds 0, 0, 191, 143 in pixels.
        f.d(1).d(88).d(0).d(0).d(191).d(143);
        // The default frame's right 5080 and bottom 3810 hundredths of a millimetre are 2 by 1.5
        // inches, which at the device's 960 pixels over 254 mm gives 192 x 144 pixels.
        f.d(frame.left()).d(frame.top()).d(frame.right()).d(frame.bottom());
        f.d(0x464D4520).d(0x10000).d(uint32_t(88 + body.size())).d(0).w(8).w(0).d(0).d(0).d(0);
        f.d(device.width()).d(device.height()).d(mm.width()).d(mm.height());
        return f.data + body;
    }

private:
    QByteArray records_;
};

// The scene both kinds draw, in pixels of the 192 x 144 (EMF) or
// 200 x 150 (WMF) picture.
QByteArray wmfScene()
{
    Wmf m;
    // The 2 x 2 bitmap is stretched over 40 x 40 pixels at the origin, so each source pixel covers
    // a 20 x 20 square, which the bitmap probes at 3 and 36 check.
    m.add(0x0F43, Fields().d(kSrcCopy).w(0).w(2).w(2).w(0).w(0).w(40).w(40).w(0).w(0).raw(dib()));
    // Objects take slots in the order they are created: the pen takes 0 and the lime brush 1, so
    // selecting both gives a black-bordered lime rectangle over 60..110 by 10..60.
    m.pen(3, kBlack).brush(kLime).select(0).select(1).rectangle(60, 10, 110, 60);
    // The blue brush takes slot 2 and fills the record over 120..185 by 10..60, the shape whose
    // middle expectScene probes at 152, 35 as the ellipse.
    m.brush(kBlue).select(2).add(0x0418, Fields().w(60).w(185).w(10).w(120));
    // The blue brush's slot is freed and the yellow one takes it.
    m.add(0x01F0, Fields().w(2)).brush(kYellow).select(2);
    // Three points, (10, 80), (60, 80) and (35, 130), filled with the yellow brush.
    m.add(0x0324, Fields().w(3).w(10).w(80).w(60).w(80).w(35).w(130));
    // Points are given y first: a move to (70, 135), then a line to (185, 135), which the probe at
    // 130, 135 sees as black.
    m.add(0x0214, Fields().w(135).w(70)).add(0x0213, Fields().w(135).w(185));
    m.add(0x0104, Fields().w(13));  // a raster mode the player does not have
    // A font 30 units high with weight 700 takes slot 3, and the record after it selects that
    // font.
    m.add(0x02FB, Fields().w(-30).w(0).w(0).w(0).w(700).w(0).w(0).w(0).w(0).raw(face(32, false))).select(3);
    // Red is the colour that redInk looks for in the text.
    m.add(0x0209, Fields().d(kRed)).add(0x0102, Fields().w(1));
    // Three letters placed at (75, 75), which the WMF test expects to be their top left corner.
    m.add(0x0521, Fields().w(3).raw(QByteArray("HHH\0", 4)).w(75).w(75));
    return m.file();
}

QByteArray emfScene()
{
    Emf m;
    Fields bitmap;
    bitmap.d(0).d(0).d(39).d(39).d(0).d(0).d(0).d(0).d(2).d(2).d(80).d(40).d(120).d(16).d(0).d(kSrcCopy).d(40).d(40);
    m.add(81, bitmap.raw(dib()));
    m.pen(1, 3, kBlack).brush(2, kLime).select(1).select(2).rectangle(60, 10, 110, 60);
    m.brush(3, kBlue).select(3).add(42, Fields().d(120).d(10).d(185).d(60));
    // Unlike the WMF scene, the yellow brush gets a fresh handle, 4, instead of reusing an old
    // one.
    m.brush(4, kYellow).select(4);
    // The bounds stay zero, and the three points are 16-bit like those of the WMF polygon.
    m.add(86, Fields().d(0).d(0).d(0).d(0).d(3).w(10).w(80).w(60).w(80).w(35).w(130));
    m.add(27, Fields().d(70).d(135)).add(54, Fields().d(185).d(135));
    m.add(20, Fields().d(13));
    m.add(82, Fields().d(5).d(uint32_t(-30)).d(0).d(0).d(0).d(700).d(0).d(0).raw(face(64, true))).select(5);
    // Red text, then the alignment 2 | 24, which the EMF test checks as right-aligned on the
    // baseline.
    m.add(24, Fields().d(kRed)).add(18, Fields().d(1)).add(22, Fields().d(2 | 24));
    Fields text;
    // The reference point is (180, 120), and 3 characters start at offset 76 in the record.
    text.d(0).d(0).d(0).d(0).d(1).d(0).d(0).d(180).d(120).d(3).d(76).d(0).d(0).d(0).d(0).d(0).d(0);
    m.add(84, text.raw(QByteArray("H\0H\0H\0", 6)));
    return m.file();
}

Metafile play(const QByteArray &bytes)
{
    return playMetafile({reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())});
}

// The bounding box of the red pixels inside `area`.
QRect redInk(const QImage &image, QRect area)
{
    // A union of 1 x 1 rectangles gives the bounding box; it stays empty when no pixel is red
    // enough.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only strongly red pixels count, so a faint edge whose red is 150 or less is left out
            // of the box.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The pixels that both scenes share.
void expectScene(const QImage &picture)
{
    const struct {
        QPoint at;
        QRgb colour;
        const char *what;
    } probes[] = {
        {{3, 3}, qRgb(255, 0, 0), "bitmap top left"},
        {{36, 3}, qRgb(0, 0, 255), "bitmap top right"},
        {{3, 36}, qRgb(0, 255, 0), "bitmap bottom left"},
        {{36, 36}, qRgb(255, 255, 0), "bitmap bottom right"},
        {{45, 45}, qRgb(255, 255, 255), "beside the bitmap"},
        {{85, 35}, qRgb(0, 255, 0), "rectangle fill"},
        {{60, 35}, qRgb(0, 0, 0), "rectangle border"},
        {{55, 35}, qRgb(255, 255, 255), "left of the rectangle"},
        {{152, 35}, qRgb(0, 0, 255), "ellipse centre"},
        {{123, 13}, qRgb(255, 255, 255), "outside the ellipse's curve"},
        {{35, 95}, qRgb(255, 255, 0), "polygon"},
        {{14, 125}, qRgb(255, 255, 255), "beside the polygon"},
        {{130, 135}, qRgb(0, 0, 0), "line"},
        {{130, 139}, qRgb(255, 255, 255), "below the line"},
    };
    for (const auto &probe : probes)
        EXPECT_EQ(picture.pixel(probe.at), probe.colour) << probe.what;
}

TEST(Metafile, WmfSceneDrawn)
{
    const Metafile wmf = play(wmfScene());
    // A box 200 x 150 units at 96 units per inch maps one unit to one pixel.
    ASSERT_EQ(wmf.picture.size(), QSize(200, 150));
    EXPECT_EQ(wmf.picture.format(), QImage::Format_RGB32);
    // The single skipped record is the raster mode that the player does not have.
    EXPECT_EQ(wmf.skipped, 1);
    expectScene(wmf.picture);
    // Text from its top left corner.
    const QRect ink = redInk(wmf.picture, QRect(65, 65, 130, 65));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 75);
    EXPECT_LE(ink.left(), 80);
    EXPECT_GE(ink.top(), 76);
    EXPECT_LE(ink.bottom(), 106);
}

TEST(Metafile, EmfSceneDrawn)
{
    const Metafile emf = play(emfScene());
    ASSERT_EQ(emf.picture.size(), QSize(192, 144));
    EXPECT_EQ(emf.skipped, 1);
    expectScene(emf.picture);
    // Right-aligned on its baseline.
    const QRect ink = redInk(emf.picture, QRect(65, 65, 127, 65));
    ASSERT_FALSE(ink.isEmpty());
    // The right edge of the ink lies within 6 pixels left of x 180, and its bottom lies at or just
    // above the baseline at 120.
    EXPECT_LE(ink.right(), 180);
    EXPECT_GE(ink.right(), 174);
    EXPECT_LE(ink.bottom(), 120);
    EXPECT_GE(ink.bottom(), 117);
    EXPECT_GE(ink.top(), 90);
}

// A bitmap record draws the part of the 2 x 2 bitmap that starts `fromY`
// rows from its bottom, one row high, into 40 x 20 pixels.
TEST(Metafile, BitmapSourceRowsCountFromTheBottom)
{
    const auto wmf = [](int fromY) {
        return Wmf()
            .add(0x0F43, Fields().d(kSrcCopy).w(0).w(1).w(2).w(fromY).w(0).w(20).w(40).w(0).w(0).raw(dib()))
            .file({0, 0, 40, 20});
    };
    const auto emf = [](int fromY) {
        Fields f;
        f.d(0).d(0).d(39).d(19).d(0).d(0).d(0).d(fromY).d(2).d(1).d(80).d(40).d(120).d(16).d(0).d(kSrcCopy).d(40).d(20);
        // The frame's right 1058 and bottom 529 hundredths of a millimetre give about 40 x 20
        // pixels at the default 96 dpi.
        return Emf().add(81, f.raw(dib())).file({0, 0, 1059, 530});
    };
    // A start row of 1 picks the bitmap's top row, red and blue, and 0 picks its bottom row, green
    // and yellow.
    const struct {
        QByteArray file;
        QRgb left, right;
    } cases[] = {
        {wmf(1), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {wmf(0), qRgb(0, 255, 0), qRgb(255, 255, 0)},
        {emf(1), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {emf(0), qRgb(0, 255, 0), qRgb(255, 255, 0)},
    };
    for (const auto &c : cases) {
        const QImage picture = play(c.file).picture;
        ASSERT_FALSE(picture.isNull());
        // The probes sample the middle row, near each end of the 40-pixel width.
        EXPECT_EQ(picture.pixel(2, 10), c.left);
        EXPECT_EQ(picture.pixel(37, 10), c.right);
    }
}

struct MappingCase {
    const char *what;
    QByteArray file;
    QSize size;
    QRect lands;  // where the rectangle lands, in pixels
};

// A black rectangle from (l, t) to (r, b) after `mapping` in a 100 x 100 WMF.
QByteArray wmfMapped(const std::function<void(Wmf &)> &mapping, int l, int t, int r, int b)
{
    // The mapping records come first, so the black brush in slot 0 and the rectangle are drawn
    // through them.
    Wmf m;
    mapping(m);
    return m.brush(kBlack).select(0).rectangle(l, t, r, b).file({0, 0, 100, 100});
}

TEST(Metafile, MappingPlacesTheRectangle)
{
    // Point records take y before x.
    const auto point = [](Wmf &m, uint16_t function, int x, int y) { m.add(function, Fields().w(y).w(x)); };
    const MappingCase cases[] = {
        {"anisotropic window and viewport",
         wmfMapped([&](Wmf &m) {
             m.add(0x0103, Fields().w(8));
             point(m, 0x020B, 1000, 1000);
             point(m, 0x020C, 2000, 1000);
             point(m, 0x020D, 10, 20);
             point(m, 0x020E, 50, 50);
         }, 1000, 1000, 3000, 2000),
         {100, 100},
         QRect(QPoint(10, 20), QPoint(60, 70))},
        {"isotropic keeps the smaller scale",
         wmfMapped([&](Wmf &m) {
             m.add(0x0103, Fields().w(7));
             point(m, 0x020C, 100, 200);
             point(m, 0x020E, 100, 100);
         }, 20, 20, 100, 100),
         {100, 100},
         QRect(QPoint(10, 10), QPoint(50, 50))},
        {"text mode moves by the origins only",
         wmfMapped([&](Wmf &m) {
             m.add(0x0103, Fields().w(1));
             point(m, 0x020B, -30, -40);
         }, 0, 0, 40, 40),
         {100, 100},
         QRect(QPoint(30, 40), QPoint(70, 80))},
        {"0.1 mm units with y upwards",
         wmfMapped([&](Wmf &m) {
             m.add(0x0103, Fields().w(2));
             point(m, 0x020D, 0, 100);
         }, 0, 0, 100, 100),
         {100, 100},
         QRect(QPoint(0, 62), QPoint(37, 100))},
        {"placeable box in 1440 units per inch",
         Wmf().brush(kBlack).select(0).rectangle(720, 720, 1440, 1440).file({0, 0, 1440, 1440}, 1440),
         {96, 96},
         QRect(QPoint(48, 48), QPoint(96, 96))},
        {"no placeable header: the window extent in pixels",
         [&] {
             Wmf m;
             point(m, 0x020C, 100, 100);
             return m.brush(kBlack).select(0).rectangle(50, 10, 90, 40).file({}, 0, false);
         }(),
         {100, 100},
         QRect(QPoint(50, 10), QPoint(90, 40))},
        {"EMF frame off the origin on a 300 dpi device",
         Emf().brush(1, kBlack).select(1).rectangle(300, 300, 450, 450).file({2540, 2540, 2541, 2541}, {3000, 3000},
                                                                              {254, 254}),
         {96, 96},
         QRect(QPoint(0, 0), QPoint(48, 48))},
    };
    for (const MappingCase &c : cases) {
        const QImage picture = play(c.file).picture;
        ASSERT_EQ(picture.size(), c.size) << c.what;
        // The area is shrunk by 3 pixels so that rounding at the edges cannot fail the black
        // checks; points 3 pixels outside the corners must be white unless they fall off the
        // picture.
        const QRect inside = c.lands.adjusted(3, 3, -3, -3);
        for (const QPoint p : {inside.topLeft(), inside.bottomRight(), inside.center()})
            EXPECT_EQ(picture.pixel(p), qRgb(0, 0, 0)) << c.what << " at " << p.x() << "," << p.y();
        for (const QPoint p : {c.lands.topLeft() - QPoint(3, 3), c.lands.bottomRight() + QPoint(3, 3)})
            if (picture.rect().contains(p)) {
                EXPECT_EQ(picture.pixel(p), qRgb(255, 255, 255)) << c.what << " at " << p.x() << "," << p.y();
            }
    }
}

struct BadCase {
    const char *what;
    QByteArray bytes;
    bool drawn;       // a partial picture rather than none
    int skipped = 0;
    // The default point lies outside every picture, so no blank pixel is checked.
    QPoint white{-1, -1};  // left blank by the damage
};

TEST(Metafile, DamagedFilesByTable)
{
    const QByteArray scene = wmfScene();
    QByteArray hugeDib = dib();
    // Bytes 4..11 of the info header are the width and height, and both become 65535.
    hugeDib.replace(4, 8, Fields().d(65535).d(65535).data);
    const QByteArray emf = emfScene();
    const BadCase cases[] = {
        {"cut inside a record", scene.left(scene.size() / 2), true},
        {"record of size 0 ends the walk",
         Wmf().rectangle(10, 10, 50, 50).raw(Fields().d(0).w(0x041B).data).rectangle(60, 60, 90, 90).file(), true,
         0, {75, 75}},
        {"bitmap claiming 65535 x 65535",
         Wmf().add(0x0F43, Fields().d(kSrcCopy).w(0).w(2).w(2).w(0).w(0).w(40).w(40).w(0).w(0).raw(hugeDib))
             .rectangle(60, 60, 90, 90).file(),
         true, 1},
        {"object indices out of the table",
         Wmf().select(7).select(999).add(0x01F0, Fields().w(999)).rectangle(60, 60, 90, 90).file(), true, 3},
        {"EMF objects outside the handle table",
         Emf().pen(0, 1, kRed).brush(8, kRed).select(12345).select(0x80000063).rectangle(1, 1, 9, 9).file(), true, 4},
        {"more polygon points than the record holds",
         Wmf().add(0x0324, Fields().w(30000).w(1).w(1).w(5).w(5)).file(), false, 1},
        {"EMF record longer than the file", emf.left(emf.size() - 30), true, 1, {178, 110}},
        {"EMF record size 0", emf.left(88) + Fields().d(43).d(0).data + emf.mid(88), false},
        {"header only", Wmf().file(), false},
        {"text", "this is no metafile at all, only words", false},
    };
    for (const BadCase &c : cases) {
        const Metafile metafile = play(c.bytes);
        EXPECT_EQ(!metafile.picture.isNull(), c.drawn) << c.what;
        EXPECT_EQ(metafile.skipped, c.skipped) << c.what;
        // The blank pixel is checked only when the case names one and the picture contains it.
        if (metafile.picture.rect().contains(c.white)) {
            EXPECT_EQ(metafile.picture.pixel(c.white), qRgb(255, 255, 255)) << c.what;
        }
    }
}

TEST(Metafile, DecodedByExtensionWithALogLine)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        QSize size;
        QStringList log;
    } cases[] = {
        {"scene.wmf", wmfScene(), {200, 150}, {"metafile: 1 records skipped"}},
        {"scene.EMF", emfScene(), {192, 144}, {"metafile: 1 records skipped"}},
        {"words.wmf", "not a metafile", {}, {}},
    };
    for (const auto &c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QStringList log;
        DecodeExtras extras;
        extras.log = [&](const QString &line) { log << line; };
        const QImage picture = decodePicture(file.fileName(), extras);
        EXPECT_EQ(picture.isNull(), c.size.isEmpty()) << c.name;
        if (!picture.isNull()) {
            EXPECT_EQ(picture.size(), c.size) << c.name;
        }
        EXPECT_EQ(log, c.log) << c.name;
    }
}

TEST(Metafile, ShownInThePictureArea)
{
    PictureView view;
    view.resize(400, 300);
    // The 200 x 150 picture fitted into 400 x 300 is drawn at twice its size, with view.screen()
    // giving where it lies in the view.
    view.setFoil({false, 0, QColor(128, 128, 128)});
    view.setPicture(play(wmfScene()).picture, nullptr, nullptr);
    view.show();
    const QImage shot = view.grab().toImage();
    QDir().mkpath(IMAGORA_SCREENSHOTS);
    shot.save(IMAGORA_SCREENSHOTS "/metafile.png");
    // Fitted twice its size: the rectangle's fill and the ellipse's centre.
    const QPoint origin = view.screen().topLeft();
    // The rectangle fill at 85, 35 becomes 170, 70, and the ellipse centre at 152, 35 becomes 304,
    // 70.
    EXPECT_EQ(shot.pixel(origin + QPoint(170, 70)), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(origin + QPoint(304, 70)), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace imagora
