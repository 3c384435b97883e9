// A picture's view: every step from every one of the eight views turns the
// pixels as the same step on the screen would, points and marks land on the
// pixels they were drawn on, and the view survives the record block.
#include "picture/marks.h"
#include "picture/orientation.h"
#include "record/data.h"
#include "record_blocks.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <QTransform>

namespace imagora {
namespace {

// 5 x 3 pixels, each of its own colour: any pixel out of place shows.
QImage numbered()
{
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 80 * y, 7));
    return image;
}

// What a step does to the picture on the screen, straight from Qt.
QImage onScreen(const QImage &shown, ViewStep step)
{
    switch (step) {
    case ViewStep::TurnRight: return shown.transformed(QTransform().rotate(90));
    case ViewStep::TurnLeft: return shown.transformed(QTransform().rotate(-90));
    case ViewStep::FlipHorizontally: return shown.mirrored(true, false);
    case ViewStep::FlipVertically: return shown.mirrored(false, true);
    }
    return {};
}

std::vector<ItemView> allViews()
{
    std::vector<ItemView> views;
    for (bool mirrored : {false, true})
        for (int turns = 0; turns < 4; ++turns)
            views.push_back({turns, mirrored});
    return views;
}

TEST(ItemView, EveryStepFromEveryViewTurnsThePictureAsTheScreenWould)
{
    const QImage source = numbered();
    const struct {
        ViewStep step;
        const char *name;
    } steps[] = {{ViewStep::TurnRight, "turn right"},
                 {ViewStep::TurnLeft, "turn left"},
                 {ViewStep::FlipHorizontally, "flip horizontally"},
                 {ViewStep::FlipVertically, "flip vertically"}};
    for (const ItemView view : allViews())
        for (const auto &s : steps) {
            SCOPED_TRACE(testing::Message() << s.name << " from " << view.quarterTurns << " turns"
                                            << (view.mirrored ? ", mirrored" : ""));
            const ItemView next = stepped(view, s.step);
            EXPECT_EQ(viewed(source, next), onScreen(viewed(source, view), s.step));
            EXPECT_EQ(unviewed(viewed(source, next), next), source);
            EXPECT_EQ(viewOfByte(viewByte(next)), next);
        }
    EXPECT_EQ(viewOfByte(8), std::nullopt);
}

TEST(ItemView, PointsAndMarksLandOnTheirPixels)
{
    const QImage source = numbered();
    for (const ItemView view : allViews()) {
        SCOPED_TRACE(testing::Message() << view.quarterTurns << " turns" << (view.mirrored ? ", mirrored" : ""));
        const QImage shown = viewed(source, view);
        ASSERT_EQ(shown.size(), viewedSize(source.size(), view));
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                // The pixel's square, by its edges, lands on the same colour.
                const QRect square = toViewed(QRect(QPoint(x, y), QPoint(x + 1, y + 1)), source.size(), view);
                ASSERT_EQ(square.width(), 2);  // corners one pixel apart (QRect counts both)
                EXPECT_EQ(shown.pixel(square.topLeft()), source.pixel(x, y)) << x << "," << y;
                EXPECT_EQ(fromViewed(toViewed(QPoint(x, y), source.size(), view), source.size(), view), QPoint(x, y));
                // A point inside the pixel stays inside its square.
                EXPECT_TRUE(QRectF(square.topLeft(), QSizeF(1, 1))
                                .contains(toViewed(QPointF(x + 0.25, y + 0.75), source.size(), view)));
            }

        // A mark and a stroke move alike; the stroke's colour pair stays.
        MarkTable marks{};
        putMark(marks, 2, Mark{MarkShape::Ellipse, 0x00FF00, 2, QRect(QPoint(1, 0), QPoint(3, 2))});
        CurveBlock curves = emptyCurves();
        ASSERT_TRUE(beginStroke(curves, 0x123456, {4, 1}));
        ASSERT_TRUE(addCurvePoint(curves, {0, 3}));
        viewMarks(marks, curves, source.size(), view);
        const Mark moved = markAt(marks, 2).value();
        EXPECT_EQ(moved.rect, toViewed(QRect(QPoint(1, 0), QPoint(3, 2)), source.size(), view));
        EXPECT_EQ(moved.colour, 0x00FF00u);
        EXPECT_EQ(curvePair(curves, 1), QPoint(-1, 0x123456));
        EXPECT_EQ(curvePair(curves, 2), toViewed(QPoint(4, 1), source.size(), view));
        EXPECT_EQ(curvePair(curves, 3), toViewed(QPoint(0, 3), source.size(), view));
    }
}

TEST(ItemView, TheViewIsKeptInTheBlockAndOlderBlocksReadPlain)
{
    StoredRecord record;
    StoredItem item;
    item.name = "hand.jpg";
    item.data = {1, 2, 3};
    record.items = {item, item};
    record.items[1].name = "foot.jpg";
    const std::vector<uint8_t> plain = writeRecordData(record, BlockForm::Database).value();
    record.items[0].view = {3, true};
    const std::vector<uint8_t> turned = writeRecordData(record, BlockForm::Database).value();

    // Only the view's two bytes of the first item differ: a plain picture
    // is written as before views existed.
    const size_t first = kBlockHeaderSize;
    ASSERT_EQ(plain.size(), turned.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i != first + 9 && i != first + 10) {
            ASSERT_EQ(plain[i], turned[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(turned[first + 9], 1);
    EXPECT_EQ(turned[first + 10], 7);

    for (BlockForm form : {BlockForm::Database, BlockForm::File}) {
        const ReadResult read = readRecordData(writeRecordData(record, form).value(), form);
        ASSERT_EQ(read.status, ReadResult::Ok);
        EXPECT_EQ(read.record.items[0].view, (ItemView{3, true}));
        EXPECT_TRUE(read.record.items[1].view.plain());
    }

    // An unknown layout of the field, or a byte no view writes, is a plain
    // picture; the record still reads whole.
    const struct {
        const char *name;
        uint8_t layout, view;
    } odd[] = {{"unknown layout", 2, 1}, {"unknown view byte", 1, 0x80}};
    for (const auto &c : odd) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> block = turned;
        block[first + 9] = c.layout;
        block[first + 10] = c.view;
        const ReadResult read = readRecordData(block, BlockForm::Database);
        ASSERT_EQ(read.status, ReadResult::Ok);
        EXPECT_TRUE(read.record.items[0].view.plain());
    }

    // A version-1 record has no view.
    const ReadResult old = readRecordData(test::v1Block("hand.jpg", {1, 2, 3}, BlockForm::Database), BlockForm::Database);
    ASSERT_EQ(old.status, ReadResult::Ok);
    for (const StoredItem &i : old.record.items)
        EXPECT_TRUE(i.view.plain());
}

}  // namespace
}  // namespace imagora
