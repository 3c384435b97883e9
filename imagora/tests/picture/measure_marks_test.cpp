// Measurements without a window: the labels worked out from the points and
// the picture's values, the mouse work of the measuring tool, and which
// measurement lies under the pointer.
#include "picture/measure_marks.h"
#include "picture/measure_tool.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace imagora {
namespace {

Measurement measured(MeasureKind kind, std::array<QPoint, 4> points)
{
    return {kind, 0x00FFFF, points};
}

// A 40 x 20 grey photo: 100 and 140 in turn (by column) inside x 10..19,
// y 5..14; 0 around.
QImage greyPhoto()
{
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::black);
    for (int y = 5; y <= 14; ++y)
        for (int x = 10; x <= 19; ++x) {
            const int g = x % 2 ? 140 : 100;
            photo.setPixel(x, y, qRgb(g, g, g));
        }
    return photo;
}

TEST(MeasureLabels, ValuesAndUnitsFromTheSource)
{
    MeasureSource ct;
    ct.spacing = {0.5, 0.25, PixelSpacing::Source::Patient};
    ct.unit = "HU";
    ct.region = [](QRect bounds, RegionShape shape) {
        return regionStats(bounds, shape, {64, 64}, [](int x, int) { return x % 2 ? 60.0 : 40.0; },
                           {0.5, 0.25, PixelSpacing::Source::Patient});
    };
    MeasureSource detector = ct;
    detector.spacing.source = PixelSpacing::Source::Detector;
    const MeasureSource photo = greySource(greyPhoto());
    const MeasureSource video;  // no spacing, no values
    const QString deg = QString(QChar(0x00B0)), sq = QString(QChar(0x00B2));
    const struct {
        const char *what;
        Measurement m;
        const MeasureSource &source;
        QString label;
    } cases[] = {
        // Columns 0.25 mm apart, rows 0.5 mm.
        {"across", measured(MeasureKind::Distance, {QPoint(10, 20), QPoint(50, 20)}), ct, "10.0 mm"},
        {"down", measured(MeasureKind::Distance, {QPoint(10, 20), QPoint(10, 40)}), ct, "10.0 mm"},
        {"at the detector", measured(MeasureKind::Distance, {QPoint(10, 20), QPoint(10, 40)}), detector,
         "10.0 mm (at the detector)"},
        {"no spacing", measured(MeasureKind::Distance, {QPoint(0, 0), QPoint(30, 40)}), photo,
         "50.0 px (no pixel spacing)"},
        {"right angle", measured(MeasureKind::Angle, {QPoint(10, 0), QPoint(0, 0), QPoint(0, 10)}), photo,
         "90.0" + deg},
        // The same pixel steps are not 45 degrees where rows and columns differ.
        {"spaced angle", measured(MeasureKind::Angle, {QPoint(10, 0), QPoint(0, 0), QPoint(10, 10)}), ct,
         "63.4" + deg},
        {"two lines", measured(MeasureKind::LineAngle, {QPoint(0, 0), QPoint(10, 0), QPoint(5, 5), QPoint(5, 25)}),
         photo, "90.0" + deg},
        {"ct rectangle", measured(MeasureKind::RectangleRegion, {QPoint(29, 39), QPoint(10, 20)}), ct,
         "mean 50.0 HU  SD 10.0 HU\nmin 40.0 HU  max 60.0 HU\narea 50.0 mm" + sq},
        {"photo rectangle", measured(MeasureKind::RectangleRegion, {QPoint(10, 5), QPoint(19, 14)}), photo,
         "mean 120.0  SD 20.0\nmin 100.0  max 140.0\narea 100.0 px" + sq + " (no pixel spacing)"},
        {"photo ellipse cut by the edge", measured(MeasureKind::EllipseRegion, {QPoint(-10, -10), QPoint(9, 9)}),
         photo, "mean 0.0  SD 0.0\nmin 0.0  max 0.0\narea 314.2 px" + sq + " (no pixel spacing)"},
        {"no values", measured(MeasureKind::RectangleRegion, {QPoint(0, 0), QPoint(9, 4)}), video,
         "area 50.0 px" + sq + " (no pixel spacing)"},
        {"outside the picture", measured(MeasureKind::RectangleRegion, {QPoint(100, 100), QPoint(109, 104)}), photo,
         "area 50.0 px" + sq + " (no pixel spacing)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(measureLabel(c.m, c.source, {}).toStdString(), c.label.toStdString()) << c.what;
}

// A photo's values are its grey values: a colour counts by its luminance.
TEST(MeasureLabels, APhotosColoursCountAsGrey)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const RegionStats stats = greySource(red).region(QRect(0, 0, 4, 4), RegionShape::Rectangle);
    EXPECT_EQ(stats.pixels, 16);
    EXPECT_EQ(stats.mean, qGray(qRgb(255, 0, 0)));
}

// A region given by its corners in any order covers the same pixels.
TEST(MeasureLabels, ARegionsCornersMayComeInAnyOrder)
{
    const auto value = [](int x, int y) { return double(x + 10 * y); };
    const QPoint a(2, 3), b(7, 9);
    const struct {
        const char *what;
        QRect bounds;
    } orders[] = {
        {"up left", QRect(b, a)},
        {"up right", QRect(QPoint(a.x(), b.y()), QPoint(b.x(), a.y()))},
        {"down left", QRect(QPoint(b.x(), a.y()), QPoint(a.x(), b.y()))},
    };
    for (const RegionShape shape : {RegionShape::Rectangle, RegionShape::Ellipse}) {
        const RegionStats expected = regionStats(QRect(a, b), shape, {16, 16}, value, {});
        for (const auto &o : orders) {
            const RegionStats stats = regionStats(o.bounds, shape, {16, 16}, value, {});
            EXPECT_EQ(stats.pixels, expected.pixels) << o.what;
            EXPECT_DOUBLE_EQ(stats.mean, expected.mean) << o.what;
            EXPECT_DOUBLE_EQ(stats.min, expected.min) << o.what;
            EXPECT_DOUBLE_EQ(stats.max, expected.max) << o.what;
            EXPECT_DOUBLE_EQ(stats.area.value, expected.area.value) << o.what;
        }
    }
}

// Labels placed on a 400 x 300 picture drawn at its own size.
struct Placing {
    QImage device{400, 300, QImage::Format_RGB32};
    QRectF bounds{0, 0, 400, 300};

    std::vector<PlacedLabel> place(const Measurements &list, const QString &label = "30.0 mm") const
    {
        std::vector<ShownMeasure> shown;
        for (const Measurement &m : list)
            shown.push_back({m, label});
        return placeLabels(shown, [](QPointF at) { return at; }, QFont(), &device, 1, bounds);
    }
};

double distanceToBox(QPointF p, const QRectF &box)
{
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

TEST(MeasureLabels, ALabelAloneHangsBelowRightOfItsMeasurement)
{
    const Placing placing;
    const std::vector<PlacedLabel> alone =
        placing.place({measured(MeasureKind::Distance, {QPoint(50, 100), QPoint(150, 100)})});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].anchor, QPointF(150.5, 100.5));
    EXPECT_EQ(alone[0].box.topLeft(), QPointF(156.5, 104.5));
    EXPECT_FALSE(alone[0].moved);
    // Others far off leave it there.
    const std::vector<PlacedLabel> apart =
        placing.place({measured(MeasureKind::Distance, {QPoint(0, 10), QPoint(20, 10)}),
                       measured(MeasureKind::Distance, {QPoint(50, 100), QPoint(150, 100)}),
                       measured(MeasureKind::Distance, {QPoint(200, 250), QPoint(250, 250)})});
    for (const PlacedLabel &label : apart)
        EXPECT_FALSE(label.moved);
    EXPECT_EQ(apart[1].box, alone[0].box);
}

// Measurements whose labels would lie on each other: each label still lies
// by its measurement, inside the picture, on no other; away from the edges
// the first keeps its place and those that moved say so.
TEST(MeasureLabels, LabelsCloseTogetherCoverNoOther)
{
    const struct {
        const char *what;
        Measurements list;
        QString label;
        bool edge;  // labels slid in from over the edge
    } cases[] = {
        {"three distances ending together",
         {measured(MeasureKind::Distance, {QPoint(100, 150), QPoint(200, 150)}),
          measured(MeasureKind::Distance, {QPoint(200, 100), QPoint(202, 152)}),
          measured(MeasureKind::Distance, {QPoint(300, 150), QPoint(204, 150)})},
         "30.0 mm", false},
        {"an angle on a distance's end",
         {measured(MeasureKind::Distance, {QPoint(50, 50), QPoint(150, 150)}),
          measured(MeasureKind::Angle, {QPoint(100, 100), QPoint(151, 151), QPoint(200, 100)})},
         "45.0" + QString(QChar(0x00B0)), false},
        {"regions one above the other",
         {measured(MeasureKind::RectangleRegion, {QPoint(100, 100), QPoint(140, 140)}),
          measured(MeasureKind::EllipseRegion, {QPoint(100, 110), QPoint(140, 145)}),
          measured(MeasureKind::RectangleRegion, {QPoint(102, 90), QPoint(130, 142)})},
         "mean 50.0 HU  SD 10.0 HU\nmin 40.0 HU  max 60.0 HU\narea 50.0 mm" + QString(QChar(0x00B2)), false},
        {"in the lower right corner",
         {measured(MeasureKind::Distance, {QPoint(300, 290), QPoint(395, 295)}),
          measured(MeasureKind::Distance, {QPoint(390, 200), QPoint(397, 297)}),
          measured(MeasureKind::Distance, {QPoint(350, 250), QPoint(393, 292)})},
         "30.0 mm", true},
    };
    const Placing placing;
    for (const auto &c : cases) {
        const std::vector<PlacedLabel> placed = placing.place(c.list, c.label);
        ASSERT_EQ(placed.size(), c.list.size()) << c.what;
        // Near: no farther than a stack of all the labels below the point.
        double stack = 10;
        for (const PlacedLabel &label : placed)
            stack += label.box.height() + 2;
        for (size_t i = 0; i < placed.size(); ++i) {
            const QRectF &box = placed[i].box;
            EXPECT_TRUE(placing.bounds.contains(box)) << c.what << " " << i;
            EXPECT_LE(distanceToBox(placed[i].anchor, box), stack) << c.what << " " << i;
            if (!c.edge) {
                const QRectF usual = placing.place({c.list[i]}, c.label)[0].box;
                EXPECT_EQ(placed[i].moved, box != usual) << c.what << " " << i;
                EXPECT_TRUE(i > 0 || !placed[i].moved) << c.what;
            }
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(box.intersects(placed[j].box)) << c.what << " " << j << " and " << i;
        }
    }
}

TEST(MeasureLabels, AtTheEdgeALabelSlidesIntoThePicture)
{
    Placing placing;
    const Measurements edge = {measured(MeasureKind::Distance, {QPoint(300, 150), QPoint(398, 150)})};
    const PlacedLabel inside = placing.place(edge)[0];
    EXPECT_DOUBLE_EQ(inside.box.right(), 400);
    EXPECT_EQ(inside.box.top(), 154.5);
    EXPECT_FALSE(inside.moved);
    // Slid up onto its own line, it goes above the line instead.
    const Measurements bottom = {measured(MeasureKind::Distance, {QPoint(300, 297), QPoint(380, 297)})};
    const PlacedLabel above = placing.place(bottom)[0];
    EXPECT_LE(above.box.bottom(), 297.5);
    EXPECT_GE(above.box.top(), 297.5 - 3 * above.box.height());
    EXPECT_TRUE(above.moved);
    // Without bounds it hangs where it always did, over the edge.
    placing.bounds = {};
    EXPECT_EQ(placing.place(edge)[0].box.topLeft(), QPointF(404.5, 154.5));
    // A label wider than the picture keeps its side and stays in on the other.
    placing.bounds = {0, 0, 40, 30};
    const PlacedLabel wide = placing.place({measured(MeasureKind::Distance, {QPoint(2, 25), QPoint(30, 25)})},
                                           "45.2 px (no pixel spacing)")[0];
    EXPECT_EQ(wide.box.left(), 36.5);
    EXPECT_DOUBLE_EQ(wide.box.bottom(), 30);
}

// A measurement being drawn has no label yet and takes no room.
TEST(MeasureLabels, AMeasurementWithoutLabelTakesNoRoom)
{
    const Placing placing;
    const Measurement m = measured(MeasureKind::Distance, {QPoint(50, 100), QPoint(150, 100)});
    const std::vector<PlacedLabel> placed =
        placeLabels({{m, {}}, {m, "30.0 mm"}}, [](QPointF at) { return at; }, QFont(), &placing.device, 1, placing.bounds);
    EXPECT_TRUE(placed[0].box.isEmpty());
    EXPECT_EQ(placed[1].box, placing.place({m})[0].box);
    EXPECT_FALSE(placed[1].moved);
}

TEST(MeasureTool, DragsAndClicksMakeMeasurements)
{
    MeasureTool tool;
    // A distance is one drag; a click alone makes nothing.
    tool.setKind(MeasureKind::Distance);
    tool.press({5, 5});
    EXPECT_FALSE(tool.release({5, 5}, false));
    EXPECT_FALSE(tool.busy());
    tool.press({5, 5});
    tool.move({9, 9});
    ASSERT_TRUE(tool.preview());
    EXPECT_EQ(tool.preview()->points[1], QPoint(9, 9));
    std::optional<Measurement> m = tool.release({20, 5}, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, MeasureKind::Distance);
    EXPECT_EQ(m->points, (std::array<QPoint, 4>{QPoint(5, 5), QPoint(20, 5), {}, {}}));

    // An angle: a drag, then a click for the third point ...
    tool.setKind(MeasureKind::Angle);
    tool.press({0, 0});
    EXPECT_FALSE(tool.release({10, 0}, true));
    EXPECT_TRUE(tool.busy());
    tool.move({10, 10});  // the pointer between the parts
    EXPECT_EQ(tool.preview()->kind, MeasureKind::Angle);
    tool.press({10, 10});
    m = tool.release({10, 10}, false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, MeasureKind::Angle);
    EXPECT_EQ(m->points, (std::array<QPoint, 4>{QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), {}}));
    // ... or a second drag for the angle between two lines.
    tool.press({0, 0});
    tool.release({10, 0}, true);
    tool.press({3, 3});
    m = tool.release({3, 13}, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, MeasureKind::LineAngle);
    EXPECT_EQ(m->points, (std::array<QPoint, 4>{QPoint(0, 0), QPoint(10, 0), QPoint(3, 3), QPoint(3, 13)}));
    // Cancelled half way, nothing is left.
    tool.press({0, 0});
    tool.release({10, 0}, true);
    tool.cancel();
    EXPECT_FALSE(tool.busy());
    EXPECT_FALSE(tool.preview());

    tool.setKind(MeasureKind::EllipseRegion);
    tool.setColour(0x0000FF);
    tool.press({30, 30});
    m = tool.release({10, 20}, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, MeasureKind::EllipseRegion);
    EXPECT_EQ(m->colour, 0x0000FFu);
}

TEST(MeasureMarks, TheMeasurementUnderThePointer)
{
    const Measurements list = {
        measured(MeasureKind::Distance, {QPoint(0, 0), QPoint(100, 0)}),
        measured(MeasureKind::EllipseRegion, {QPoint(0, 50), QPoint(99, 149)}),
        measured(MeasureKind::Angle, {QPoint(200, 0), QPoint(200, 100), QPoint(300, 100)}),
    };
    const struct {
        QPoint at;
        int found;
    } cases[] = {{{50, 3}, 0},   {{50, 10}, -1}, {{50, 51}, 1},  {{50, 100}, -1},
                 {{2, 100}, 1},  {{250, 98}, 2}, {{198, 50}, 2}, {{250, 50}, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(measureNear(list, c.at, 4), c.found) << c.at.x() << "," << c.at.y();
}

}  // namespace
}  // namespace imagora
