// Module C20: text styles and pen-and-brush styles drawn on an offscreen
// image, the element colour.
#include "panels/qt_application.h"
#include "tavrolib/c20_drawing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace {

using Points = std::set<std::pair<int, int>>;

constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// Each test starts with the 60 x 40 image filled with paper and the painter already begun on it;
// because ink() ends the painter, a test that draws again must refill the image and call
// painter.begin first.
class DrawingStylesTest : public ::testing::Test {
protected:
    DrawingStylesTest() : image(60, 40, QImage::Format_ARGB32) { image.fill(kPaper); painter.begin(&image); }

    // The painter's address is the integer handle that the C20 calls take as their device context;
    // the failure checks below pass 0 where there is no painter.
    uintptr_t dc() { return reinterpret_cast<uintptr_t>(&painter); }

    // Every pixel that is not paper, with the image finished.
    Points ink()
    {
        // Ending the painter flushes the drawing into the image before its pixels are read; the
        // check matters because some tests end the painter themselves.
        if (painter.isActive())
            painter.end();
        Points points;
        // Points are (x, y) pairs in a std::set, so comparing them with rectangle() does not
        // depend on scan order.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kPaper)
                    points.insert({x, y});
        return points;
    }

    // The image is declared before the painter, so it already exists when the constructor body
    // begins the painter on it, and the painter is destroyed first.
    QImage image;
    QPainter painter;
};

// Bounds are inclusive. For example, rectangle(10, 20, 14, 22, false) gives 12 points: 5 on row
// 20, 5 on row 22, and 2 on row 21 (x = 10 and x = 14).
Points rectangle(int left, int top, int right, int bottom, bool filled)
{
    Points points;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (filled || x == left || x == right || y == top || y == bottom)
                points.insert({x, y});
    return points;
}

TEST_F(DrawingStylesTest, TheRectanglesCornerPoints)
{
    // Colours are in 0x00BBGGRR order, so kRed reads back as qRgb(255, 0, 0). Hatch 99 is outside
    // 0 to 6, but the filled check below still expects solid blue inside. The last argument 0
    // opens the style without selecting it into a painter.
    C20PenBrushStyle *style = C20_OpenPenBrushStyle(C20_PEN_SOLID, 1, kRed, 99, 0, kBlue, 0);
    ASSERT_NE(style, nullptr);
    // The last two arguments are 0 and 1 here, giving a frame with no fill. A width of 5 and a
    // height of 3 outline columns 10 to 14 and rows 20 to 22, so the far corner (14, 22) is inked.
    EXPECT_EQ(C20_DrawRectangle(dc(), style, 10, 20, 5, 3, 0, 1), 1);
    EXPECT_EQ(ink(), rectangle(10, 20, 14, 22, false));
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(14, 22), qRgb(255, 0, 0));

    // Filled: right and bottom edges excluded, with the brush's colour.
    image.fill(kPaper);
    painter.begin(&image);
    // With fill 1 and frame 0, the expected set is all 15 cells of columns 10 to 14 and rows 20 to
    // 22, the same area the frame outlined.
    EXPECT_EQ(C20_DrawRectangle(dc(), style, 10, 20, 5, 3, 1, 0), 1);
    EXPECT_EQ(ink(), rectangle(10, 20, 14, 22, true));
    EXPECT_EQ(image.pixel(12, 21), qRgb(0, 0, 255));

    // Nothing without a painter, a style or a size.
    image.fill(kPaper);
    painter.begin(&image);
    // A call with no painter or no style fails with 0. The calls below return 1 but must leave no
    // ink.
    EXPECT_EQ(C20_DrawRectangle(0, style, 1, 1, 5, 5, 1, 1), 0);
    EXPECT_EQ(C20_DrawRectangle(dc(), nullptr, 1, 1, 5, 5, 1, 1), 0);
    // A zero width or a negative height still reports success.
    EXPECT_EQ(C20_DrawRectangle(dc(), style, 1, 1, 0, 5, 1, 1), 1);
    EXPECT_EQ(C20_DrawRectangle(dc(), style, 1, 1, 5, -3, 1, 1), 1);
    // INT32_MAX - 1 + 100 does not fit in int32_t. The test expects success with a blank image, so
    // these coordinates must not wrap back onto the 60 x 40 image.
    EXPECT_EQ(C20_DrawRectangle(dc(), style, INT32_MAX - 1, INT32_MAX - 1, 100, 100, 1, 1), 1);
    EXPECT_EQ(C20_DrawRectangle(dc(), style, INT32_MIN, INT32_MIN, 100, 100, 1, 1), 1);
    EXPECT_TRUE(ink().empty());
    // Closing returns 1 for a real style and 0 for null.
    EXPECT_EQ(C20_ClosePenBrushStyle(style), 1);
    EXPECT_EQ(C20_ClosePenBrushStyle(nullptr), 0);
}

TEST_F(DrawingStylesTest, PensAndHatches)
{
    // Width 0: no visible frame, whatever the pen style.
    C20PenBrushStyle *style = C20_OpenPenBrushStyle(C20_PEN_SOLID, 0, kRed, 7, 0, kGreen, 0);
    // The frame and the line both use the width-0 pen, and the frame call has its fill flag at 0,
    // so nothing should be inked.
    EXPECT_EQ(C20_DrawRectangle(dc(), style, 5, 5, 10, 10, 0, 1), 1);
    EXPECT_EQ(C20_DrawLine(dc(), style, 0, 0, 30, 30), 1);
    EXPECT_TRUE(ink().empty());

    // Hatch 7 is solid; hatches 0 to 5 leave paper between their lines.
    image.fill(kPaper);
    painter.begin(&image);
    // Hatch 7 over a 16 x 16 rectangle must ink exactly 256 = 16 x 16 points, with no extra row or
    // column.
    C20_DrawRectangle(dc(), style, 0, 0, 16, 16, 1, 0);
    EXPECT_EQ(ink().size(), 256u);
    for (int32_t hatch = 0; hatch <= 5; ++hatch) {
        image.fill(kPaper);
        painter.begin(&image);
        // The pen stays at width 0, so only the green hatched brush can ink.
        ASSERT_EQ(C20_SetPenBrushStyleParams(style, C20_PEN_SOLID, 0, 0, hatch, 0, kGreen, 0), 1);
        C20_DrawRectangle(dc(), style, 0, 0, 16, 16, 1, 0);
        const std::size_t inked = ink().size();
        // A count between 16 and 256 rules out both a blank fill and a solid one.
        EXPECT_GT(inked, 16u) << hatch;
        EXPECT_LT(inked, 256u) << hatch;
        // Horizontal lines are whole rows.
        if (hatch == C20_HATCH_HORIZONTAL) {
            // For example, four hatch rows give 64 points; a row cut short would leave a
            // remainder.
            EXPECT_EQ(inked % 16, 0u);
        }
    }

    // The null pen style draws nothing even with a width.
    image.fill(kPaper);
    painter.begin(&image);
    // A width of 3 with the null pen style must still leave the line invisible.
    C20_SetPenBrushStyleParams(style, C20_PEN_NULL, 3, kRed, 0, 0, kGreen, 0);
    EXPECT_EQ(C20_DrawLine(dc(), style, 0, 10, 50, 10), 1);
    EXPECT_TRUE(ink().empty());
    C20_ClosePenBrushStyle(style);

    // Selecting hands pen and brush to the painter.
    painter.begin(&image);
    // Passing the painter as the last argument selects the style at once. The pen colour kBlue is
    // read back as QColor(0, 0, 255), and C20_HATCH_CROSS becomes Qt::CrossPattern.
    style = C20_OpenPenBrushStyle(C20_PEN_DASH, 2, kBlue, C20_HATCH_CROSS, 0, kRed, dc());
    EXPECT_EQ(painter.pen().style(), Qt::DashLine);
    EXPECT_EQ(painter.pen().width(), 2);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(painter.brush().style(), Qt::CrossPattern);
    // Selecting needs both a style and a painter; either one missing gives 0.
    EXPECT_EQ(C20_SelectPenBrushStyle(nullptr, dc()), 0);
    EXPECT_EQ(C20_SelectPenBrushStyle(style, 0), 0);
    EXPECT_EQ(C20_SelectPenBrushStyle(style, dc()), 1);
    C20_ClosePenBrushStyle(style);
}

TEST_F(DrawingStylesTest, PixelsAndLinesFromTheCurrentPosition)
{
    C20PenBrushStyle *style = C20_OpenPenBrushStyle(C20_PEN_SOLID, 1, kRed, 0, 0, 0, 0);
    // The call returns the colour it set, or -1 when there is no painter.
    EXPECT_EQ(C20_SetPixel(dc(), 3, 4, kBlue), kBlue);
    EXPECT_EQ(C20_SetPixel(0, 3, 4, kBlue), -1);
    EXPECT_EQ(C20_MoveTo(dc(), 10, 10), 1);
    // Lines start at the current position left by C20_MoveTo or by the previous line. Traced:
    // 10,10 to 14,10 inks x = 10 to 13, and 14,10 to 14,12 inks (14,10) and (14,11). Neither line
    // inks its end point.
    EXPECT_EQ(C20_DrawLineTo(dc(), style, 14, 10), 1);
    EXPECT_EQ(C20_DrawLineTo(dc(), style, 14, 12), 1);
    // With no style the call fails with 0, and the painter-less C20_MoveTo fails too. The expected
    // set shows neither of them added ink.
    EXPECT_EQ(C20_DrawLineTo(dc(), nullptr, 0, 0), 0);
    EXPECT_EQ(C20_MoveTo(0, 1, 1), 0);
    // A line stops before its end point, which the next line starts at.
    Points expected = {{3, 4}, {10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {14, 11}};
    EXPECT_EQ(ink(), expected);
    EXPECT_EQ(image.pixel(3, 4), qRgb(0, 0, 255));
    C20_ClosePenBrushStyle(style);
}

TEST_F(DrawingStylesTest, TextStyleFontAndFlags)
{
    // The flags are bits: 1 bold, 2 italic, 4 underline, 8 strike-out. For example, 5 = 1 + 4
    // gives bold and underline, and 15 gives all four.
    struct Case {
        int32_t flags;
        bool bold, italic, underline, strikeOut;
    };
    const Case cases[] = {{0, false, false, false, false}, {5, true, false, true, false},
                          {2, false, true, false, false}, {8, false, false, false, true},
                          {15, true, true, true, true}};
    for (const Case &c : cases) {
        // The arguments give width -5 and height 20, with -1 for each colour. A final 0 opens the
        // style without a painter, so selecting it below is what sets painter.font().
        C20TextStyle *style = C20_OpenTextStyle("DejaVu Sans", c.flags, -5, 20, 0, -1, -1, -1, 0);
        ASSERT_NE(style, nullptr);
        // Selecting returns the style's height, here 20.
        EXPECT_EQ(C20_SelectTextStyle(style, dc(), -1, -1, -1), 20);
        const QFont font = painter.font();
        EXPECT_EQ(font.bold(), c.bold) << c.flags;
        EXPECT_EQ(font.italic(), c.italic) << c.flags;
        EXPECT_EQ(font.underline(), c.underline) << c.flags;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.flags;
        EXPECT_EQ(font.pixelSize(), 20);
        EXPECT_EQ(font.family(), "DejaVu Sans");
        // A negative width keeps the font's own.
        EXPECT_EQ(font.stretch(), QFont().stretch());
        // Property 1 reads back the height of 20, and property 2 gives 0 for this style.
        EXPECT_EQ(C20_GetTextProperties(style, 1, 0, 0), 20);
        EXPECT_EQ(C20_GetTextProperties(style, 2, 0, 0), 0);
        EXPECT_EQ(C20_CloseTextStyle(style), 1);
    }
    // A width makes the font narrower or wider.
    C20TextStyle *narrow = C20_OpenTextStyle("DejaVu Sans", 0, 3, 20, 0, -1, -1, -1, dc());
    EXPECT_LT(painter.font().stretch(), 100);
    EXPECT_GT(painter.font().stretch(), 0);
    C20_CloseTextStyle(narrow);

    // An empty or null face name is refused with nullptr, and the other calls refuse a null style
    // with 0.
    EXPECT_EQ(C20_OpenTextStyle("", 0, 0, 10, 0, -1, -1, -1, 0), nullptr);
    EXPECT_EQ(C20_OpenTextStyle(nullptr, 0, 0, 10, 0, -1, -1, -1, 0), nullptr);
    EXPECT_EQ(C20_SetTextStyleParams(nullptr, "Sans", 0, 0, 10, 0, -1, -1, -1, 0), 0);
    EXPECT_EQ(C20_CloseTextStyle(nullptr), 0);
    EXPECT_EQ(C20_SelectTextStyle(nullptr, dc(), 0, 0, 0), 0);
    EXPECT_EQ(C20_GetTextProperties(nullptr, 1, 0, 0), 0);
}

TEST_F(DrawingStylesTest, TextColoursAndBackground)
{
    // The painter gets distinctive values of its own, so the checks can tell whether -1 left them
    // alone.
    painter.setPen(QColor(1, 2, 3));
    painter.setBackground(QColor(4, 5, 6));
    painter.setBackgroundMode(Qt::TransparentMode);
    // All three left at -1: the painter keeps its own.
    C20TextStyle *style = C20_OpenTextStyle("DejaVu Sans", 0, 0, 16, 0, -1, -1, -1, dc());
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(painter.background().color(), QColor(4, 5, 6));
    EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);
    // Arguments win over the stored values.
    EXPECT_EQ(C20_SelectTextStyle(style, dc(), kRed, kGreen, 0), 16);
    EXPECT_EQ(painter.pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(painter.background().color(), QColor(0, 255, 0));
    EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);

    // Stored values apply where the arguments are negative.
    C20_SetTextStyleParams(style, "DejaVu Sans", 0, 0, 16, 0, kBlue, kRed, 1, 0);
    C20_SelectTextStyle(style, dc(), -1, -1, -1);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(painter.background().color(), QColor(255, 0, 0));
    EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);

    // An opaque background shows around the drawn text.
    C20_SelectTextStyle(style, dc(), -1, kGreen, 0);
    // Both calls return -1 here, so the checks rely on the pixels instead.
    EXPECT_EQ(C20_TextOutW(dc(), 2, 2, "Hi", 0), -1);
    // The clip rectangle at 30, 2 of size 5 x 5 covers columns 30 to 34, so column 36 must stay
    // paper.
    EXPECT_EQ(C20_TextOutClipW(dc(), 30, 2, u"Hi", 1, 30, 2, 5, 5), -1);
    painter.end();
    // The opaque green background fills the text cell, including (3, 3) near its top left.
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(36, 3), kPaper);  // outside the clip
    C20_CloseTextStyle(style);
}

TEST_F(DrawingStylesTest, TheElementColour)
{
    // A colour with kind 0 stores it and returns it, and -1 reads it back. Kind 5 returns 0 and
    // leaves the stored value unchanged.
    EXPECT_EQ(C20_ElementColor(0x123456, 0), 0x123456);
    EXPECT_EQ(C20_ElementColor(-1, 0), 0x123456);
    EXPECT_EQ(C20_ElementColor(0x111111, 5), 0);
    EXPECT_EQ(C20_ElementColor(-1, 0), 0x123456);
    // After kind -1, the read-back gives the palette's button colour instead of 0x123456.
    EXPECT_EQ(C20_ElementColor(0, -1), 0);
    const QColor button = QApplication::palette().color(QPalette::Button);
    // The expected value packs red into the low byte, then green and blue, matching the 0x00BBGGRR
    // order used everywhere here.
    EXPECT_EQ(C20_ElementColor(-1, 0), button.red() | button.green() << 8 | button.blue() << 16);
}

TEST_F(DrawingStylesTest, Screenshot)
{
    // The test draws a sheet for people to look at; only the file save is checked. The seven boxes
    // are 30 pixels apart and use pen styles hatch % 5, that is 0 to 4 and then 0 and 1.
    QImage sheet(300, 90, QImage::Format_ARGB32);
    sheet.fill(kPaper);
    QPainter canvas(&sheet);
    const uintptr_t d = reinterpret_cast<uintptr_t>(&canvas);
    for (int32_t hatch = 0; hatch <= 6; ++hatch) {
        C20PenBrushStyle *style =
            C20_OpenPenBrushStyle(hatch % 5, 1, 0x000080, hatch, 0, 0x008000, d);
        C20_DrawRectangle(d, style, 5 + hatch * 30, 5, 25, 25, 1, 1);
        C20_ClosePenBrushStyle(style);
    }
    // Flags 5 give a bold, underlined font, selected onto the sheet at once with mode 0 (opaque).
    C20TextStyle *text = C20_OpenTextStyle("DejaVu Sans", 5, 0, 18, 0, 0x0000C0, 0xC0FFFF, 0, d);
    C20_TextOutW(d, 5, 40, "Tu\x9Ai\xE8ka a \xE8\x61s", 0);
    // The -1 keeps the stored 0xC0FFFF background, while mode 1 makes it transparent for the
    // second line.
    C20_SelectTextStyle(text, d, 0x202020, -1, 1);
    C20_TextOutW(d, 5, 64, u"Italic? no: bold underlined", 1);
    C20_CloseTextStyle(text);
    canvas.end();
    std::filesystem::create_directories(TAVRO_SCREENSHOT_DIR);
    EXPECT_TRUE(sheet.save(TAVRO_SCREENSHOT_DIR "/drawing_styles.png"));
}

}  // namespace
