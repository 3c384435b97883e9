// DICOM items read through the viewer's loader: the pixel forms of the
// devices (checked at known pixels), window and level, and bad files.
#include "dicom/dicom_file.h"
#include "dicom/dicom_measure.h"
#include "dicom/other_patients.h"
#include "dicom/overlay_text.h"
#include "record/data.h"
#include "record/folder_watch.h"
#include "dicom_files.h"
#include "known_pixels.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

namespace imagora {
namespace {

using test::DicomContent;
using test::expectPixels;
using test::Pixel;
using test::runTool;
using test::writeDicom;

class DicomFiles : public ::testing::Test {
protected:
    // Each fixture owns a fresh temporary folder that QTemporaryDir removes when the test ends, so
    // every file written through path() lives only as long as its case.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // The 16-bit CT-like slice most cases start from.
    QString ctSlice(const QString &name)
    {
        DicomContent s;
        s.slope = 2;
        s.intercept = -1024;
        EXPECT_TRUE(writeDicom(path(name), s));
        return path(name);
    }
    // The samples x*2+y give known grey values for the lossy JPEG cases: (10,10) holds 30 and
    // (40,20) holds 100.
    QString mono8(const QString &name)
    {
        DicomContent s;
        s.bits = 8;
        s.width = 64;
        s.height = 64;
        s.sample = [](int, int x, int y, int) { return x * 2 + y; };
        EXPECT_TRUE(writeDicom(path(name), s));
        return path(name);
    }
    // The input and output paths follow the options, and a non-zero exit code is reported with the
    // program's name; the output path is returned even when the tool fails.
    QString tool(const QString &program, const QStringList &options, const QString &in, const QString &name)
    {
        EXPECT_EQ(runTool(program, options + QStringList{in, path(name)}), 0) << program.toStdString();
        return path(name);
    }
};

TEST_F(DicomFiles, PixelFormsGiveTheirValuesAtKnownPixels)
{
    // make builds the file only when the loop reaches the case, so each case writes its own file;
    // tolerance is the difference allowed at each checked pixel for the lossy forms, and it is
    // zero for every lossless one.
    struct Case {
        const char *name;
        std::function<QString()> make;
        bool monochrome;
        bool inverse;
        int tolerance;
        std::vector<Pixel> pixels;
    };
    // Each table entry is 16-bit, and i*257 stretches 0..255 to 0..65535. The default pixel (3,2)
    // holds 35, which gives red 35, green 255-35 = 220 and blue 0x80 = 128, the qRgb(35, 220, 128)
    // expected below.
    const auto palette = [this] {
        DicomContent s;
        s.bits = 8;
        s.photometric = "PALETTE COLOR";
        for (int i = 0; i < 256; ++i) {
            s.red.push_back(uint16_t(i * 257));
            s.green.push_back(uint16_t((255 - i) * 257));
            s.blue.push_back(0x8080);
        }
        EXPECT_TRUE(writeDicom(path("palette"), s));
        return path("palette");
    };
    // The file is named after its photometric string, so the RGB and YBR_FULL cases land in
    // separate files.
    const auto colour = [this](const char *photometric, std::function<int(int, int, int, int)> sample) {
        DicomContent s;
        s.bits = 8;
        s.samples = 3;
        s.photometric = photometric;
        s.sample = std::move(sample);
        EXPECT_TRUE(writeDicom(path(photometric), s));
        return path(photometric);
    };
    // The left half is one colour and the right half another. The checked pixels (8,8) and (50,50)
    // lie well inside each half, away from the border where lossy coding smears.
    const auto jpegSource = [this] {
        // Four flat quarters, so the lossy JPEG keeps each colour inside.
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        for (int y = 0; y < 64; ++y)
            for (int x = 32; x < 64; ++x)
                picture.setPixel(x, y, qRgb(30, 160, 220));
        EXPECT_TRUE(picture.save(path("source.jpg"), "JPEG", 95));
        return path("source.jpg");
    };
    // Stored 35 at (3,2) gives 70-1024, stored 127 at (15,7) gives 254-1024 = -770, and stored 0
    // at (0,0) gives -1024. Every lossless codec below must reproduce these exactly.
    const std::vector<Pixel> ct = {{0, 3, 2, (2 * 16 + 3) * 2 - 1024}, {0, 15, 7, 127 * 2 - 1024}, {0, 0, 0, -1024}};
    const std::vector<Case> cases = {
        {"16-bit with rescale", [&] { return ctSlice("ct"); }, true, false, 0, ct},
        {"16-bit signed",
         [&] {
             DicomContent s;
             s.isSigned = true;
             // Values run from -64 to 63, so (4,4) holds 4*16+4-64 = 4.
             s.sample = [](int, int x, int y, int) { return y * 16 + x - 64; };
             writeDicom(path("signed"), s);
             return path("signed");
         },
         true, false, 0, {{0, 0, 0, -64}, {0, 15, 7, 63}, {0, 4, 4, 4}}},
        {"16-bit MONOCHROME1",
         [&] {
             // The value at (5,1) stays 21, the stored one. The inversion appears only in the
             // inverse flag, which leaves it to the display.
             DicomContent s;
             s.photometric = "MONOCHROME1";
             writeDicom(path("mono1-16"), s);
             return path("mono1-16");
         },
         true, true, 0, {{0, 5, 1, 21}}},
        // Bits above the stored ones (an old overlay) are not part of the value.
        {"12 of 16 bits, higher bits set",
         [&] {
             DicomContent s;
             s.stored = 12;
             // Column 3 gets 0x1000, bit 12, just above the 12 stored bits. The expected 35 at
             // (3,2) means the loader masks it off, while its neighbour (4,2) shows that plain
             // values pass unchanged.
             s.sample = [](int, int x, int y, int) { return (y * 16 + x) | (x == 3 ? 0x1000 : 0); };
             writeDicom(path("overlay-bits"), s);
             return path("overlay-bits");
         },
         true, false, 0, {{0, 3, 2, 35}, {0, 4, 2, 36}, {0, 15, 7, 127}}},
        // Signed 12-bit values, written extended to 16 bits and not.
        {"12 of 16 bits signed, extended",
         [&] {
             DicomContent s;
             s.stored = 12;
             s.isSigned = true;
             // The range -2048..-1921 fits 12 signed bits; (15,7) gives 127-2048 = -1921.
             s.sample = [](int, int x, int y, int) { return y * 16 + x - 2048; };
             writeDicom(path("signed12"), s);
             return path("signed12");
         },
         true, false, 0, {{0, 0, 0, -2048}, {0, 15, 7, -1921}}},
        {"12 of 16 bits signed, not extended",
         [&] {
             DicomContent s;
             s.stored = 12;
             s.isSigned = true;
             // Masking with 0xFFF keeps only the 12-bit two's complement, so -64 is stored as
             // 0xFC0. The loader must spread bit 11 upwards to read -64 again.
             s.sample = [](int, int x, int y, int) { return (y * 16 + x - 64) & 0xFFF; };
             writeDicom(path("signed12-bare"), s);
             return path("signed12-bare");
         },
         true, false, 0, {{0, 0, 0, -64}, {0, 15, 7, 63}, {0, 4, 4, 4}}},
        {"8-bit MONOCHROME1",
         [&] {
             DicomContent s;
             s.bits = 8;
             s.photometric = "MONOCHROME1";
             writeDicom(path("mono1"), s);
             return path("mono1");
         },
         true, true, 0, {{0, 5, 1, 21}}},
        {"RGB", [&] { return colour("RGB", [](int, int x, int y, int c) { return c == 0 ? x * 16 : c == 1 ? y * 30 : 200; }); },
         false, false, 0, {{0, 3, 2, 0, qRgb(48, 60, 200)}}},
        {"YBR_FULL", [&] { return colour("YBR_FULL", [](int, int x, int, int c) { return c == 0 ? x * 16 : 128; }); },
         false, false, 1, {{0, 4, 0, 0, qRgb(64, 64, 64)}}},
        {"palette colour", palette, false, false, 0, {{0, 3, 2, 0, qRgb(35, 220, 128)}}},
        {"JPEG lossless", [&] { return tool("dcmcjpeg", {"+e1"}, ctSlice("ct-a"), "ct-jpeg"); }, true, false, 0, ct},
        {"JPEG-LS lossless", [&] { return tool("dcmcjpls", {"+el"}, ctSlice("ct-b"), "ct-jls"); }, true, false, 0, ct},
        {"RLE", [&] { return tool("dcmcrle", {}, ctSlice("ct-c"), "ct-rle"); }, true, false, 0, ct},
        {"JPEG baseline 8-bit", [&] { return tool("dcmcjpeg", {"+eb"}, mono8("m8a"), "m8-base"); }, true, false, 4,
         {{0, 10, 10, 30}, {0, 40, 20, 100}}},
        {"JPEG extended 8-bit", [&] { return tool("dcmcjpeg", {"+ee"}, mono8("m8b"), "m8-ext"); }, true, false, 4,
         {{0, 10, 10, 30}, {0, 40, 20, 100}}},
        {"JPEG lossless process 14", [&] { return tool("dcmcjpeg", {"+el"}, ctSlice("ct-d"), "ct-p14"); }, true, false, 0, ct},
        {"JPEG-LS near-lossless", [&] { return tool("dcmcjpls", {"+en"}, ctSlice("ct-e"), "ct-near"); }, true, false, 2 * 2,
         ct},
        {"JPEG extended 12-bit",
         [&] {
             DicomContent s;
             s.stored = 12;
             s.width = s.height = 64;
             // The values stay inside 12 bits; (10,10) gives 400+200 = 600 and (40,50) gives
             // 1600+1000 = 2600.
             s.sample = [](int, int x, int y, int) { return x * 40 + y * 20; };
             writeDicom(path("m12"), s);
             return tool("dcmcjpeg", {"+ee"}, path("m12"), "m12-ext");
         },
         true, false, 24, {{0, 10, 10, 600}, {0, 40, 50, 2600}}},
        {"deflated", [&] { return tool("dcmconv", {"+td"}, ctSlice("ct-f"), "ct-deflated"); }, true, false, 0, ct},
        {"JPEG from img2dcm (YBR_FULL_422)",
         [&] { return tool("img2dcm", {"-i", "JPEG"}, jpegSource(), "IM0001"); }, false, false, 8,
         {{0, 8, 8, 0, qRgb(200, 40, 40)}, {0, 50, 50, 0, qRgb(30, 160, 220)}}},
    };
    // isDicomFile is checked before loading, so a case that fails here is a recognition failure
    // and not a decoding one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        ASSERT_TRUE(isDicomFile(file));
        const DicomPicture picture = loadDicom(file);
        // On failure, the loader's detail text and numeric error are printed to show why.
        ASSERT_TRUE(picture.ok()) << picture.detail.toStdString() << " error " << int(picture.error);
        EXPECT_EQ(picture.monochrome, c.monochrome);
        EXPECT_EQ(picture.inverse, c.inverse);
        EXPECT_EQ(picture.frames, 1);
        expectPixels(picture, c.pixels, c.tolerance);
    }
}

TEST_F(DicomFiles, SeveralFramesKeepTheirOrderAndFrameTime)
{
    DicomContent s;
    // The expected values imply that the writer adds frame*100 to each sample. Frame f at (1,1)
    // holds f*100+17, so a frame read out of order shows at once.
    s.frames = 5;
    s.frameTime = 40;
    s.modality = "US";
    ASSERT_TRUE(writeDicom(path("clip"), s));
    const DicomPicture clip = loadDicom(path("clip"));
    ASSERT_TRUE(clip.ok()) << clip.detail.toStdString();
    EXPECT_EQ(clip.frames, 5);
    EXPECT_DOUBLE_EQ(clip.frameTime, 40);
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(clip.value(f, 1, 1), f * 100 + 17);
    // Frame 5 is one past the last, and rendering it must give a null image rather than read
    // beyond the data.
    EXPECT_TRUE(renderFrame(clip, 5, windowTable(clip, clip.fileWindow)).isNull());

    // The same clip compressed frame by frame.
    const QString rle = tool("dcmcrle", {}, path("clip"), "clip-rle");
    const DicomPicture packed = loadDicom(rle);
    ASSERT_TRUE(packed.ok());
    EXPECT_EQ(packed.frames, 5);
    // Frame 4 at (2,3) is 400 + 3*16 + 2 = 450, so the compressed frames must also decode in
    // order.
    EXPECT_EQ(packed.value(4, 2, 3), 400 + 50);
}

TEST(DicomWindow, TheLinearFunctionOfTheStandard)
{
    struct Case {
        double value;
        DicomWindow window;
        bool inverse;
        int shown;
    };
    // Centre 40 and width 400 give (0.5/399 + 0.5)*255 ≈ 127.8 at 40, shown as 128, or 127
    // inverted. Values at or below 40-0.5-199.5 = -160 are black and those above 239 are white,
    // while -159 lands at about 0.64 and shows 1. For -1000 at -600/1500 the value is about 59.5,
    // shown as 60, or 195 inverted. Width 1 splits at 99.5.
    const Case cases[] = {
        {40, {40, 400}, false, 128},   {40, {40, 400}, true, 127},   {-160, {40, 400}, false, 0},
        {-159, {40, 400}, false, 1},   {239, {40, 400}, false, 255}, {240, {40, 400}, false, 255},
        {-1000, {-600, 1500}, false, 60}, {-1000, {-600, 1500}, true, 195},
        {99, {100, 1}, false, 0},      {100, {100, 1}, false, 255},  {5, {0, 0}, false, 255},
    };
    for (const Case &c : cases)
        EXPECT_EQ(windowed(c.value, c.window, c.inverse), c.shown) << c.value << " in " << c.window.centre << "/"
                                                                   << c.window.width;
}

TEST_F(DicomFiles, TheShownPictureFollowsTheWindow)
{
    DicomContent s;
    s.slope = 2;
    s.intercept = -1024;
    // The window is given as centre/width.
    s.window = "-900/200";
    ASSERT_TRUE(writeDicom(path("w"), s));
    const DicomPicture picture = loadDicom(path("w"));
    ASSERT_TRUE(picture.ok());
    ASSERT_TRUE(picture.windowInFile);
    EXPECT_DOUBLE_EQ(picture.fileWindow.centre, -900);
    EXPECT_DOUBLE_EQ(picture.fileWindow.width, 200);
    // The file's window, the full range and a narrow one at -1000/10 are each checked against
    // windowed() on the rescaled value at the same pixels, so rendering and the table must agree
    // exactly.
    for (const DicomWindow window : {picture.fileWindow, picture.fullWindow(), DicomWindow{-1000, 10}}) {
        const QImage shown = renderFrame(picture, 0, windowTable(picture, window));
        for (const auto &[x, y] : {std::pair{0, 0}, {3, 2}, {9, 5}, {15, 7}})
            EXPECT_EQ(qGray(shown.pixel(x, y)), windowed(double(picture.value(0, x, y)), window, false));
    }
    // Without a window in the file: the full range, darkest black, brightest white.
    const DicomPicture plain = loadDicom(ctSlice("plain"));
    EXPECT_FALSE(plain.windowInFile);
    const QImage full = renderFrame(plain, 0, windowTable(plain, plain.fileWindow));
    EXPECT_EQ(qGray(full.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(full.pixel(15, 7)), 255);
    // The shown copy: the nearest pixel while dragging, else the average.
    const std::vector<uint32_t> table = windowTable(plain, plain.fileWindow);
    // Halving 16 x 8 to 8 x 4 with the last argument false takes the nearest pixel, which puts
    // copy pixel (3,2) on picture pixel (6,4). By default the 2 x 2 block at (6..7, 4..5) is
    // averaged, and adding 2 before dividing by 4 rounds to the nearest grey.
    EXPECT_EQ(renderFrameScaled(plain, 0, table, {8, 4}, false).pixel(3, 2), full.pixel(6, 4));
    const int sum = qGray(full.pixel(6, 4)) + qGray(full.pixel(7, 4)) + qGray(full.pixel(6, 5)) + qGray(full.pixel(7, 5));
    EXPECT_EQ(qGray(renderFrameScaled(plain, 0, table, {8, 4}).pixel(3, 2)), (sum + 2) / 4);
    // Scales that do not divide the picture's size must still give exactly the size asked for.
    const QImage third = renderFrameScaled(plain, 0, table, {5, 3});
    EXPECT_EQ(third.size(), QSize(5, 3));
    // A size larger than the picture across but smaller down gives a null image.
    EXPECT_TRUE(renderFrameScaled(plain, 0, table, {32, 4}).isNull());
    // Three times larger: a copy pixel on a picture pixel's centre has its
    // grey, the next one a third of the way to the neighbour's; the nearest
    // pixel while dragging.
    const QImage thrice = renderFrameScaled(plain, 0, table, {48, 24});
    ASSERT_EQ(thrice.size(), QSize(48, 24));
    EXPECT_EQ(qGray(thrice.pixel(4, 4)), qGray(full.pixel(1, 1)));  // (4 + 0.5) / 3 - 0.5 = 1
    const double oneThird = qGray(full.pixel(1, 1)) + (qGray(full.pixel(2, 1)) - qGray(full.pixel(1, 1))) / 3.0;
    EXPECT_NEAR(qGray(thrice.pixel(5, 4)), oneThird, 1);
    EXPECT_EQ(renderFrameScaled(plain, 0, table, {48, 24}, false).pixel(4, 4), full.pixel(1, 1));
}

TEST_F(DicomFiles, TheShownCopyOfALargePictureIsTheAverageOfItsPixels)
{
    // Large enough to be made in two halves at once; sizes that do not divide.
    DicomContent s;
    s.width = 1031;
    s.height = 1019;
    // Taking the sum mod 4096 keeps the values within 12 bits, and the x*y term stops the pattern
    // from being a plain ramp that any averaging would reproduce.
    s.sample = [](int, int x, int y, int) { return (x * 7 + y * 13 + (x * y) % 97) % 4096; };
    ASSERT_TRUE(writeDicom(path("large"), s));
    const DicomPicture picture = loadDicom(path("large"));
    ASSERT_TRUE(picture.ok());
    const std::vector<uint32_t> table = windowTable(picture, picture.fileWindow);
    const QImage full = renderFrame(picture, 0, table);
    for (const QSize size : {QSize(300, 301), QSize(1030, 7), QSize(1, 1018)}) {
        const QImage copy = renderFrameScaled(picture, 0, table, size);
        ASSERT_EQ(copy.size(), size);
        // The expected copy is rebuilt here. Each picture pixel goes to cell floor(x*W/width),
        // floor(y*H/height), and the products are taken in 64 bits.
        std::vector<uint64_t> sums(size_t(size.width() * size.height())), counts(sums.size());
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const size_t at = size_t(int64_t(y) * size.height() / picture.height) * size_t(size.width()) +
                                  size_t(int64_t(x) * size.width() / picture.width);
                sums[at] += qGray(full.pixel(x, y));
                ++counts[at];
            }
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const size_t at = size_t(y * size.width() + x);
                // Adding half the count before dividing rounds the mean to the nearest integer,
                // the same rounding the copy must use. Mismatches are counted so that each size
                // reports once.
                wrong += qGray(copy.pixel(x, y)) != int((sums[at] + counts[at] / 2) / counts[at]);
            }
        EXPECT_EQ(wrong, 0) << size.width() << " x " << size.height();
    }
}

TEST_F(DicomFiles, BadFilesSayWhyAndNothingElse)
{
    const QString good = ctSlice("good");
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const auto write = [this](const QString &name, const QByteArray &content) {
        QFile out(path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path(name);
    };
    // Only the first occurrence is replaced. The EXPECT makes a pattern that is absent fail the
    // case instead of silently writing the unchanged file.
    const auto patched = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray copy = bytes;
        const qsizetype at = copy.indexOf(from);
        EXPECT_GE(at, 0);
        copy.replace(at, from.size(), to);
        return copy;
    };
    const auto written = [this](const char *name, std::function<void(DicomContent &)> change) {
        DicomContent s;
        change(s);
        writeDicom(path(name), s);
        return path(name);
    };
    struct Case {
        const char *name;
        QString file;
        std::vector<DicomError> expected;
    };
    // The JPEG-LS file gets its transfer syntax string replaced by another of the same length, so
    // no element lengths or offsets shift. The pixels then no longer match what the label claims.
    const QString jls = tool("dcmcjpls", {}, good, "jls");
    QFile jlsFile(jls);
    jlsFile.open(QIODevice::ReadOnly);
    QByteArray jpeg2000 = jlsFile.readAll();
    jpeg2000.replace("1.2.840.10008.1.2.4.80", "1.2.840.10008.1.2.4.90");
    // The pixel data element's 32-bit length, well past the end.
    const QByteArray pixelTag("\xE0\x7F\x10\x00OW\0\0", 8);
    const Case cases[] = {
        {"missing", path("none"), {DicomError::CannotOpen}},
        {"not DICOM", write("text.dcm", QByteArray(300, 'x')), {DicomError::NotDicom}},
        {"only the preamble", write("short", bytes.left(132)), {DicomError::NoPicture, DicomError::Damaged}},
        {"cut in the pixels", write("cut", bytes.left(bytes.size() - 40)), {DicomError::Damaged, DicomError::NoPicture}},
        {"length past the end", write("long", patched(pixelTag + QByteArray("\x00\x01", 2), pixelTag + "\xF0\xFF\xFF\x7F")),
         {DicomError::Damaged, DicomError::NoPicture}},
        {"absurd frame count",
         [&] {
             const QString f = written("frames", [](DicomContent &) {});
             // dcmodify's -nb leaves no backup file behind. The inserted frame count multiplies
             // the picture far past any size the loader accepts.
             EXPECT_EQ(runTool("dcmodify", {"-nb", "-i", "(0028,0008)=2000000000", f}), 0);
             return f;
         }(),
         {DicomError::TooLarge}},
        {"absurd dimensions",
         [&] {
             const QString f = written("dims", [](DicomContent &) {});
             // A 65535 x 65535 picture with 1000 frames must also be refused as too large before
             // any allocation.
             EXPECT_EQ(runTool("dcmodify", {"-nb", "-m", "(0028,0010)=65535", "-m", "(0028,0011)=65535", "-i",
                                            "(0028,0008)=1000", f}),
                       0);
             return f;
         }(),
         {DicomError::TooLarge}},
        {"no pixel data",
         [&] {
             const QString f = written("nopix", [](DicomContent &) {});
             EXPECT_EQ(runTool("dcmodify", {"-nb", "-ea", "(7FE0,0010)", f}), 0);
             return f;
         }(),
         {DicomError::NoPicture}},
        {"JPEG-LS labelled JPEG 2000", write("j2k", jpeg2000), {DicomError::Damaged}},
    };
    // Each case may end in any of its listed errors, since different parsers reach the damage at
    // different points.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DicomPicture picture = loadDicom(c.file);
        EXPECT_FALSE(picture.ok());
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), picture.error), c.expected.end())
            << "error " << int(picture.error) << " " << picture.detail.toStdString();
        // Every error must have a text for the user.
        EXPECT_NE(dicomErrorText(picture.error), 0);
        // A failed load must carry no pixel buffer of either kind.
        EXPECT_TRUE(picture.words.empty() && picture.colour.empty());
        // The same bytes from memory end the same way.
        QFile file(c.file);
        // The missing file cannot be opened, so it skips the in-memory load. The other cases need
        // only fail from memory, with no particular error.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            const DicomPicture fromMemory =
                loadDicom(std::span(reinterpret_cast<const uint8_t *>(content.constData()), size_t(content.size())));
            EXPECT_FALSE(fromMemory.ok());
        }
    }
}

TEST_F(DicomFiles, TagsAndPatientAreRead)
{
    DicomContent s;
    s.patientName = "Dvořák^Antonín";
    ASSERT_TRUE(writeDicom(path("tags"), s));
    // ISO_IR 192 declares UTF-8, which the accented name needs, and (0008,1090) is added to be
    // found among the tags.
    ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", "(0008,0005)=ISO_IR 192", "-i", "(0008,1090)=Sono 5", path("tags")}), 0);
    const DicomPicture picture = loadDicom(path("tags"));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.patientName, QString("Dvořák^Antonín"));
    // The patient ID comes from the writer's defaults, since this test never sets it.
    EXPECT_EQ(picture.patientId, "7501011234");
    // An absent tag returns a "(none)" entry instead of failing, so a missing tag shows as a
    // readable mismatch in the EXPECT below.
    const auto find = [&](const char *tag) {
        for (const DicomTag &t : picture.tags)
            if (t.tag == tag)
                return t;
        DicomTag none;
        none.tag = "(none)";
        return none;
    };
    EXPECT_EQ(find("(0008,1090)").value, "Sono 5");
    EXPECT_EQ(find("(0008,0060)").value, "CT");
    // The pixel element reports its byte length: 16*8 pixels of 2 bytes.
    EXPECT_EQ(find("(7FE0,0010)").bytes, 16 * 8 * 2);
    // The VRs of the standard, for the pixel data too, whether the file
    // states them or not.
    ASSERT_EQ(runTool("dcmconv", {"+ti", path("tags"), path("implicit")}), 0);
    DicomContent bytes = s;
    bytes.bits = 8;
    bytes.stored = 8;
    ASSERT_TRUE(writeDicom(path("bytes"), bytes));
    const struct {
        const char *file, *tag, *vr;
    } vrs[] = {
        {"tags", "(7FE0,0010)", "OW"},    {"tags", "(0008,0060)", "CS"},     {"tags", "(0028,0010)", "US"},
        {"implicit", "(7FE0,0010)", "OW"}, {"implicit", "(0010,0010)", "PN"}, {"implicit", "(0028,0010)", "US"},
        {"bytes", "(7FE0,0010)", "OB"},
    };
    for (const auto &c : vrs) {
        const DicomPicture read = loadDicom(path(c.file));
        ASSERT_TRUE(read.ok()) << c.file;
        const auto tag = std::find_if(read.tags.begin(), read.tags.end(), [&](const DicomTag &t) { return t.tag == c.tag; });
        ASSERT_NE(tag, read.tags.end()) << c.file << " " << c.tag;
        EXPECT_EQ(tag->vr, c.vr) << c.file << " " << c.tag;
    }
    // readDicomPatient must agree with the full loader on the name, and a missing file gives read
    // = false.
    const DicomPatient patient = readDicomPatient(path("tags"));
    EXPECT_TRUE(patient.read);
    EXPECT_EQ(patient.name, picture.patientName);
    EXPECT_FALSE(readDicomPatient(path("missing")).read);
}

// The overlay's texts from the file's tags and the numbers of the moment,
// in their corners.
TEST_F(DicomFiles, TheOverlaySaysWhoWhatAndWhere)
{
    DicomContent s;
    s.patientName = "Novak^Jan^^MUDr.";
    ASSERT_TRUE(writeDicom(path("overlay"), s));
    ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", "(0008,103E)=Axial 5 mm", "-i", "(0020,0011)=3", "-i",
                                   "(0020,0013)=12", "-i", "(0020,0037)=1\\0\\0\\0\\1\\0", path("overlay")}),
              0);
    const DicomPicture picture = loadDicom(path("overlay"));
    ASSERT_TRUE(picture.ok());
    const DicomFacts facts = dicomFacts(picture);
    // The translator returns the built-in English text, so the strings below are checked without
    // any translation.
    const OverlayText english = [](int, const char *fallback) { return QString(fallback); };
    // The moment given is frame 11 of 240, shown one-based as "12/240", with a window of 40/400
    // and a zoom of 2, shown as "200 %".
    Overlay o = dicomOverlay(facts, {11, 240, DicomWindow{40, 400}, 2}, english);
    // Dates in the language's short form, with the whole year.
    ASSERT_EQ(o.corners[Overlay::TopLeft].size(), 3);
    // The name's components are joined with spaces, and the suffix after the empty prefix is
    // dropped.
    EXPECT_EQ(o.corners[Overlay::TopLeft].mid(0, 2), (QStringList{"Novak Jan", "ID 7501011234"}));
    EXPECT_TRUE(o.corners[Overlay::TopLeft][2].startsWith("Born ") && o.corners[Overlay::TopLeft][2].contains("1975"))
        << o.corners[Overlay::TopLeft][2].toStdString();
    ASSERT_EQ(o.corners[Overlay::TopRight].size(), 4);
    EXPECT_TRUE(o.corners[Overlay::TopRight][0].contains("2026")) << o.corners[Overlay::TopRight][0].toStdString();
    EXPECT_EQ(o.corners[Overlay::TopRight].mid(1), (QStringList{"Test study", "Axial 5 mm", "CT"}));
    EXPECT_EQ(o.corners[Overlay::BottomLeft], (QStringList{"Series 3", "Picture 12", "12/240"}));
    EXPECT_EQ(o.corners[Overlay::BottomRight], (QStringList{"C 40  W 400", "200 %"}));
    // The edges follow the axial orientation inserted above.
    EXPECT_EQ(o.edges, (std::array<QString, 4>{"R", "A", "L", "P"}));
    // One frame, a colour picture: neither frame nor window.
    o = dicomOverlay(facts, {0, 1, std::nullopt, 0.5}, english);
    EXPECT_EQ(o.corners[Overlay::BottomLeft], (QStringList{"Series 3", "Picture 12"}));
    EXPECT_EQ(o.corners[Overlay::BottomRight], QStringList{"50 %"});
}

// A CT slice made here with known Hounsfield units in a square and a known
// pixel spacing: distances and areas in millimetres, the square's values
// in HU, an ellipse inside it, a region cut by the picture's edge.
TEST_F(DicomFiles, MeasurementsInMillimetresAndHounsfieldUnits)
{
    DicomContent ct;
    ct.width = ct.height = 64;
    ct.intercept = -1024;
    // 40 and 60 HU in turn inside x 10..29, y 20..39; air around.
    ct.sample = [](int, int x, int y, int) {
        const bool inside = x >= 10 && x <= 29 && y >= 20 && y <= 39;
        return (inside ? 40 + (x % 2) * 20 : -1000) + 1024;
    };
    ASSERT_TRUE(writeDicom(path("measured"), ct));
    // The pixel spacing gives the row spacing first and the column spacing second: rows 0.5 mm
    // apart, columns 0.25 mm.
    ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", "(0028,0030)=0.5\\0.25", path("measured")}), 0);
    const DicomPicture picture = loadDicom(path("measured"));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(valueUnit(picture), "HU");
    const PixelSpacing spacing = pixelSpacing(picture);
    ASSERT_TRUE(spacing.known());
    EXPECT_EQ(spacing.source, PixelSpacing::Source::Patient);
    // Rows 0.5 mm apart, columns 0.25 mm.
    EXPECT_DOUBLE_EQ(distance({10, 20}, {30, 20}, spacing).value, 5);
    EXPECT_DOUBLE_EQ(distance({10, 20}, {10, 40}, spacing).value, 10);
    EXPECT_TRUE(distance({10, 20}, {10, 40}, spacing).millimetres);
    // The angle is taken at the first point. In millimetres the arms run to (2.5,0) and (2.5,5),
    // so atan(5/2.5) ≈ 63.435; without spacing the arms are equal and it is 45. A zero-length arm
    // gives 0.
    EXPECT_NEAR(angleDegrees({0, 0}, {10, 0}, {10, 10}, spacing), 63.435, 0.001);
    EXPECT_NEAR(angleDegrees({0, 0}, {10, 0}, {10, 10}, {}), 45, 1e-9);
    EXPECT_EQ(angleDegrees({0, 0}, {0, 0}, {10, 10}, {}), 0);

    const QRect square(QPoint(10, 20), QPoint(29, 39));
    // The 20 x 20 square holds 200 pixels at 40 and 200 at 60, so the mean is 50 and the
    // population SD is 10. Its area is 400 pixels of 0.5*0.25 mm².
    const RegionStats box = dicomRegion(picture, 0, square, RegionShape::Rectangle);
    EXPECT_EQ(box.pixels, 400);
    EXPECT_DOUBLE_EQ(box.mean, 50);
    EXPECT_DOUBLE_EQ(box.sd, 10);
    EXPECT_EQ(box.min, 40);
    EXPECT_EQ(box.max, 60);
    EXPECT_DOUBLE_EQ(box.area.value, 400 * 0.5 * 0.25);
    EXPECT_TRUE(box.area.millimetres);
    const RegionStats oval = dicomRegion(picture, 0, square, RegionShape::Ellipse);
    // The inscribed ellipse covers about π/4*400 ≈ 314 pixels. Its area is checked against the
    // exact ellipse, not its pixel count.
    EXPECT_GT(oval.pixels, 300);
    EXPECT_LT(oval.pixels, 330);
    EXPECT_NEAR(oval.mean, 50, 1);
    EXPECT_EQ(oval.min, 40);
    EXPECT_EQ(oval.max, 60);
    EXPECT_NEAR(oval.area.value, 3.14159265 / 4 * 400 * 0.125, 1e-6);
    // Cut by the top left corner: only the 10 x 10 pixels of air inside.
    const RegionStats cut = dicomRegion(picture, 0, QRect(QPoint(-10, -10), QPoint(9, 9)), RegionShape::Rectangle);
    EXPECT_EQ(cut.pixels, 100);
    EXPECT_EQ(cut.mean, -1000);
    EXPECT_EQ(cut.sd, 0);
    // A region entirely outside the 64 x 64 picture holds no pixels.
    const RegionStats outside = dicomRegion(picture, 0, QRect(100, 100, 5, 5), RegionShape::Ellipse);
    EXPECT_EQ(outside.pixels, 0);
}

// Where the spacing comes from, and pixels with a note where the file has none.
TEST_F(DicomFiles, TheSpacingOfThePatientBeforeTheDetectors)
{
    const struct {
        const char *what;
        // dcmodify insertions: (0028,0030) is the pixel spacing and (0018,1164) the imager pixel
        // spacing, with column the second number.
        QStringList added;              // dcmodify insertions
        PixelSpacing::Source source;
        double column;
    } cases[] = {
        {"pixel spacing", {"-i", "(0028,0030)=0.2\\0.3"}, PixelSpacing::Source::Patient, 0.3},
        {"both", {"-i", "(0028,0030)=0.2\\0.3", "-i", "(0018,1164)=0.1\\0.1"}, PixelSpacing::Source::Patient, 0.3},
        {"imager pixel spacing only", {"-i", "(0018,1164)=0.139\\0.139"}, PixelSpacing::Source::Detector, 0.139},
        {"neither", {}, PixelSpacing::Source::None, 0},
        {"one number", {"-i", "(0028,0030)=0.2"}, PixelSpacing::Source::None, 0},
        {"zero", {"-i", "(0028,0030)=0\\0.3"}, PixelSpacing::Source::None, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DicomContent s;
        s.modality = "DX";
        ASSERT_TRUE(writeDicom(path("spacing"), s));
        if (!c.added.isEmpty()) {
            ASSERT_EQ(runTool("dcmodify", QStringList{"-nb"} + c.added + QStringList{path("spacing")}), 0);
        }
        const DicomPicture picture = loadDicom(path("spacing"));
        ASSERT_TRUE(picture.ok());
        const PixelSpacing spacing = pixelSpacing(picture);
        EXPECT_EQ(spacing.source, c.source);
        EXPECT_DOUBLE_EQ(spacing.column, c.column);
        const Measured across = distance({0, 0}, {10, 0}, spacing);
        // Without a spacing, distances stay in pixels, with millimetres false. DX gives no value
        // unit, unlike the HU of the CT slice.
        EXPECT_EQ(across.millimetres, c.source != PixelSpacing::Source::None);
        EXPECT_DOUBLE_EQ(across.value, c.source == PixelSpacing::Source::None ? 10 : 10 * c.column);
        EXPECT_TRUE(valueUnit(picture).isEmpty());
    }
}

TEST(DicomOverlay, TheSidesAtTheEdgesFollowTheOrientation)
{
    const struct {
        const char *what, *orientation;
        // left, top, right, bottom
        std::array<QString, 4> edges;  // left, top, right, bottom
    } cases[] = {
        {"axial", "1\\0\\0\\0\\1\\0", {"R", "A", "L", "P"}},
        {"coronal", "1\\0\\0\\0\\0\\-1", {"R", "H", "L", "F"}},
        {"sagittal", "0\\1\\0\\0\\0\\-1", {"A", "H", "P", "F"}},
        {"oblique axial", "0.9\\0.436\\0\\-0.436\\0.9\\0", {"RA", "AL", "LP", "PR"}},
        {"too few numbers", "1\\0\\0", {}},
        {"no number", "1\\0\\x\\0\\1\\0", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orientationEdges(c.orientation), c.edges) << c.what;
}

TEST_F(DicomFiles, PatientNamesAreReadInTheirCharacterSet)
{
    struct Case {
        const char *charset;  // empty: none written
        std::string stored;
        const char *expected;
    };
    // Each stored byte string must come out as the expected text under its declared character set.
    const Case cases[] = {
        {"ISO_IR 192", "Dvo\xc5\x99\xc3\xa1k^Anton\xc3\xadn", "Dvořák^Antonín"},
        {"ISO_IR 100", "Nov\xe1k^Jan", "Novák^Jan"},
        {"ISO_IR 101", "Dvo\xf8\xe1k^Anton\xedn", "Dvořák^Antonín"},
        // Bytes beyond ASCII without a character set: read as Latin-1.
        {"", "Nov\xe1k^Jan", "Novák^Jan"},
    };
    // The serial gives each case its own file, so no case reads another's leftovers.
    int serial = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charset);
        DicomContent s;
        s.patientName = c.stored;
        const QString file = path("charset" + QString::number(++serial));
        ASSERT_TRUE(writeDicom(file, s));
        // An empty charset writes no (0008,0005) at all.
        if (*c.charset) {
            ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", QString("(0008,0005)=") + c.charset, file}), 0);
        }
        EXPECT_EQ(loadDicom(file).patientName, QString::fromUtf8(c.expected));
        EXPECT_EQ(readDicomPatient(file).name, QString::fromUtf8(c.expected));
    }
}

TEST_F(DicomFiles, RecognisedByContentInFoldersAndRecords)
{
    const QString folder = path("acquired");
    QDir().mkpath(folder);
    ASSERT_TRUE(writeDicom(folder + "/IM0001", DicomContent{}));
    ASSERT_TRUE(writeDicom(folder + "/SC.1.2.3", DicomContent{}));
    QImage(4, 4, QImage::Format_RGB32).save(folder + "/a.jpg");
    // other[1] picks "/short", which gets 20 bytes, too few for a DICOM header. The others get 300
    // bytes of 'x', so the .dcm name alone must not make a file count.
    for (const char *other : {"/notes.txt", "/fake.dcm", "/short"}) {
        QFile file(folder + other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(other[1] == 's' ? 20 : 300, 'x'));
    }
    // Only the JPEG and the two extensionless DICOM files are listed. "a.jpg" comes first, so the
    // order is not by raw character codes.
    EXPECT_EQ(scanFolder(folder), (QStringList{"a.jpg", "IM0001", "SC.1.2.3"}));

    QFile dicom(folder + "/IM0001");
    ASSERT_TRUE(dicom.open(QIODevice::ReadOnly));
    const QByteArray bytes = dicom.readAll();
    StoredRecord record;
    StoredItem item;
    item.name = "IM0001";
    item.data.assign(bytes.begin(), bytes.end());
    record.items.push_back(item);
    item.name = "fake.dcm";
    item.data.assign(size_t(300), uint8_t('x'));
    record.items.push_back(item);
    // The record goes through the database form and back. The fake DICOM item is dropped on
    // reading and reported in skipped, while the real one is kept and typed by content.
    const ReadResult read = readRecordData(writeRecordData(record, BlockForm::Database).value(), BlockForm::Database);
    ASSERT_EQ(read.status, ReadResult::Ok);
    ASSERT_EQ(read.record.items.size(), 1u);
    EXPECT_EQ(read.record.items[0].name, "IM0001");
    EXPECT_EQ(read.record.items[0].kind, ItemKind::Dicom);
    EXPECT_EQ(read.skipped.size(), 1u);
}

TEST(DicomPatientGuard, TheItemsPatientAgainstTheRecords)
{
    // The record keeps the family name, the given name and an ID with a slash. The cases compare
    // these loosely against the DICOM name and ID.
    const RecordPatient novakova{"Nováková", "Jana", "855215/0002"};
    const struct {
        const char *name;
        const char *id;
        RecordPatient record;
        bool same;
    } cases[] = {
        {"NOVAKOVA^JANA", "8552150002", novakova, true},        // case, accents and separators aside
        {"Nováková^Jana^^Ing.", "855215/0002", novakova, true},  // prefix ignored
        {"Jana^Nováková", "", novakova, true},                   // swapped by a one-field device
        {"Novakova", "", novakova, true},                        // only the family name given
        {"", "", novakova, true},                                // nothing to contradict
        {"Svoboda^Petr", "8552150002", novakova, false},         // another name
        {"Novakova^Jana", "6003030003", novakova, false},        // another ID
        {"Novakova^Eva", "", novakova, false},                   // another given name
        {"Svoboda^Petr", "6003030003", RecordPatient{}, true},   // no record patient (acquisition)
    };
    for (const auto &c : cases)
        EXPECT_EQ(samePatient({true, QString::fromUtf8(c.name), c.id, false, {}}, c.record), c.same) << c.name << " " << c.id;
    // Components past the third are dropped, and only the part before '=' is used.
    EXPECT_EQ(personName("Novakova^Jana^Marie^Ing.^CSc."), "Novakova Jana Marie");
    EXPECT_EQ(personName("Yamada^Tarou=山田^太郎"), "Yamada Tarou");
}

}  // namespace
}  // namespace imagora
