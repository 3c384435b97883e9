// The picture area offscreen: marks drawn with mouse drags land in the
// item's table in picture coordinates and stay there across resizes; the
// composite of picture, foil and marks read back from a grab; the foil
// window's lock. Screenshots go to the build tree.
#include "window/picture_tools.h"
#include "picture/view.h"
#include "window/foil_dialog.h"
#include "screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QSlider>
#include <QTest>

#include <set>

namespace imagora {
namespace {

using test::shoot;

class View : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage image(400, 300, QImage::Format_RGB888);
        image.fill(qRgb(40, 80, 120));
        view.resize(800, 400);
        view.setFoil({true, 0, QColor(128, 128, 128)});
        view.setPicture(image, &marks, &curves);
        view.show();
    }

    // A left-button drag between two widget points.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, (from + to) / 2);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    }

    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    PictureView view;
    int changes = 0;
};

TEST_F(View, DraggedMarksAreStoredInPictureCoordinates)
{
    view.marksChanged = [this] { ++changes; };
    ASSERT_EQ(view.screen(), QRect(133, 0, 533, 400));
    const QPoint origin = view.screen().topLeft();
    drag(origin + QPoint(100, 100), origin + QPoint(300, 200));
    auto mark = markAt(marks, 0);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->shape, MarkShape::Rectangle);
    EXPECT_EQ(mark->rect, QRect(QPoint(75, 75), QPoint(225, 150)));

    view.setShape(MarkShape::Ellipse);
    drag(origin + QPoint(100, 100), origin + QPoint(200, 200));
    mark = markAt(marks, 1);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->shape, MarkShape::Ellipse);
    // The ellipse inside the dragged square: drawn through the middles of
    // its sides, and nothing of it outside.
    EXPECT_EQ(mark->rect, QRect(toPicture({100, 100}, {400, 300}, {533, 400}),
                                toPicture({200, 200}, {400, 300}, {533, 400})));
    const QImage drawn = view.grab().toImage();
    const QRgb pen = markColour(view.penColour()).rgb();
    // The first pen pixel from 30 pixels outside the square towards its
    // middle, going down the middle column or right along the middle row.
    const auto firstPen = [&](QPoint from, QPoint step) {
        for (int i = 0; i < 60; ++i)
            if (drawn.pixel(origin + from + step * i) == pen)
                return i - 30;
        return -1000;
    };
    EXPECT_NEAR(firstPen({150, 70}, {0, 1}), 0, 1);
    EXPECT_NEAR(firstPen({70, 150}, {1, 0}), 0, 1);

    // A resize keeps the picture positions; the marks follow on screen.
    view.resize(400, 300);
    EXPECT_EQ(markAt(marks, 0)->rect, QRect(QPoint(75, 75), QPoint(225, 150)));
    EXPECT_EQ(view.grab().toImage().pixel(75, 100), markColour(view.penColour()).rgb());

    // Eight entries at most; a drag towards the upper left clears all.
    view.setShape(MarkShape::Rectangle);
    for (int i = 0; i < 7; ++i)
        drag({10 + i, 10}, {50 + i, 60});
    EXPECT_EQ(freeMark(marks), -1);
    EXPECT_EQ(markAt(marks, 7)->rect.left(), 15);
    view.setShape(MarkShape::Curve);
    drag({20, 250}, {200, 280});
    EXPECT_EQ(curvePairs(curves), 5);
    EXPECT_EQ(curvePair(curves, 1), QPoint(-1, int(view.penColour())));
    view.setShape(MarkShape::Rectangle);
    drag({300, 250}, {100, 100});
    EXPECT_EQ(marks, MarkTable{});
    EXPECT_EQ(curves, emptyCurves());
    EXPECT_GE(changes, 10);
}

// A mark or a region spans both corners of the drag whichever way it went;
// only a drag to the upper left draws no mark (it clears them).
TEST_F(View, EveryDragDirectionGivesTheSameMarkAndRegion)
{
    const QPoint o = view.screen().topLeft();
    const QPoint left(100, 100), right(300, 200);
    const struct {
        const char *what;
        QPoint from, to;
        bool marks;
    } drags[] = {
        {"down right", left, right, true},
        {"up right", {left.x(), right.y()}, {right.x(), left.y()}, true},
        {"down left", {right.x(), left.y()}, {left.x(), right.y()}, true},
        {"up left", right, left, false},
    };
    const QRect expected(toPicture(left, {400, 300}, {533, 400}), toPicture(right, {400, 300}, {533, 400}));
    for (const MarkShape shape : {MarkShape::Rectangle, MarkShape::Ellipse}) {
        view.setShape(shape);
        for (const auto &d : drags) {
            marks = MarkTable{};
            drag(o + d.from, o + d.to);
            const std::optional<Mark> mark = markAt(marks, 0);
            ASSERT_EQ(mark.has_value(), d.marks) << d.what;
            if (mark) {
                EXPECT_EQ(mark->rect, expected) << d.what << " " << int(shape);
            }
        }
    }
    // A region measured by the same drags counts the same pixels.
    Measurements measures;
    view.setMeasurements(&measures, {});
    for (const MeasureKind kind : {MeasureKind::RectangleRegion, MeasureKind::EllipseRegion}) {
        view.setMeasureTool(kind);
        QStringList labels;
        for (const auto &d : drags) {
            drag(o + d.from, o + d.to);
            ASSERT_FALSE(view.shownMeasures().empty()) << d.what;
            labels << view.shownMeasures().back().label;
        }
        EXPECT_EQ(labels.count(labels.front()), labels.size()) << labels.join(" | ").toStdString();
    }
}

// A mark or a stroke is deleted alone where its line passes under the
// pointer; a click away from every line deletes nothing.
TEST_F(View, OneMarkOrStrokeIsDeletedAlone)
{
    int kept = 0;
    view.marksChanging = [&] { ++kept; };
    const QPoint o = view.screen().topLeft();
    drag(o + QPoint(20, 20), o + QPoint(120, 120));    // rectangle 0
    view.setShape(MarkShape::Ellipse);
    drag(o + QPoint(200, 50), o + QPoint(300, 150));   // ellipse 1
    view.setShape(MarkShape::Curve);
    drag(o + QPoint(20, 300), o + QPoint(300, 320));   // a stroke
    drag(o + QPoint(20, 360), o + QPoint(300, 380));   // another
    ASSERT_TRUE(markUsed(marks, 0) && markUsed(marks, 1));
    const int pairs = curvePairs(curves);
    const int before = kept;

    EXPECT_FALSE(view.markNearAt(o + QPoint(70, 70)));  // inside the rectangle, away from its sides
    EXPECT_FALSE(view.deleteMarkAt(o + QPoint(70, 70)));
    EXPECT_EQ(kept, before);

    EXPECT_TRUE(view.deleteMarkAt(o + QPoint(250, 52)));  // the ellipse's top
    EXPECT_TRUE(markUsed(marks, 0));
    EXPECT_FALSE(markUsed(marks, 1));
    EXPECT_EQ(kept, before + 1);

    EXPECT_TRUE(view.deleteMarkAt(o + QPoint(160, 312)));  // the first stroke's middle
    EXPECT_TRUE(markUsed(marks, 0));
    EXPECT_EQ(curvePairs(curves), pairs - (pairs - 1) / 2);
    EXPECT_EQ(curvePair(curves, 1).x(), -1);
    EXPECT_GT(curvePair(curves, 2).y(), view.pictureAt(o + QPoint(0, 340)).y());  // the second stroke is left
    EXPECT_TRUE(view.deleteMarkAt(o + QPoint(122, 60)));  // the rectangle's right side
    EXPECT_FALSE(markUsed(marks, 0));
}

// Three measurements ending close together, in the middle and in the
// lower right corner: on the screen each label is drawn whole in its own
// box, by its measurement, inside the picture, on no other.
TEST_F(View, LabelsOfMeasurementsCloseTogetherCoverNoOther)
{
    const uint32_t red = 0x0000FF, green = 0x00FF00, yellow = 0x00FFFF;
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};
    const struct {
        const char *shot;
        QPoint end;  // where the three come together
    } scenes[] = {{"measure-labels-close.png", {200, 150}}, {"measure-labels-corner.png", {385, 290}}};
    for (const auto &scene : scenes) {
        const QPoint e = scene.end;
        Measurements measures = {
            {MeasureKind::Distance, red, {e - QPoint(100, 0), e}},
            {MeasureKind::Distance, green, {e - QPoint(2, 70), e + QPoint(2, 2)}},
            {MeasureKind::RectangleRegion, yellow, {e + QPoint(5, -50), e + QPoint(12, -2)}},
        };
        view.setMeasurements(&measures, greySource(view.picture()));
        shoot(view, scene.shot);
        const QImage shot = view.grab().toImage();
        const QRect s = view.screen();
        const auto map = [&](QPointF at) {
            return QPointF(s.left() + at.x() * s.width() / 400, s.top() + at.y() * s.height() / 300);
        };
        const QRectF bounds(s.intersected(view.area()));
        const std::vector<PlacedLabel> placed =
            placeLabels(view.shownMeasures(), map, view.font(), &view, 1, bounds);
        ASSERT_EQ(placed.size(), 3u);
        for (size_t i = 0; i < placed.size(); ++i) {
            const QRectF &b = placed[i].box;
            EXPECT_TRUE(bounds.contains(b)) << scene.shot << " " << i;
            // Near its measurement's end: within a few label heights.
            const QPointF a = placed[i].anchor;
            EXPECT_LE(std::hypot(std::clamp(a.x(), b.left(), b.right()) - a.x(),
                                 std::clamp(a.y(), b.top(), b.bottom()) - a.y()),
                      4 * placed[0].box.height())
                << scene.shot << " " << i;
            // Its own text shows in it, no other label's does.
            const QRect box = b.toAlignedRect();
            std::set<QRgb> seen;
            for (int y = box.top() + 1; y < box.bottom(); ++y)
                for (int x = box.left() + 1; x < box.right(); ++x)
                    seen.insert(shot.pixel(x, y));
            for (size_t j = 0; j < placed.size(); ++j)
                EXPECT_EQ(seen.count(colours[j]), i == j ? 1u : 0u)
                    << scene.shot << ": label " << j << " in box " << i;
        }
        EXPECT_TRUE(placed[1].moved || placed[2].moved) << scene.shot;
    }
}

TEST_F(View, CompositeIsPictureFoilAndMarksOnTop)
{
    putMark(marks, 0, {MarkShape::Rectangle, 0x000001, 3, QRect(QPoint(50, 50), QPoint(350, 250))});
    putMark(marks, 1, {MarkShape::Ellipse, 0x00FFFF, 2, QRect(QPoint(100, 100), QPoint(300, 200))});
    view.redrawMarks();
    view.setFoil({true, 128, QColor(0, 255, 0)});
    shoot(view, "picture-marks-foil.png");
    const QImage shot = view.grab().toImage();
    const QRect s = view.screen();
    // Inside: the picture under the green foil at half opacity.
    const QColor inside = shot.pixelColor(s.topLeft() + QPoint(20, 20));
    EXPECT_NEAR(inside.red(), 20, 2);
    EXPECT_NEAR(inside.green(), 168, 2);
    EXPECT_NEAR(inside.blue(), 60, 2);
    // Marks over the foil, "Black" as drawn.
    const QPoint black = s.topLeft() + toScreen({50, 150}, {400, 300}, s.size());
    EXPECT_EQ(shot.pixel(black), qRgb(1, 0, 0));
    EXPECT_EQ(shot.pixel(s.topLeft() + toScreen({200, 100}, {400, 300}, s.size())), qRgb(255, 255, 0));
    // Outside the panel: black background.
    EXPECT_EQ(shot.pixel(10, 200), qRgb(0, 0, 0));

    view.invert();
    view.setFoil({false, 128, QColor(0, 255, 0)});
    view.setTrueSize(true);
    view.resize(300, 200);
    shoot(view, "picture-true-size-inverted.png");
    EXPECT_EQ(view.grab().toImage().pixel(10, 10), qRgb(215, 175, 135));
    view.invert();
    EXPECT_EQ(view.picture().pixel(0, 0), qRgb(40, 80, 120));
}

TEST_F(View, ToolsSetTheViewAndCopyTheInvertedPicture)
{
    Settings settings;
    settings.markShape = 512;
    settings.markColour = 0x000001;
    QWidget bar;
    auto *tools = new PictureTools(&view, settings, &bar, [](int, const char *text) { return QString::fromUtf8(text); });
    EXPECT_EQ(view.shape(), MarkShape::Curve);
    EXPECT_EQ(view.penColour(), 0x000001u);
    view.invert();
    tools->copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixel(0, 0), qRgb(215, 175, 135));
    tools->chooseColour(2);
    tools->store();
    EXPECT_EQ(settings.markColour, 0x00FFFFu);
}

// A picture whose full pixels are made only when first needed (a DICOM
// frame): the fitted copy is painted alone; copy, zoom and true size take
// the full picture, inverted when the view was inverted before it was made.
TEST(PictureMadeLater, MadeOnceWhenFirstNeeded)
{
    PictureView view;
    view.resize(200, 100);
    view.show();
    QImage full(400, 200, QImage::Format_RGB32);
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            full.setPixel(x, y, qRgb(x % 256, y, 50));
    int made = 0;
    const auto maker = [&](QImage picture) {
        return [&made, picture] {
            ++made;
            return picture;
        };
    };
    QImage shown(view.shownSize(full.size()), QImage::Format_RGB32);
    shown.fill(qRgb(1, 2, 3));
    view.setPicture(full.size(), maker(full), nullptr, nullptr, shown);
    EXPECT_TRUE(view.hasPicture());
    EXPECT_EQ(view.grab().toImage().pixel(view.screen().center()), qRgb(1, 2, 3));
    view.invert();
    EXPECT_EQ(view.grab().toImage().pixel(view.screen().center()), qRgb(254, 253, 252));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(view.picture().pixel(300, 20), full.pixel(300, 20) ^ 0x00FFFFFF);
    view.zoomIn(view.screen().center());
    view.grab();
    EXPECT_EQ(made, 1);
    // New pixels later, while inverted and at true size; then back.
    QImage other = full.mirrored(true, false);
    view.setTrueSize(true);
    view.replacePixels(maker(other), {});
    EXPECT_EQ(view.grab().toImage().pixel(view.screen().topLeft() + QPoint(5, 5)), other.pixel(5, 5) ^ 0x00FFFFFF);
    EXPECT_EQ(made, 2);
    view.invert();
    EXPECT_EQ(view.picture().pixel(5, 5), other.pixel(5, 5));
    // A maker that gives another size leaves no picture rather than a wrong one.
    view.setPicture(full.size(), maker(full.scaled(10, 10)), nullptr, nullptr, {});
    EXPECT_TRUE(view.picture().isNull());
    view.grab();
}

TEST(Foil, LockPercentAndSwatch)
{
    FoilDialog form(nullptr, "Foil", "Level");
    Foil seen;
    form.changed = [&](const Foil &f) { seen = f; };
    form.setFoil({true, 0x40, QColor(10, 20, 60)}, false);
    form.lock()->setChecked(true);
    EXPECT_EQ(seen.colour, QColor(30, 30, 30));
    form.slider(2)->setValue(0xAB);
    EXPECT_EQ(seen.colour, QColor(0xAB, 0xAB, 0xAB));
    EXPECT_EQ(form.colourText(), "#ABABAB");
    form.lock()->setChecked(false);
    form.slider(1)->setValue(0x12);
    EXPECT_EQ(form.colourText(), "#12ABAB");
    EXPECT_EQ(form.valueText(1), "18");
    EXPECT_EQ(seen.level, 0x40);
    // The level reads as the share it covers, from 0 % to 100 %.
    EXPECT_EQ(form.valueText(0), "25 %");
    for (auto [level, text] : {std::pair{0, "0 %"}, {255, "100 %"}, {128, "50 %"}}) {
        form.slider(0)->setValue(level);
        EXPECT_EQ(form.valueText(0), text);
    }
    form.show();
    QDir().mkpath(IMAGORA_SCREENSHOTS);
    form.grab().save(IMAGORA_SCREENSHOTS "/foil-window.png");
}

}  // namespace
}  // namespace imagora
