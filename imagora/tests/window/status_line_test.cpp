// The status line, the item counter and the zoom text from plain data.
#include "window/status_line.h"

#include <gtest/gtest.h>

namespace imagora {
namespace {

// Each case formats one item through statusLine with a locale and that language's word for bytes,
// and compares the whole string, leading and inner spaces included; the expected strings show the
// date, time and size grouping following the locale, and an empty dimensions text drops that
// column.
TEST(StatusLine, DateTimeNameDimensionsAndSizeInTheLanguage)
{
    const QDateTime written(QDate(2026, 3, 7), QTime(9, 5, 2));
    const QLocale czech(QLocale::Czech), british(QLocale::English, QLocale::UnitedKingdom);
    // The long time ends in the zone's name, which is the machine's.
    const QString zone = british.toString(QTime(9, 5, 2), "t");
    struct Case {
        const char *what;
        ItemStatus item;
        QLocale language;
        const char *bytes;
        QString expected;
    } cases[] = {
        {"picture, Czech", {written, "chest.jpg", "[64x48]", 12345}, czech, "bajtů",
         "  07.03.26 9:05:02 " + zone + "     chest.jpg   [64x48]    12\u00A0345 bajtů"},
        {"picture, English", {written, "chest.jpg", "[64x48]", 12345}, british, "bytes",
         "  07/03/2026 09:05:02 " + zone + "     chest.jpg   [64x48]    12,345 bytes"},
        {"nothing shown", {written, "broken.jpg", "", 0}, british, "bytes",
         "  07/03/2026 09:05:02 " + zone + "     broken.jpg       0 bytes"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(statusLine(c.item, c.language, QString::fromUtf8(c.bytes)).toStdString(), c.expected.toStdString())
            << c.what;
}

// counterLine turns a zero-based current index into a one-based "n/m", giving "0/0" for index -1
// with no items; a frame count, also zero-based, is added after three spaces as "frame/frames", so
// frame 19 of 20 reads "20/20".
TEST(StatusLine, Counter)
{
    struct Case {
        const char *what;
        int current, count;
        std::optional<FrameCount> frame;
        const char *expected;
    } cases[] = {
        {"no items", -1, 0, std::nullopt, "0/0"},
        {"first of two", 0, 2, std::nullopt, "1/2"},
        {"last of three", 2, 3, std::nullopt, "3/3"},
        {"video frame by frame, first frame", 1, 2, FrameCount{0, 20}, "2/2   1/20"},
        {"video frame by frame, last frame", 1, 2, FrameCount{19, 20}, "2/2   20/20"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(counterLine(c.current, c.count, c.frame), c.expected) << c.what;
}

TEST(StatusLine, Zoom)
{
    struct Case {
        const char *what;
        bool shown;
        double zoom;
        const char *expected;
    } cases[] = {
        {"no picture", false, 1.0, ""},
        {"true size", true, 1.0, "100 %"},
        {"doubled", true, 2.0, "200 %"},
        {"rounded down", true, 1.41421, "141 %"},
        {"half a per cent rounds up", true, 0.125, "13 %"},
        {"fitted small", true, 0.0349, "3 %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zoomLine(c.shown, c.zoom), c.expected) << c.what;
}

}  // namespace
}  // namespace imagora
