// Module C00 on Qt: the clipboard, texts drawn with a painter, the screen
// and its work area, window shapes.
#include "panels/qt_application.h"
#include "panels/qt_window.h"
#include "panels/screen_geometry.h"
#include "support/temp_root.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c00_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

namespace {

using tavro::panels::QtWindow;

// The fixture has no state of its own. It supplies the off-thread runner and the primary screen's
// work area to the tests.
class DrawingTest : public ::testing::Test {
protected:
    // Runs `call` on a thread without an application object.
    template <typename Call>
    static auto offThread(Call call)
    {
        // The result is value-initialised with the call's return type. join() returns only after
        // the lambda has stored it, so capturing by reference stays valid.
        decltype(call()) result{};
        std::thread([&] { result = call(); }).join();
        return result;
    }

    // The work area is the part of the primary screen that Qt reports as available, that is,
    // without panels.
    static QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

};

uintptr_t dc(QPainter &painter)
{
    return reinterpret_cast<uintptr_t>(&painter);
}

// ---- Clipboard ------------------------------------------------------------

TEST_F(DrawingTest, ClipboardTakesTheTextInTheLibrarysCodePage)
{
    const char *czech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";  // Windows-1250
    // The call returns 1 once the converted text is on the clipboard, and Qt reads it back as
    // Unicode.
    ASSERT_EQ(C00_StrCopyToClipboard(czech), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Příliš žluťoučký kůň"));

    // The same bytes read in the OEM code page 852.
    ASSERT_EQ(C00_SetUnicodeConvert(1, 1, 0), 1);
    EXPECT_EQ(C00_StrCopyToClipboard("\x9F\xA7"), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("čž"));
    // Setting the first argument back to 0 restores the default conversion, so later tests are
    // unaffected.
    C00_SetUnicodeConvert(0, 1, 0);

    // Failures leave the clipboard as it was.
    EXPECT_EQ(C00_StrCopyToClipboard(nullptr), 0);
    // Without an application object on the thread the copy fails with 0. The next check shows the
    // earlier text survives both failures.
    EXPECT_EQ(offThread([] { return C00_StrCopyToClipboard("x"); }), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("čž"));
    // An empty string succeeds and leaves the clipboard empty.
    EXPECT_EQ(C00_StrCopyToClipboard(""), 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// ---- Texts drawn with a painter ---------------------------------------------

class TextOutTest : public DrawingTest {
protected:
    static constexpr QRgb kPaper = 0xFFFFFFFF;

    // The image is 240 x 60, wide enough for the sample texts at 20 pixels.
    TextOutTest() : image(240, 60, QImage::Format_ARGB32) { startOnBlankPaper(); }

    // A blank image and the painter on it, black 20-pixel text.
    void startOnBlankPaper()
    {
        // The setup is called again in the middle of a test after ink() has ended the painter, so
        // the image and the painter are reset together.
        image.fill(kPaper);
        painter.begin(&image);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
    }

    // The smallest rectangle holding every inked pixel; empty when none is.
    QRect ink()
    {
        // Ending the painter flushes the drawing. A test that draws afterwards must call
        // startOnBlankPaper first.
        painter.end();
        // A default QRect is empty, and |= grows it to cover each inked pixel.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kPaper)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    QImage image;
    QPainter painter;
};

TEST_F(TextOutTest, TheTopLeftCornerOfTheTextLiesAtXY)
{
    const int ascent = painter.fontMetrics().ascent();
    const int lineHeight = painter.fontMetrics().height();
    // These bounds place y at the top of the line, not the baseline: ink starts below 12 + ascent
    // and ends by 12 + lineHeight. The left bounds of 28 to 39 allow for side bearing.
    EXPECT_EQ(C00_TextOutW(dc(painter), 30, 12, "\xC8\x61s \x9Elut\xFD", 0), -1);
    QRect box = ink();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.top(), 12);
    EXPECT_LT(box.top(), 12 + ascent);
    EXPECT_LE(box.bottom(), 12 + lineHeight);
    EXPECT_GE(box.left(), 28);
    EXPECT_LT(box.left(), 40);
}

TEST_F(TextOutTest, WideAndEightBitTextsDrawAlike)
{
    C00_TextOutW(dc(painter), 5, 5, "\xC8\x61s \x9Elut\xFD", 0);
    // The clip of 0, 34, 240 x 20 covers rows 34 to 53, which holds the second line.
    C00_TextOutClipW(dc(painter), 5, 30, "\xC8\x61s \x9Elut\xFD", 0, 0, 34, 240, 20);
    painter.end();
    QImage narrow = image;

    // The wide run repeats the same drawing, so the images can be compared pixel for pixel.
    startOnBlankPaper();
    C00_TextOutW(dc(painter), 5, 5, u"Čas žlutý", 1);
    C00_TextOutClipW(dc(painter), 5, 30, u"Čas žlutý", 1, 0, 34, 240, 20);
    painter.end();
    // Identical images show that the 8-bit bytes convert to the same characters as the UTF-16
    // literal.
    EXPECT_EQ(image, narrow);
}

TEST_F(TextOutTest, TheClippedTextStaysInsideItsRectangle)
{
    // Full blocks cover columns 10 to about 100 and rows 5 to 20 or so; the
    // rectangle is columns 20 to 34 and rows 10 to 17.
    EXPECT_EQ(C00_TextOutClipW(dc(painter), 10, 0, u"████████", 1, 20, 10, 15, 8), -1);
    // The call must restore the painter's own clipping once it has drawn.
    EXPECT_FALSE(painter.hasClipping());  // the caller's painter is as it was
    QRect box = ink();
    // QRect(20, 10, 15, 8) covers columns 20 to 34 and rows 10 to 17. Because the full blocks
    // cover all of it, the ink box equals the clip rectangle exactly.
    EXPECT_EQ(box, QRect(20, 10, 15, 8)) << box.x() << "," << box.y() << " " << box.width() << "x"
                                         << box.height();
}

TEST_F(TextOutTest, NothingIsDrawnWithoutPainterTextOrRoom)
{
    // These calls return -1 just like the drawing calls, so only the final empty ink box proves
    // nothing was drawn.
    EXPECT_EQ(C00_TextOutW(0, 5, 5, "x", 0), -1);
    EXPECT_EQ(C00_TextOutW(dc(painter), 5, 5, nullptr, 0), -1);
    EXPECT_EQ(C00_TextOutClipW(dc(painter), 5, 5, nullptr, 1, 0, 0, 100, 100), -1);
    // A zero width or a negative height leaves no room to draw.
    EXPECT_EQ(C00_TextOutClipW(dc(painter), 5, 5, "WWW", 0, 0, 0, 0, 60), -1);
    EXPECT_EQ(C00_TextOutClipW(dc(painter), 5, 5, "WWW", 0, 0, 0, 100, -3), -1);
    // A default-constructed QPainter is not active, and the call must ignore it.
    QPainter idle;  // not painting on any device
    EXPECT_EQ(C00_TextOutW(dc(idle), 5, 5, "x", 0), -1);
    EXPECT_TRUE(ink().isEmpty());
}

TEST_F(TextOutTest, ARectangleReachingTheLargestCoordinateIsCut)
{
    // far + 100 overflows int32_t. The rectangle must be cut rather than wrap, so it lies outside
    // the image and nothing is drawn.
    const int32_t far = INT32_MAX - 5;
    EXPECT_EQ(C00_TextOutClipW(dc(painter), 5, 5, "WWW", 0, far, far, 100, 100), -1);
    EXPECT_TRUE(ink().isEmpty());
    startOnBlankPaper();
    // A rectangle from 0, 0 of size INT32_MAX is cut to what fits, so the text is still drawn.
    EXPECT_EQ(C00_TextOutClipW(dc(painter), 5, 5, "WWW", 0, 0, 0, INT32_MAX, INT32_MAX), -1);
    EXPECT_FALSE(ink().isEmpty());
}

// ---- Screen -----------------------------------------------------------------

TEST_F(DrawingTest, ScreenFactsComeFromThePrimaryScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Kinds 1 to 4 give the work area's left, top, width and height, while kinds 0, 5 and -1 give
    // 0.
    const int32_t expected[] = {0, area.left(), area.top(), area.width(), area.height(), 0, 0};
    const int32_t kinds[] = {0, 1, 2, 3, 4, 5, -1};
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(C00_GetScreenMetrics(kinds[i]), expected[i]) << kinds[i];
    // Off the application thread the metric is 0.
    EXPECT_EQ(offThread([] { return C00_GetScreenMetrics(3); }), 0);

    // Handle 0 gives the screen's depth; a painter gives its device's depth, and the idle painter
    // gives 0.
    EXPECT_EQ(C00_GetBitsPerPixel(0), screen->depth());
    QImage grey(4, 4, QImage::Format_Grayscale8);
    QImage colour(4, 4, QImage::Format_ARGB32);
    QPainter onGrey(&grey), onColour(&colour), idle;
    EXPECT_EQ(C00_GetBitsPerPixel(dc(onGrey)), 8);
    EXPECT_EQ(C00_GetBitsPerPixel(dc(onColour)), 32);
    EXPECT_EQ(C00_GetBitsPerPixel(dc(idle)), 0);
}

TEST_F(DrawingTest, AreaCenteringPlacesTheRectangle)
{
    const QRect wa = workArea();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // In the worked cases, "explicit area" gives 100 + (400 - 200) / 2 = 200 and 50 + (300 - 100)
    // / 2 = 150. "odd difference" gives (100 - 11) / 2 = 44, dropping the half. Negative results
    // become 0 even without keepInside. Extreme sizes saturate at INT32_MAX. An areaWidth of 0
    // centres on the work area and -1 on the whole screen.
    const int W = wa.width(), H = wa.height(), L = wa.left(), T = wa.top();
    struct Case {
        const char *what;
        int32_t width, height, left, top, areaWidth, areaHeight;
        bool keepInside;
        int32_t x, y;
    };
    const Case cases[] = {
        {"work area", 200, 100, 999, 999, 0, 0, false, L + (W - 200) / 2, T + (H - 100) / 2},
        {"whole screen", 200, 100, 999, 999, -1, 0, false, screen.left() + (screen.width() - 200) / 2,
         screen.top() + (screen.height() - 100) / 2},
        {"explicit area", 200, 100, 100, 50, 400, 300, false, 200, 150},
        {"odd difference", 11, 11, 0, 0, 100, 100, false, 44, 44},
        {"area left and above the screen", 50, 50, -500, -300, 100, 100, false, 0, 0},
        {"larger than its area", 300, 300, 10, 10, 100, 100, false, 0, 0},
        {"over the bottom right, kept inside", 150, 150, L + W - 100, T + H - 100, 200, 200, true,
         L + W - 150, T + H - 150},
        {"over the bottom right, let be", 150, 150, L + W - 100, T + H - 100, 200, 200, false,
         L + W - 75, T + H - 75},
        {"larger than the work area, kept inside", W + 100, H + 40, 0, 0, 0, 0, true, L, T},
        {"inside already", 20, 20, L + 10, T + 10, 40, 40, true, L + 20, T + 20},
        {"extreme sizes", INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, false,
         INT32_MAX, INT32_MAX},
    };
    for (const Case &c : cases) {
        // The -7 shows whether the call wrote both slots.
        int32_t xy[2] = {-7, -7};
        C00_AreaCentering(xy, c.width, c.height, c.left, c.top, c.areaWidth, c.areaHeight, c.keepInside);
        EXPECT_EQ(xy[0], c.x) << c.what;
        EXPECT_EQ(xy[1], c.y) << c.what;
    }
    // The call accepts a null output with nothing to check.
    C00_AreaCentering(nullptr, 10, 10, 0, 0, 0, 0, 1);  // nowhere to write: nothing happens
}

TEST(ScreenGeometry, KeepInsideUsesTheWorkAreaNotTheScreen)
{
    using tavro::panels::Area;
    using tavro::panels::centredPosition;
    const Area underTopPanel{0, 32, 1920, 1048};
    const Area leftOfRightDock{0, 0, 1850, 1080};
    // The 400 x 1080 window centred on the screen lands at 760, 0. Its height exceeds the work
    // area's 1048, so its top is pushed to the work area's top, 32.
    EXPECT_EQ(centredPosition(400, 1080, {0, 0, 1920, 1080}, underTopPanel), QPoint(760, 32));
    // The centre 1700 + (200 - 400) / 2 = 1600 would pass the right limit of 1850, so x becomes
    // 1850 - 400 = 1450. With an empty Area nothing is clamped, so x stays 1600.
    EXPECT_EQ(centredPosition(400, 300, {1700, 500, 200, 100}, leftOfRightDock), QPoint(1450, 400));
    EXPECT_EQ(centredPosition(400, 300, {1700, 500, 200, 100}, Area{}), QPoint(1600, 400));
}

TEST(ScreenGeometry, TheTaskBarIsTheWidestStripBesideTheWorkArea)
{
    // The edges are numbered 1 top, 2 right, 3 bottom and 4 left, with 0 for no bar. The widest
    // strip wins, 64 on the left against 32 on top; in the 30-pixel tie, the top wins.
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        QRect workArea;
        int32_t edge;
        QRect bar;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1040), 3, QRect(0, 1040, 1920, 40)},
        {QRect(0, 28, 1920, 1052), 1, QRect(0, 0, 1920, 28)},
        {QRect(70, 0, 1850, 1080), 4, QRect(0, 0, 70, 1080)},
        {QRect(0, 0, 1850, 1080), 2, QRect(1850, 0, 70, 1080)},
        {QRect(64, 32, 1856, 1048), 4, QRect(0, 0, 64, 1080)},  // a top panel and a wider dock
        {QRect(0, 30, 1920, 1020), 1, QRect(0, 0, 1920, 30)},   // as deep at top and bottom
        {screen, 0, QRect()},
        {QRect(), 0, QRect()},
    };
    for (const Case &c : cases) {
        tavro::panels::TaskBar bar = tavro::panels::taskBarOf(screen, c.workArea);
        EXPECT_EQ(bar.edge, c.edge) << c.workArea.x() << "," << c.workArea.y();
        EXPECT_EQ(bar.rect, c.bar) << c.workArea.x() << "," << c.workArea.y();
    }
}

TEST_F(DrawingTest, WithoutPanelsThereIsNoTaskBar)
{
    // The offscreen screen has no panels: its work area is the whole screen.
    ASSERT_EQ(workArea(), QGuiApplication::primaryScreen()->geometry());
    int32_t left = -1, top = -1, width = -1, height = -1;
    TavroBool autoHide = 7;
    // The call returns 0 and zeroes every output, including the 7 placed in autoHide.
    EXPECT_EQ(C00_GetTaskBarInfo(&left, &top, &width, &height, &autoHide, 0), 0);
    EXPECT_EQ(left | top | width | height | autoHide, 0);
    // Null outputs are accepted.
    EXPECT_EQ(C00_GetTaskBarInfo(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
}

// ---- Window shapes ------------------------------------------------------------

TEST_F(DrawingTest, WindowsTakeTheirShapes)
{
    tavro::test::TempRoot root;
    auto *widget = new QWidget;
    widget->resize(200, 100);
    // The widget is 200 x 100, so x = 199 and y = 99 are its last pixels and x = 200 lies outside.
    auto *window = new QtWindow(widget, "TAVRO.ShapeTest");
    const TavroWindow h = window->handle();
    ASSERT_NE(h, 0u);

    struct Case {
        TavroBool (*shape)(TavroWindow);
        bool corners;
    };
    const Case cases[] = {
        {C00_SetWindowEliptic, false},
        {C00_SetWindowRoundCornered, false},
        {C00_SetWindowRectangular, true},
    };
    for (const Case &c : cases) {
        widget->clearMask();
        ASSERT_EQ(c.shape(h), 1);
        const QRegion mask = widget->mask();
        // These points near the middle of each edge lie inside every shape. Only the rectangle
        // keeps the corners (0, 0) and (199, 99).
        for (QPoint inside : {QPoint(100, 50), QPoint(100, 3), QPoint(3, 50), QPoint(196, 50)})
            EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
        EXPECT_EQ(mask.contains(QPoint(0, 0)), c.corners);
        EXPECT_EQ(mask.contains(QPoint(199, 99)), c.corners);
        EXPECT_FALSE(mask.contains(QPoint(200, 50)));
    }
    // Round corners leave more of a corner than the ellipse does.
    C00_SetWindowRoundCornered(h);
    // (20, 8) lies near the top-left corner: inside the rounded mask but outside the ellipse.
    EXPECT_TRUE(widget->mask().contains(QPoint(20, 8)));
    C00_SetWindowEliptic(h);
    EXPECT_FALSE(widget->mask().contains(QPoint(20, 8)));

    widget->clearMask();
    // A call off the application thread fails with 0. So do handle 0, a handle never issued, and h
    // with bit 40 set. The final check shows none of them set a mask.
    EXPECT_EQ(offThread([h] { return C00_SetWindowEliptic(h); }), 0);
    EXPECT_EQ(C00_SetWindowEliptic(0), 0);
    EXPECT_EQ(C00_SetWindowRectangular(h + 1000), 0);
    EXPECT_EQ(C00_SetWindowRoundCornered(TavroWindow(1) << 40 | h), 0);
    EXPECT_TRUE(widget->mask().isEmpty());

    delete widget;
    // Once the widget is deleted, its old handle is refused with 0.
    EXPECT_EQ(C00_SetWindowEliptic(h), 0);
}

}  // namespace
