// Picture decoding and the marks geometry: the PPM rule as a table of
// headers, damaged and oversized files refused, fitting and coordinates,
// and the marks layer read back pixel by pixel.
#include "picture/decode.h"
#include "picture/marks.h"

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <string>

namespace imagora {
namespace {

// Builds a raw PPM file in memory: the header's characters byte for byte, then the sample bytes
// after them.
std::vector<uint8_t> bytesOf(const std::string &header, std::vector<uint8_t> samples = {})
{
    std::vector<uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// One header case: an empty `size` means decodePpm must return a null image, otherwise `first` is
// the expected pixel at (0, 0).
struct PpmCase {
    const char *what;
    std::string header;
    std::vector<uint8_t> samples;
    QSize size;           // empty: refused
    QRgb first = 0;       // the first pixel when decoded
};

class Ppm : public ::testing::TestWithParam<PpmCase> {};

TEST_P(Ppm, DecodesByTheHeaderRule)
{
    const PpmCase &c = GetParam();
    auto bytes = bytesOf(c.header, c.samples);
    // Pads every buffer to at least 10 bytes with zeros, so even the "too short" case reaches
    // decodePpm as ten bytes: the six of "P6 1 1" plus four zeros.
    while (bytes.size() < 10)
        bytes.push_back(0);
    const QImage image = decodePpm(bytes);
    if (c.size.isEmpty()) {
        EXPECT_TRUE(image.isNull()) << c.what;
        return;
    }
    ASSERT_EQ(image.size(), c.size) << c.what;
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), c.first) << c.what;
}

// When max is above 255 each sample takes two bytes, high byte first, and is scaled to 8 bits. For
// 65535, 0xFFFF, 0x8000 and 0x0100 divide by 256 to 255, 128 and 1. For 4095, 0x0FFF, 0x0800 and
// 0x0010 divide by 16 to the same values. For 300, 0x012C (300) clamps to 255 while 0x00FF and
// 0x0010 stay 255 and 16. "max 1000" needs six bytes for one pixel, so five are refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, Ppm,
    ::testing::Values(
        PpmCase{"8 bit", "P6 2 1 255\n", {10, 20, 30, 1, 2, 3}, {2, 1}, qRgb(10, 20, 30)},
        PpmCase{"tab and CR separators", "P6\t1\r1\t255\n", {7, 8, 9}, {1, 1}, qRgb(7, 8, 9)},
        PpmCase{"16 bit max 65535 divides by 256", "P6 1 1 65535\n", {0xFF, 0xFF, 0x80, 0x00, 0x01, 0x00},
                {1, 1}, qRgb(255, 128, 1)},
        PpmCase{"max 4095 divides by 16", "P6 1 1 4095\n", {0x0F, 0xFF, 0x08, 0x00, 0x00, 0x10}, {1, 1},
                qRgb(255, 128, 1)},
        PpmCase{"max 300 clamps above 255", "P6 1 1 300\n", {0x01, 0x2C, 0x00, 0xFF, 0x00, 0x10}, {1, 1},
                qRgb(255, 255, 16)},
        PpmCase{"samples ending early", "P6 2 1 255\n", {1, 2, 3, 4, 5}, {}},
        PpmCase{"16-bit samples ending early", "P6 1 1 1000\n", {1, 2, 3, 4, 5}, {}},
        PpmCase{"comment refused", "P6 # x\n1 1 255\n", {1, 2, 3}, {}},
        PpmCase{"two blanks refused", "P6  1 1 255\n", {1, 2, 3}, {}},
        PpmCase{"P3 refused", "P3 1 1 255\n", {1, 2, 3}, {}},
        PpmCase{"width 0", "P6 0 1 255\n", {1, 2, 3}, {}},
        PpmCase{"max 0", "P6 1 1 0\n", {1, 2, 3}, {}},
        PpmCase{"max 65536", "P6 1 1 65536\n", {1, 2, 3}, {}},
        PpmCase{"65535 x 65535 over the limit", "P6 65535 65535 255\n", {1, 2, 3}, {}},
        PpmCase{"too short", "P6 1 1", {}, {}}),
    [](const auto &info) {
        // Turns each case's description into a test name, replacing every character that is not a
        // letter or digit with an underscore.
        std::string name = info.param.what;
        for (char &c : name)
            if (!std::isalnum(uint8_t(c)))
                c = '_';
        return name;
    });

TEST(PictureLimit, HundredMegapixelScanFits)
{
    // 12000 x 8500 is 102 million pixels and is accepted, 65535 x 65535 is about 4.3 billion and
    // is refused, and a zero side is refused.
    EXPECT_TRUE(pictureFits(12000, 8500));
    EXPECT_FALSE(pictureFits(65535, 65535));
    EXPECT_FALSE(pictureFits(0, 10));
}

QByteArray encoded(const QImage &image, const char *format)
{
    // Saves the image into a byte array in the given format, entirely in memory.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A BMP header claiming `width` x `height` at 24 bits with no pixels.
QByteArray bmpHeader(int32_t width, int32_t height)
{
    // 54 bytes: the 14-byte file header and the 40-byte info header, with the multi-byte fields
    // written little-endian by `put`.
    QByteArray b(54, 0);
    auto put = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The file size and the pixel data offset are both 54, so the header claims its size with
    // nothing after it.
    put(2, 54);
    put(10, 54);
    put(14, 40);
    put(18, uint32_t(width));
    put(22, uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    return b;
}

// A JPEG whose first segment is an EXIF block with a hostile orientation
// and offsets pointing far outside the segment.
QByteArray jpegWithHostileExif(const QImage &image)
{
    QByteArray jpeg = encoded(image, "JPG");
    // "MM" marks the TIFF data as big-endian. After the 0x2A tag comes a first directory offset of
    // 0x7FFFFFF0, far past the 34-byte block, and the 20 bytes of 0xFF give any field read from
    // them extreme values.
    QByteArray exif("Exif\0\0MM\0\x2A\x7F\xFF\xFF\xF0", 14);
    exif += QByteArray(20, '\xFF');
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment length counts its own two bytes plus the payload, high byte first: 34 + 2 =
    // 36 here.
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    // The segment goes straight after the two-byte start-of-image marker, so it is the first
    // segment the decoder meets.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// An empty `size` means the decode must give a null image; `corner` defaults to the fill colour of
// the sample.
struct FileCase {
    const char *name;
    QByteArray bytes;
    QSize size;  // empty: blank picture
    QRgb corner = qRgb(200, 40, 40);
};

// Each file is written under its name and decoded by path. "png named.jpg" still decodes, so the
// result must not depend on the extension alone.
TEST(DecodePicture, FilesByTable)
{
    QImage sample(40, 30, QImage::Format_RGB888);
    sample.fill(qRgb(200, 40, 40));
    const QByteArray jpeg = encoded(sample, "JPG");
    // Detail below a plain top, so that most of the file is picture data.
    QImage big(64, 256, QImage::Format_RGB32);
    big.fill(qRgb(200, 40, 40));
    // Rows 16 and below carry busy detail, so most of the JPEG bytes belong to them.
    for (int y = 16; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) * 3 & 255));
    // Keeping 60% of these bytes still covers the plain red top, so the corner is checked against
    // red while the lower rows may be missing.
    const QByteArray bigJpeg = encoded(big, "JPG");
    const std::vector<FileCase> cases = {
        {"good.jpg", jpeg, {40, 30}},
        {"grey.jpg", encoded(sample.convertToFormat(QImage::Format_Grayscale8), "JPG"), {40, 30}, qRgb(94, 94, 94)},
        {"png named.jpg", encoded(sample, "PNG"), {40, 30}},
        // Data that ends early: the whole picture, the missing rows grey.
        {"half.jpg", bigJpeg.left(bigJpeg.size() * 6 / 10), {64, 256}},
        {"good.bmp", encoded(sample, "BMP"), {40, 30}},
        {"good.png", encoded(sample, "PNG"), {40, 30}},
        {"good.tif", encoded(sample, "TIFF"), {40, 30}},
        {"text.jpg", "this is not a picture", {}},
        {"cut.jpg", jpeg.left(20), {}},
        {"exif.jpg", jpegWithHostileExif(sample), {40, 30}},
        {"huge.bmp", bmpHeader(65535, 65535), {}},
        {"negative.bmp", bmpHeader(-5, INT32_MIN), {}},
        {"empty.bmp", QByteArray(), {}},
        {"metafile.wmf", QByteArray(40, 'x'), {}},
    };
    QTemporaryDir dir;
    for (const FileCase &c : cases) {
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QImage image = decodePicture(path);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(image.isNull()) << c.name;
            continue;
        }
        ASSERT_EQ(image.size(), c.size) << c.name;
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << c.name;
        const QColor corner = image.pixelColor(0, 0), expected = QColor::fromRgb(c.corner);
        EXPECT_NEAR(corner.red(), expected.red(), 8) << c.name;
        EXPECT_NEAR(corner.green(), expected.green(), 8) << c.name;
        EXPECT_NEAR(corner.blue(), expected.blue(), 8) << c.name;
        // The bottom-right pixel must be opaque even when that row's data was cut off.
        EXPECT_EQ(qAlpha(image.pixel(c.size.width() - 1, c.size.height() - 1)), 255) << c.name;
    }
}

// The shown copy of a large JPEG comes from a reduced decode: it must look
// like the full picture scaled down, and only come when it is much smaller.
TEST(DecodePicture, ShownCopyOfALargeJpeg)
{
    QImage sample(800, 600, QImage::Format_RGB32);
    // Red and green gradients under a blue checkerboard of 100-pixel squares.
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x)
            sample.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, (x / 100 + y / 100) % 2 * 255));
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jpg");
    ASSERT_TRUE(sample.save(path, "JPG", 95));

    struct Case {
        QSize asked, shown;
    } cases[] = {{{300, 225}, {300, 225}}, {{401, 301}, {0, 0}}, {{}, {0, 0}}};
    for (const Case &c : cases) {
        QImage shown;
        DecodeExtras extras;
        // Answers only for the full picture size, so the test fails if the decoder asks with
        // another size.
        extras.shownSize = [&](QSize size) { return size == sample.size() ? c.asked : QSize(); };
        extras.shown = &shown;
        const QImage full = decodePicture(path, extras);
        ASSERT_EQ(full.size(), sample.size());
        ASSERT_EQ(shown.size(), c.shown) << c.asked.width();
        if (shown.isNull())
            continue;
        const QImage expected = full.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int64_t difference = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                difference += std::abs(qGreen(shown.pixel(x, y)) - qGreen(expected.pixel(x, y))) +
                              std::abs(qBlue(shown.pixel(x, y)) - qBlue(expected.pixel(x, y)));
        // Mean green and blue difference per pixel must stay under 3 levels.
        EXPECT_LT(double(difference) / (2.0 * shown.width() * shown.height()), 3.0);
    }
}

// A TIFF scan on a workstation without Qt's image format plug-ins: the
// viewer names the package instead of an empty pane. The plug-in folders
// are taken away before any picture is read in this process.
TEST(DecodePicture, AFormatWithoutItsReaderNamesThePackage)
{
    tavro::test::TempRoot root;
    // Pointing the library paths at an empty temporary folder leaves Qt no image format plug-ins
    // to load.
    QCoreApplication::setLibraryPaths({QString::fromStdString(root.path())});
    const struct {
        const char *name;
        QByteArray bytes;
        const char *package;
    } cases[] = {
        {"tiff little-endian", QByteArray("II*\0\x08\0\0\0", 8), "qt6-image-formats-plugins"},
        {"tiff big-endian", QByteArray("MM\0*\0\0\0\x08", 8), "qt6-image-formats-plugins"},
        {"webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "qt6-image-formats-plugins"},
        {"riff that is no webp", QByteArray("RIFF\x10\0\0\0AVI LIST", 16), ""},
        {"png header only", QByteArray("\x89PNG\r\n\x1a\n", 8), ""},
        {"garbage", QByteArray("not a picture at all"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the name scan.tif, so the package named must come from the file's
        // bytes, not its extension.
        const QString file = QString::fromStdString(root.path()) + "/scan.tif";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        // Starting from a non-empty value shows that decodePicture writes an empty string when no
        // package applies rather than leaving the field alone.
        QString missing = "untouched";
        DecodeExtras extras;
        extras.missingPackage = &missing;
        EXPECT_TRUE(decodePicture(file, extras).isNull());
        EXPECT_EQ(missing, QString(c.package));
    }
}

TEST(Geometry, FitAndTrueSize)
{
    // Fitting 400 x 300 into 800 x 400 scales by 400/300 to 533 x 400 and centres it at x = (800 -
    // 533) / 2 = 133. In a tall client it stays 400 x 300 at y = (800 - 300) / 2 = 250; at true
    // size it is centred at (200, 50).
    EXPECT_EQ(screenRect({400, 300}, {800, 400}, false), QRect(133, 0, 533, 400));
    EXPECT_EQ(screenRect({400, 300}, {400, 800}, false), QRect(0, 250, 400, 300));
    EXPECT_EQ(screenRect({400, 300}, {800, 400}, true), QRect(200, 50, 400, 300));
    // Larger than the client at true size: cut at the right and bottom.
    EXPECT_EQ(screenRect({1000, 900}, {800, 400}, true), QRect(0, 0, 1000, 900));
}

TEST(Geometry, CoordinatesRoundTrip)
{
    // The screen-to-picture scale is 4000 / 533, about 7.5. (100, 50) maps to (750, 375) and back,
    // and the screen corner maps exactly to the picture corner.
    const QSize picture(4000, 3000), screen(533, 400);
    EXPECT_EQ(toPicture({533, 400}, picture, screen), QPoint(4000, 3000));
    EXPECT_EQ(toPicture({100, 50}, picture, screen), QPoint(750, 375));
    EXPECT_EQ(toScreen({750, 375}, picture, screen), QPoint(100, 50));
    // With an empty picture size the point comes back unchanged.
    EXPECT_EQ(toPicture({7, 9}, {}, screen), QPoint(7, 9));
}

TEST(Marks, TableAndCurvesFillUpAndStop)
{
    MarkTable table{};
    // freeMark returns the lowest free entry, so filling in order sees 0, 1, 2, and so on, then -1
    // once every entry is used.
    for (int i = 0; i < kMarkEntries; ++i) {
        ASSERT_EQ(freeMark(table), i);
        putMark(table, i, {MarkShape::Rectangle, 0x0000FF, 2, QRect(QPoint(1, 2), QPoint(30, 40))});
    }
    EXPECT_EQ(freeMark(table), -1);
    EXPECT_EQ(markAt(table, 7)->rect, QRect(QPoint(1, 2), QPoint(30, 40)));

    CurveBlock curves = emptyCurves();
    ASSERT_TRUE(beginStroke(curves, 0x00FF00, {1, 1}));
    // addCurvePoint returns false once the block is full. After that the pair count equals
    // kCurvePairs and a new stroke is refused.
    while (addCurvePoint(curves, {2, 2})) {
    }
    EXPECT_EQ(curvePairs(curves), kCurvePairs);
    EXPECT_FALSE(beginStroke(curves, 0x00FF00, {1, 1}));
}

TEST(Marks, GarbageEntriesAreSkipped)
{
    MarkTable table{};
    putMark(table, 0, {MarkShape::Rectangle, 0xFF, 1, QRect(0, 0, 5, 5)});
    // Writing '7' over the table's first byte gives entry 0 a shape value that matches no
    // MarkShape.
    table[0] = '7';                                                                              // unknown shape
    putMark(table, 1, {MarkShape::Rectangle, 0xFF, 0, QRect(0, 0, 5, 5)});                       // width 0
    putMark(table, 2, {MarkShape::Rectangle, 0xFF, INT32_MIN, QRect(0, 0, 5, 5)});               // width 2^31
    putMark(table, 3, {MarkShape::Ellipse, 0xFF, 1, QRect(QPoint(0, 0), QPoint(INT32_MAX, 3))}); // huge
    putMark(table, 4, {MarkShape::Rectangle, 0xFF, 1, QRect(QPoint(9, 9), QPoint(2, 2))});       // reversed: drawn
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(markAt(table, i)) << i;
    EXPECT_EQ(markAt(table, 4)->rect, QRect(QPoint(2, 2), QPoint(9, 9)));
    // No mark has the curve shape: its entry stays free.
    putMark(table, 5, {MarkShape::Curve, 0xFF, 1, QRect(0, 0, 5, 5)});
    EXPECT_FALSE(markUsed(table, 5));
    int skipped = 0;
    // Entries 0 to 3 are skipped, while entry 4's reversed corners are normalised and drawn.
    // Colour 0xFF draws as pure red, so the low byte of a colour is its red.
    const QImage layer = marksLayer(table, emptyCurves(), 1, {20, 20}, {20, 20}, &skipped);
    EXPECT_EQ(skipped, 4);
    EXPECT_EQ(layer.pixel(2, 5), qRgb(255, 0, 0));
}

TEST(Marks, LayerMergesOnTransparentBlack)
{
    MarkTable table{};
    // A red and a blue rectangle sharing their left edge, and a "Black" one.
    putMark(table, 0, {MarkShape::Rectangle, 0x0000FF, 1, QRect(QPoint(10, 10), QPoint(50, 50))});
    putMark(table, 1, {MarkShape::Rectangle, 0xFF0000, 1, QRect(QPoint(10, 20), QPoint(40, 40))});
    putMark(table, 2, {MarkShape::Rectangle, 0x000001, 1, QRect(QPoint(60, 60), QPoint(90, 90))});
    CurveBlock curves = emptyCurves();
    beginStroke(curves, 0x00FF00, {0, 100});
    addCurvePoint(curves, {100, 100});
    // The picture is twice the panel: everything lands at half its position.
    const QImage layer = marksLayer(table, curves, 1, {200, 200}, {100, 100});
    ASSERT_EQ(layer.size(), QSize(100, 100));
    EXPECT_EQ(layer.pixel(5, 15), qRgba(255, 0, 255, 255));   // red or blue
    EXPECT_EQ(layer.pixel(15, 5), qRgba(255, 0, 0, 255));
    EXPECT_EQ(layer.pixel(30, 30), qRgba(1, 0, 0, 255));      // "Black" stays visible
    EXPECT_EQ(qAlpha(layer.pixel(20, 20)), 0);                // inside: transparent
    EXPECT_EQ(layer.pixel(25, 50), qRgba(0, 255, 0, 255));    // the curve
}

}  // namespace
}  // namespace imagora
