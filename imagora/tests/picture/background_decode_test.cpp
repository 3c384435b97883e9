// A large JPEG opened in two steps: a coarse copy painted at once, the
// full picture from a worker through the event loop;
// a job dropped before it delivers delivers nothing, and the next item is
// never replaced by the picture of the one before.
#include "picture/decode.h"
#include "picture/jpeg.h"
#include "picture/view.h"
#include "window/presenters/picture_presenter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace imagora {
namespace {

class Background : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Fine detail, so a coarse copy and the full picture differ.
        QImage sample(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < sample.height(); ++y)
            for (int x = 0; x < sample.width(); ++x)
                sample.setPixel(x, y, qRgb(x * 255 / 1600, y * 255 / 1200, (x / 7 + y / 5) % 2 * 255));
        ASSERT_TRUE(sample.save(large, "JPG", 95));
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(qRgb(200, 10, 10));
        ASSERT_TRUE(small.save(other, "PNG"));
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }

    // Lets every worker finish and the event loop deliver what they sent.
    static void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    const QString large = dir.filePath("large.jpg"), other = dir.filePath("other.png");
    QByteArray bytes;
};

TEST_F(Background, TheFullPictureFollowsACoarseCopy)
{
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    const QImage full = decodeJpeg(view);
    struct Case {
        const char *what;
        QSize shown;           // what the area asks for
        bool twoSteps;
    } cases[] = {
        {"a quarter", {400, 300}, true},
        {"half", {800, 600}, true},
        {"larger than half", {801, 601}, false},
        {"unscaled", {}, false},
    };
    for (const Case &c : cases) {
        QImage previewed, picture;
        QSize size;
        int delivered = 0;
        auto job = openJpegInBackground(
            large, [&](QSize) { return c.shown; }, [&](const QImage &copy) { previewed = copy; }, &size,
            [&](QImage decoded) {
                ++delivered;
                picture = std::move(decoded);
            });
        ASSERT_EQ(job != nullptr, c.twoSteps) << c.what;
        if (!job) {
            EXPECT_TRUE(previewed.isNull()) << c.what;
            continue;
        }
        // The coarse copy comes before the call returns, nothing else yet.
        EXPECT_EQ(previewed.size(), c.shown) << c.what;
        EXPECT_EQ(size, QSize(1600, 1200)) << c.what;
        EXPECT_EQ(delivered, 0) << c.what;
        settle();
        ASSERT_EQ(delivered, 1) << c.what;
        EXPECT_EQ(picture, full) << c.what;
        // The coarse copy shows the same picture: close to the full one
        // scaled down (the fine pattern is lost, the gradients are not).
        const QImage expected = full.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int64_t difference = 0;
        for (int y = 0; y < previewed.height(); ++y)
            for (int x = 0; x < previewed.width(); ++x)
                difference += std::abs(qRed(previewed.pixel(x, y)) - qRed(expected.pixel(x, y))) +
                              std::abs(qGreen(previewed.pixel(x, y)) - qGreen(expected.pixel(x, y)));
        EXPECT_LT(double(difference) / (2.0 * previewed.width() * previewed.height()), 8.0) << c.what;
    }
}

TEST_F(Background, ADroppedJobDeliversNothing)
{
    for (int round = 0; round < 4; ++round) {
        int delivered = 0;
        auto job = std::make_unique<JpegInBackground>(bytes, [&](QImage) { ++delivered; });
        // Dropped at once, or after the worker may have finished but before
        // the event loop delivered.
        if (round % 2)
            QThreadPool::globalInstance()->waitForDone();
        job.reset();
        settle();
        EXPECT_EQ(delivered, 0) << round;
    }
}

// The presenter in a picture area of 400 x 300: the 1600 x 1200 JPEG is
// shown coarse first, then full with the item's marks, as zoomed meanwhile;
// an item shown while its decode runs keeps the area.
class Presenter : public Background {
protected:
    void SetUp() override
    {
        Background::SetUp();
        view->resize(400, 300);
        screen.addWidget(view);
        screen.resize(400, 300);
        screen.show();
        first.name = "large.jpg";
        second.name = "other.png";
        putMark(first.marks, 0, Mark{MarkShape::Rectangle, 0x0000FF, 1, QRect(10, 10, 100, 100)});
    }

    QStackedWidget screen;
    PictureView *view = new PictureView(&screen);
    QStringList log;
    PicturePresenter presenter{{&screen, view},
                               {[](int, const char *f) { return QString(f); }, [this](const QString &l) { log << l; },
                                [](const QString &, const QString &) {}}};
    Item first, second;
};

TEST_F(Presenter, TheFullPictureReplacesTheCoarseCopyAndBringsTheMarks)
{
    EXPECT_EQ(presenter.show(first, large), "[1600x1200]");
    EXPECT_EQ(view->picture().size(), QSize(400, 300));
    // Inverted while the full picture decodes: it comes inverted.
    view->invert();
    settle();
    ASSERT_EQ(view->picture().size(), QSize(1600, 1200));
    EXPECT_TRUE(view->inverted());
    const QImage full = decodeJpeg({reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())});
    EXPECT_EQ(view->picture().pixel(800, 600), full.pixel(800, 600) ^ 0x00FFFFFF);
    EXPECT_TRUE(view->markNearAt(view->screen().topLeft() + QPoint(2, 10)));
    EXPECT_TRUE(log.isEmpty()) << log.join("\n").toStdString();
}

// A zoom and scroll made on the coarse copy stay when the full picture
// replaces it: the same part of the picture at the same size on screen.
TEST_F(Presenter, AZoomMadeOnTheCoarseCopyStays)
{
    presenter.show(first, large);
    // The worker may be done, but its picture waits for the event loop.
    ASSERT_EQ(view->pictureSize(), QSize(400, 300));
    view->zoomIn({100, 80});
    view->zoomIn({100, 80});
    view->scrollBy({30, 20});
    ASSERT_EQ(view->zoom(), 2.0);
    const QRect panel = view->screen();
    const QPoint scroll = view->scrollPosition();
    ASSERT_NE(scroll, QPoint());
    const QImage before = view->grab().toImage();
    presenter.settle();
    ASSERT_EQ(view->picture().size(), QSize(1600, 1200));
    EXPECT_DOUBLE_EQ(view->zoom(), 0.5);
    EXPECT_EQ(view->scrollPosition(), scroll);
    EXPECT_EQ(view->screen(), panel);
    // The gradients read the same at the corners and the middle of the
    // area, within what the fine blue pattern's colour noise leaves (the
    // fitted picture would be 20 to 80 off).
    const QImage after = view->grab().toImage();
    for (const QPoint at : {QPoint(10, 10), QPoint(390, 10), QPoint(200, 150), QPoint(10, 290), QPoint(390, 290)}) {
        EXPECT_NEAR(qRed(after.pixel(at)), qRed(before.pixel(at)), 12) << at.x() << "," << at.y();
        EXPECT_NEAR(qGreen(after.pixel(at)), qGreen(before.pixel(at)), 12) << at.x() << "," << at.y();
    }
}

TEST_F(Presenter, AnItemShownDuringTheDecodeKeepsTheArea)
{
    for (const bool finished : {false, true}) {
        presenter.show(first, large);
        // The worker may be done, but its picture waits for the event loop.
        if (finished)
            QThreadPool::globalInstance()->waitForDone();
        presenter.stop();
        EXPECT_EQ(presenter.show(second, other), "[40x30]");
        settle();
        ASSERT_EQ(view->picture().size(), QSize(40, 30)) << finished;
        EXPECT_EQ(view->picture().pixel(20, 15), qRgb(200, 10, 10)) << finished;
        EXPECT_FALSE(view->markNearAt(view->screen().topLeft() + QPoint(2, 10))) << finished;
    }
    // Showing the JPEG again while its decode runs starts over cleanly.
    presenter.show(first, large);
    presenter.show(first, large);
    settle();
    EXPECT_EQ(view->picture().size(), QSize(1600, 1200));
}

}  // namespace
}  // namespace imagora
