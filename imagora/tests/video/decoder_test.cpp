// The video decoder on short videos made by `ffmpeg`: frames equal to
// `ffmpeg`'s own decode of the same frame in any order of access, and
// damaged, odd and foreign files, each opened from its path and from memory.
#include "video/decoder.h"
#include "video/yuv_rows.h"
#include "video_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace imagora {
namespace {

using test::fileBytes;

// The temporary folder that holds every video the suite makes; SetUpTestSuite creates it and
// TearDownTestSuite deletes it, so pathOf can be used only between those two calls.
QTemporaryDir *folder = nullptr;

QString pathOf(const QString &name)
{
    return folder->path() + "/" + name;
}

// The byte offset of a four-character chunk tag in an AVI file.
qsizetype chunk(const QByteArray &avi, const char *tag)
{
    // Returns the first place where the four bytes occur anywhere in the file, or -1 when they
    // don't.
    return avi.indexOf(QByteArray(tag, 4));
}

void putInt(QByteArray &b, qsizetype at, uint32_t value)
{
    // Writes little-endian, with byte i holding bits 8i to 8i+7, so 1000 (0x3E8) becomes E8 03 00
    // 00; the four bytes must already lie inside `b`.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(value >> (8 * i));
}

// The main header's and the video format's width and height.
QByteArray withDimensions(QByteArray avi, uint32_t width, uint32_t height)
{
    // Adding 8 skips the chunk's tag and its size field. In the AVI main header the width and
    // height sit at offsets 32 and 36; in the bitmap format they sit at 4 and 8, after its size
    // field.
    const qsizetype main = chunk(avi, "avih") + 8, format = chunk(avi, "strf") + 8;
    putInt(avi, main + 32, width);
    putInt(avi, main + 36, height);
    putInt(avi, format + 4, width);
    putInt(avi, format + 8, height);
    return avi;
}

class VideoFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // ASSERT_TRUE here ends only this function, and a failure is reported against the suite.
        folder = new QTemporaryDir;
        ASSERT_TRUE(folder->isValid());
        const struct {
            const char *name;
            QStringList codec;
        } videos[] = {
            {"mjpeg.avi", {"-c:v", "mjpeg", "-q:v", "3"}},
            {"mpeg4.avi", {"-c:v", "mpeg4", "-g", "5", "-q:v", "4"}},
            {"palette.avi", {"-c:v", "rawvideo", "-pix_fmt", "pal8"}},
            {"wmv2.asf", {"-c:v", "wmv2", "-g", "5"}},
        };
        // Each video takes makeVideo's defaults of 160 x 120, 20 frames and 10 frames per second,
        // which the length, size and rate checks below expect.
        for (const auto &v : videos)
            ASSERT_TRUE(test::makeVideo(pathOf(v.name), v.codec)) << v.name;
        // A video with zero frames, whose dimensions are then zeroed for the "no frames and no
        // dimensions" case.
        ASSERT_TRUE(test::makeVideo(pathOf("empty.avi"), {"-c:v", "mjpeg"}, {160, 120}, 0));
        // Audio only, with no video stream, so opening it must fail with BadFormat.
        ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", pathOf("sound.avi")}));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
};

TEST_F(VideoFiles, FramesEqualTheReferenceDecodeInAnyOrder)
{
    const struct {
        const char *file;
        int tolerance;   // of one colour channel; the palette is exact
    } cases[] = {{"mjpeg.avi", 3}, {"mpeg4.avi", 3}, {"palette.avi", 0}, {"wmv2.asf", 3}};
    // Forward steps, a jump back to a key frame's neighbour, the last frame.
    const int order[] = {0, 1, 2, 7, 3, 4, 19, 12, 13, 0};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        VideoError error;
        const std::unique_ptr<Video> video = Video::open(pathOf(c.file), error);
        ASSERT_TRUE(video);
        EXPECT_EQ(error, VideoError::None);
        EXPECT_EQ(video->length(), 20);
        EXPECT_EQ(video->size(), QSize(160, 120));
        EXPECT_DOUBLE_EQ(video->frameRate(), 10);
        for (int n : order) {
            SCOPED_TRACE(n);
            const QImage still = video->frame(n);
            ASSERT_EQ(still.format(), QImage::Format_RGB32);
            // largestDifference returns -1 when the sizes differ, so the check of at least 0 also
            // catches an empty ffmpegFrame or a frame of the wrong size.
            const int difference = test::largestDifference(still, test::ffmpegFrame(pathOf(c.file), n, {160, 120}));
            EXPECT_GE(difference, 0);
            EXPECT_LE(difference, c.tolerance);
        }
        // Twenty frames are numbered 0 to 19, so frame 20 lies past the end and -1 before the
        // start; both give a null image.
        EXPECT_TRUE(video->frame(20).isNull());
        EXPECT_TRUE(video->frame(-1).isNull());

        // The same bytes from memory give the same pictures.
        const QByteArray bytes = fileBytes(pathOf(c.file));
        const std::unique_ptr<Video> inMemory =
            Video::open(std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), error);
        ASSERT_TRUE(inMemory);
        EXPECT_EQ(inMemory->length(), 20);
        // The same frame decoded from the file and from memory must be equal pixel for pixel.
        EXPECT_EQ(inMemory->frame(13), video->frame(13));
    }
}

TEST_F(VideoFiles, DamagedOddAndForeignFiles)
{
    const QByteArray mjpeg = fileBytes(pathOf("mjpeg.avi"));
    const QByteArray asf = fileBytes(pathOf("wmv2.asf"));
    QByteArray claims = mjpeg;
    // The frame count in the main header, at offset 16 of its data.
    putInt(claims, chunk(claims, "avih") + 8 + 16, 1000);  // total frames
    QByteArray brokenAsf = asf;
    // Overwrites bytes 40 to 399, inside the ASF header, with one repeated byte.
    for (qsizetype i = 40; i < 400; ++i)
        brokenAsf[i] = char(0xA5);
    QByteArray random(50000, '\0');
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = char((i * 2654435761u) >> 13);

    const struct {
        const char *what;
        QByteArray bytes;
        VideoError error;
        // The range of frames the video may report: an exact count where the file is whole, a
        // range where a cut can end inside a frame.
        int fewest, most;   // frames counted
        QSize size;
        bool decodes = true;  // every counted frame
    } cases[] = {
        {"without its index", mjpeg.left(chunk(mjpeg, "idx1")), VideoError::None, 20, 20, {160, 120}},
        {"a header claiming 1000 frames", claims, VideoError::None, 20, 20, {160, 120}},
        {"cut at 90 %", mjpeg.left(mjpeg.size() * 9 / 10), VideoError::None, 15, 19, {160, 120}},
        {"cut at 10 %", mjpeg.left(mjpeg.size() / 10), VideoError::None, 0, 2, {160, 120}},
        {"no frames and no dimensions", withDimensions(fileBytes(pathOf("empty.avi")), 0, 0), VideoError::None, 0, 0,
         {640, 480}},
        {"absurd dimensions", withDimensions(fileBytes(pathOf("palette.avi")), 60000, 60000), VideoError::None, 20, 20,
         {640, 480}, false},
        {"sound only", fileBytes(pathOf("sound.avi")), VideoError::BadFormat, 0, 0, {}},
        {"random bytes", random, VideoError::BadFormat, 0, 0, {}},
        {"broken ASF header", brokenAsf, VideoError::BadFormat, 0, 0, {}},
        {"empty file", QByteArray(), VideoError::BadFormat, 0, 0, {}},
        {"a concatenation script naming a video", "ffconcat version 1.0\nfile 'mjpeg.avi'\n", VideoError::BadFormat, 0,
         0, {}},
    };
    for (const auto &c : cases) {
        // Each case is opened twice, once through a file written just before and once from the
        // same bytes in memory.
        for (bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromMemory ? " (memory)" : " (file)"));
            // Every case, ASF and text alike, is written over the same file name, so the file
            // route always reads the current case's bytes.
            const QString path = pathOf("case.avi");
            ASSERT_TRUE(test::putFile(path, c.bytes));
            VideoError error;
            const std::unique_ptr<Video> video =
                fromMemory ? Video::open(std::span(reinterpret_cast<const uint8_t *>(c.bytes.constData()),
                                                   size_t(c.bytes.size())),
                                         error)
                           : Video::open(path, error);
            EXPECT_EQ(error, c.error);
            // A Video object comes back exactly when the error is None; for the failing cases the
            // checks below are skipped.
            ASSERT_EQ(bool(video), c.error == VideoError::None);
            if (!video)
                continue;
            EXPECT_GE(video->length(), c.fewest);
            EXPECT_LE(video->length(), c.most);
            // Where the header gives zero or absurd dimensions the decoder reports 640 x 480. The
            // loop below steps back by seven from the last frame, so 20 frames check 19, 12 and 5.
            EXPECT_EQ(video->size(), c.size);
            // The counted frames decode, the last one too, or none does.
            for (int n = video->length() - 1; n >= 0; n -= 7)
                EXPECT_EQ(video->frame(n).size(), c.decodes ? c.size : QSize(0, 0)) << n;
        }
    }
    VideoError error;
    EXPECT_FALSE(Video::open(pathOf("no such.avi"), error));
    // A path that doesn't exist gives CannotOpen, not BadFormat.
    EXPECT_EQ(error, VideoError::CannotOpen);
}

// Full-colour rows against the exact formula, at widths that take the
// sixteen-pixel steps, the single-pixel rest and both.
TEST(YuvRows, FullRange444WithinOneOfTheFormula)
{
    // Full-range YCbCr to RGB with the standard JPEG coefficients, each channel rounded and
    // clamped to 0..255.
    const auto exact = [](int y, int u, int v) {
        const auto channel = [](double value) { return std::clamp(int(std::lround(value)), 0, 255); };
        return qRgb(channel(y + 1.402 * (v - 128)), channel(y - 0.344136 * (u - 128) - 0.714136 * (v - 128)),
                    channel(y + 1.772 * (u - 128)));
    };
    // Widths 1 and 15 use only the single-pixel rest, 16 only the sixteen-pixel steps, and 17 and
    // 263 (sixteen steps of sixteen plus seven) use both.
    for (int width : {1, 15, 16, 17, 256 + 7}) {
        const size_t n = size_t(width);
        std::vector<uint8_t> luma(n), blue(n), red(n);
        for (int step = 0; step < 256; step += 5) {
            for (int x = 0; x < width; ++x) {
                // uint8_t wraps, so the inputs cover the whole range; at x = 10 and step 0 the
                // luma is 370 mod 256 = 114.
                luma[size_t(x)] = uint8_t(x * 37 + step);
                blue[size_t(x)] = uint8_t(x * 11 + step * 3);
                red[size_t(x)] = uint8_t(255 - x * 7 - step);
            }
            std::vector<uint32_t> out(n);
            fullRange444Row(luma.data(), blue.data(), red.data(), out.data(), width);
            for (int x = 0; x < width; ++x) {
                const QRgb want = exact(luma[size_t(x)], blue[size_t(x)], red[size_t(x)]);
                const QRgb got = out[size_t(x)];
                // Every output pixel must be opaque.
                ASSERT_EQ(qAlpha(got), 255);
                // Within one per channel, which leaves room for the row's fixed-point rounding
                // against the double formula.
                ASSERT_LE(std::abs(qRed(got) - qRed(want)), 1) << width << " " << x;
                ASSERT_LE(std::abs(qGreen(got) - qGreen(want)), 1) << width << " " << x;
                ASSERT_LE(std::abs(qBlue(got) - qBlue(want)), 1) << width << " " << x;
            }
        }
    }
}

}  // namespace
}  // namespace imagora
