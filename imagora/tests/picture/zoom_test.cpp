// Zooming and panning the picture area offscreen: the point under the
// cursor stays, the scroll bars come exactly when the picture is larger than
// the area, keys, wheel and drags zoom and pan, and marks stay in picture
// coordinates at every zoom. Screenshots go to the build tree.
#include "picture/view.h"
#include "screenshots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace imagora {
namespace {

using test::shoot;

// Every pixel tells where it is: red and green the low bits of x and y,
// blue their high bits.
QImage positions(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) * 16 + (y >> 8)));
    return image;
}

QPoint positionOf(QRgb pixel)
{
    return {qRed(pixel) + (qBlue(pixel) / 16) * 256, qGreen(pixel) + (qBlue(pixel) % 16) * 256};
}

class Zoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(800, 400);
        view.setFoil({false, 0, QColor(128, 128, 128)});
        view.setPicture(positions({400, 300}), &marks, &curves);
        view.show();
    }

    void wheel(QPoint at, int turn)
    {
        QWheelEvent event(at, view.mapToGlobal(at), {}, {0, turn}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }

    // The picture pixel shown at widget point `at`, read from a grab.
    QPoint shownAt(QPoint at) { return positionOf(view.grab().toImage().pixel(at)); }

    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    PictureView view;
};

// Where the picture is larger than the area; a smaller picture is centred.
TEST_F(Zoom, ThePointUnderTheCursorStays)
{
    for (QPoint anchor : {QPoint(400, 200), QPoint(150, 30), QPoint(650, 380)}) {
        view.setZoom(2, {400, 200});
        SCOPED_TRACE(anchor.x());
        for (int step = 0; step < 6; ++step) {
            const QPoint before = view.pictureAt(anchor);
            step < 4 ? view.zoomIn(anchor) : view.zoomOut(anchor);
            const QPoint after = view.pictureAt(anchor);
            EXPECT_LE((after - before).manhattanLength(), 2) << "step " << step << " zoom " << view.zoom();
            // What shows there is that picture point.
            EXPECT_LE((shownAt(anchor) - after).manhattanLength(), 2) << "step " << step;
        }
    }
    // Levels from fitted (4/3) in half powers of two, clamped at 16 and 1/16.
    view.resetZoom();
    EXPECT_NEAR(view.zoom(), 533.0 / 400, 1e-9);
    view.zoomIn({400, 200});
    EXPECT_NEAR(view.zoom(), std::sqrt(2.0), 1e-9);
    for (int i = 0; i < 20; ++i)
        view.zoomIn({400, 200});
    EXPECT_EQ(view.zoom(), 16);
    shoot(view, "zoom-16.png");
    for (int i = 0; i < 40; ++i)
        view.zoomOut({400, 200});
    EXPECT_EQ(view.zoom(), 1.0 / 16);
    shoot(view, "zoom-one-sixteenth.png");
    wheel({400, 200}, 120);
    EXPECT_NEAR(view.zoom(), std::pow(2.0, -3.5), 1e-9);
    wheel({400, 200}, -120);
    EXPECT_EQ(view.zoom(), 1.0 / 16);
}

TEST_F(Zoom, ScrollBarsExactlyWhenThePictureIsLarger)
{
    const struct {
        const char *what;
        double zoom;  // 0: fitted
        bool trueSize;
        QSize widget;
        bool across, down;
    } cases[] = {
        {"fitted", 0, false, {800, 400}, false, false},
        {"true size, smaller", 0, true, {800, 400}, false, false},
        {"true size, larger", 0, true, {300, 200}, true, true},
        {"true size, only taller", 0, true, {600, 250}, false, true},
        {"exactly the area", 1, false, {400, 300}, false, false},
        {"twice: taller, then too wide for the bar", 2, false, {800, 400}, true, true},
        {"half", 0.5, false, {800, 400}, false, false},
    };
    for (const auto &c : cases) {
        view.setTrueSize(c.trueSize);
        view.resize(c.widget);
        if (c.zoom > 0)
            view.setZoom(c.zoom, {0, 0});
        EXPECT_EQ(view.horizontalBar()->isVisible(), c.across) << c.what;
        EXPECT_EQ(view.verticalBar()->isVisible(), c.down) << c.what;
        const QRect s = view.screen();
        EXPECT_EQ(view.horizontalBar()->maximum(), std::max(0, s.width() - view.area().width())) << c.what;
        EXPECT_EQ(view.verticalBar()->maximum(), std::max(0, s.height() - view.area().height())) << c.what;
    }
    // At true size in a small area the bars reach the bottom-right corner.
    view.setTrueSize(true);
    view.resize(300, 200);
    view.verticalBar()->setValue(view.verticalBar()->maximum());
    view.horizontalBar()->setValue(view.horizontalBar()->maximum());
    shoot(view, "true-size-scrolled.png");
    const QRect a = view.area();
    EXPECT_EQ(shownAt(a.bottomRight()), QPoint(399, 299));
}

TEST_F(Zoom, KeysAndDragsPan)
{
    view.setZoom(4, {0, 0});
    view.setFocus();
    EXPECT_EQ(view.scrollPosition(), QPoint(0, 0));
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    const QPoint stepped = view.scrollPosition();
    EXPECT_GT(stepped.x(), 0);
    EXPECT_GT(stepped.y(), 0);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.scrollPosition(), QPoint(0, 0));

    // The middle button, and the left one with Space held, drag the picture.
    QTest::mousePress(&view, Qt::MiddleButton, {}, {300, 300});
    QTest::mouseMove(&view, {250, 260});
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, {250, 260});
    EXPECT_EQ(view.scrollPosition(), QPoint(50, 40));
    QTest::keyPress(&view, Qt::Key_Space);
    QTest::mousePress(&view, Qt::LeftButton, {}, {300, 300});
    QTest::mouseMove(&view, {320, 310});
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {320, 310});
    QTest::keyRelease(&view, Qt::Key_Space);
    EXPECT_EQ(view.scrollPosition(), QPoint(30, 30));
    EXPECT_EQ(marks, MarkTable{});  // panning draws nothing
    EXPECT_EQ(view.horizontalBar()->value(), 30);

    // + and - zoom around the middle of the area.
    const QPoint middle = view.area().center();
    const QPoint under = view.pictureAt(middle);
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_NEAR(view.zoom(), 4 * std::sqrt(2.0), 1e-9);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(view.zoom(), 4);
    EXPECT_LE((view.pictureAt(middle) - under).manhattanLength(), 2);
    // Scrolled too far, the position stops at the picture's edge.
    view.scrollBy({100000, 100000});
    EXPECT_EQ(view.scrollPosition(), QPoint(view.horizontalBar()->maximum(), view.verticalBar()->maximum()));
}

// A mark drawn at one zoom and pan lands in picture coordinates and shows at
// the same picture place at every other zoom.
TEST_F(Zoom, MarksStayInPictureCoordinates)
{
    view.setZoom(4, {0, 0});
    view.scrollBy({400, 300});
    const QRect s = view.screen();
    const QPoint from = s.topLeft() + QPoint(100 * 4, 80 * 4);
    const QPoint to = s.topLeft() + QPoint(200 * 4, 160 * 4);
    // The far corner lies outside the area: drawn there in two steps.
    view.setShape(MarkShape::Rectangle);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    const auto mark = markAt(marks, 0);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->rect, QRect(QPoint(100, 80), QPoint(200, 160)));
    const uint32_t pen = view.penColour();

    for (double zoom : {0.0, 0.5, 1.0, 2.0, 8.0}) {
        SCOPED_TRACE(zoom);
        if (zoom == 0)
            view.resetZoom();
        else
            view.setZoom(zoom, view.area().center());
        // Bring the left edge of the mark into the area.
        const QRect now = view.screen();
        const QPoint edge = now.topLeft() + toScreen({100, 120}, {400, 300}, now.size());
        if (!view.area().contains(edge))
            view.scrollBy(edge - view.area().center());
        const QRect panel = view.screen();
        const QPoint shown = panel.topLeft() + toScreen({100, 120}, {400, 300}, panel.size());
        ASSERT_TRUE(view.area().contains(shown));
        EXPECT_EQ(view.grab().toImage().pixel(shown), markColour(pen).rgb());
        EXPECT_EQ(view.pictureAt(shown), QPoint(100, 120));
    }
    view.setZoom(2, view.area().center());
    shoot(view, "zoom-2-mark.png");
}

}  // namespace
}  // namespace imagora
