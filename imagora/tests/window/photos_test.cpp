// The viewer's photo tools in the window: the thumbnail strip, turning and
// flipping a picture with its marks (on the screen, in the copy, on the
// printed page and through a saved record), and what stand-alone mode shows
// of an examination.
#include "picture/marks.h"
#include "picture/view.h"
#include "screenshots.h"
#include "video_files.h"
#include "window/picture_tools.h"
#include "window/thumbnail_strip.h"
#include "window/viewer_case.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>

namespace imagora {
namespace {

// A white picture of 64 x 48 with a red block of 16 x 12 at its top left.
void cornerPicture(const QString &path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(image.save(path));
}

bool red(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

class Photos : public ViewerCase {
protected:
    // A drag with the left button between two points of the picture as it
    // is shown.
    static void drag(PictureView &view, QPoint from, QPoint to)
    {
        const QRect s = view.screen();
        const double scale = double(s.width()) / view.picture().width();
        const auto at = [&](QPoint p) { return s.topLeft() + QPoint(int(p.x() * scale), int(p.y() * scale)); };
        QTest::mousePress(&view, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(&view, at(to));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, at(to));
    }
};

TEST_F(Photos, TheStripShowsEveryItemAndAClickShowsIt)
{
    cornerPicture(data + "/a_corner.jpg");
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(data + "/b_blue.bmp"));
    ASSERT_TRUE(test::makeVideo(data + "/c_clip.avi", {"-c:v", "mjpeg", "-q:v", "3"}, {160, 120}, 5));
    ASSERT_TRUE(test::putFile(data + "/d_note.rtf", "{\\rtf1 note}"));
    {
        ViewerWindow form(api, startup(false, data));
        form.start();
        form.show();
        ThumbnailStrip *strip = form.thumbnailStrip();
        ASSERT_EQ(form.itemNames().size(), 4);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(strip->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([strip] { return strip->finished(); }, 20000));
        ASSERT_EQ(strip->count(), 4);
        EXPECT_EQ(strip->currentRow(), form.currentIndex());
        // The pictures and the video's first frame come as their own small
        // pictures: the blue one is blue.
        const QImage small = strip->item(1)->icon().pixmap(ThumbnailStrip::kBox).toImage();
        EXPECT_EQ(QColor(small.pixel(small.width() / 2, small.height() / 2)), QColor(Qt::blue));
        test::shoot(form, "photos-strip.png");

        // A click on the blue picture shows it.
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualItemRect(strip->item(1)).center());
        EXPECT_EQ(form.currentIndex(), 1);
        EXPECT_EQ(form.pictureView()->picture().size(), QSize(40, 30));
        // The keys move the strip's choice along.
        form.next();
        EXPECT_EQ(strip->currentRow(), 2);

        // Ctrl+T hides the strip; the choice is kept for the next start.
        QTest::keyClick(form.pictureView(), Qt::Key_T, Qt::ControlModifier);
        EXPECT_FALSE(strip->isVisible());
        form.askSave = [] { return QMessageBox::No; };
        EXPECT_TRUE(form.close());
    }
    EXPECT_FALSE(readSettings(api, files + "/imagora_scan@u.ini").thumbnails);
}

TEST_F(Photos, ATurnedPictureKeepsItsMarksInTheCopyThePrintAndTheSavedRecord)
{
    cornerPicture(data + "/corner.jpg");
    const QString saved = files + "/turned.rec";
    {
        // Fitted, so that the screenshot shows the picture large.
        Startup s = startup(false, data);
        s.settings.trueSize = false;
        ViewerWindow form(api, std::move(s));
        form.start();
        form.show();
        ASSERT_EQ(form.itemNames(), QStringList{"corner.jpg"});
        // Keys reach the window's shortcuts once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto &item = const_cast<Item &>(form.items()[0]);
        // A rectangle around the red block, drawn before the turn.
        putMark(item.marks, 0, Mark{MarkShape::Rectangle, 0x00FF00, 1, QRect(QPoint(0, 0), QPoint(16, 12))});
        PictureView &view = *form.pictureView();
        view.redrawMarks();

        QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(item.view, (ItemView{1, false}));
        EXPECT_TRUE(form.saveChanges());
        // Turned right: the red block is at the top right of a tall picture.
        const QImage shown = view.picture();
        ASSERT_EQ(shown.size(), QSize(48, 64));
        EXPECT_TRUE(red(shown.pixel(40, 4)));
        EXPECT_FALSE(red(shown.pixel(4, 4)));

        // A mark drawn on the turned picture is stored where it lies in the
        // file's picture: over the red block at the top left.
        drag(view, {38, 2}, {46, 14});
        const std::optional<Mark> drawn = markAt(item.marks, 1);
        ASSERT_TRUE(drawn);
        const QRect expected(QPoint(2, 2), QPoint(14, 10));
        EXPECT_LE((drawn->rect.topLeft() - expected.topLeft()).manhattanLength(), 2) << drawn->rect.x();
        EXPECT_LE((drawn->rect.bottomRight() - expected.bottomRight()).manhattanLength(), 2);

        // The copy and the printed page are turned, the marks with them.
        form.pictureTools()->copyToClipboard();
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(48, 64));
        const std::optional<PrintContent> page = form.printContent();
        ASSERT_TRUE(page && page->picture);
        ASSERT_EQ(page->picture->picture.size(), QSize(48, 64));
        EXPECT_TRUE(red(page->picture->picture.pixel(40, 4)));
        ASSERT_TRUE(page->picture->marks);
        EXPECT_EQ(markAt(page->picture->marks->table, 0)->rect, QRect(QPoint(36, 0), QPoint(48, 16)));
        // The thumbnail turns too.
        ThumbnailStrip *strip = form.thumbnailStrip();
        ASSERT_TRUE(QTest::qWaitFor([strip] { return strip->finished(); }, 20000));
        const QSize thumbnail = strip->item(0)->icon().availableSizes().value(0);
        EXPECT_LT(thumbnail.width(), thumbnail.height());
        test::shoot(form, "photos-turned.png");

        // Flipped vertically too: turns and flips add up.
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(red(view.picture().pixel(40, 60)));
        ASSERT_TRUE(form.saveToFile(saved));
        form.askSave = [] { return QMessageBox::No; };
        EXPECT_TRUE(form.close());
    }
    // The record read back shows the picture as it was left, marks and all.
    ViewerWindow again(api, startup(false));
    again.start();
    again.show();
    ASSERT_TRUE(again.loadFromFile(saved));
    ASSERT_EQ(again.items().size(), 1u);
    const Item &item = again.items()[0];
    EXPECT_EQ(item.view, stepped(ItemView{1, false}, ViewStep::FlipVertically));
    EXPECT_EQ(markAt(item.marks, 0)->rect, QRect(QPoint(0, 0), QPoint(16, 12)));
    const QImage shown = again.pictureView()->picture();
    ASSERT_EQ(shown.size(), QSize(48, 64));
    EXPECT_TRUE(red(shown.pixel(40, 60)));
    const std::optional<PrintContent> page = again.printContent();
    ASSERT_TRUE(page && page->picture && page->picture->marks);
    EXPECT_EQ(markAt(page->picture->marks->table, 0)->rect, QRect(QPoint(36, 48), QPoint(48, 64)));
    test::shoot(again, "photos-turned-reloaded.png");
    again.askSave = [] { return QMessageBox::No; };
    EXPECT_TRUE(again.close());
}

// A turn is one step of the item's undo history, in order with the mark
// edits: undone, the picture and its marks turn back, and a save then keeps
// the view as undone.
TEST_F(Photos, ATurnIsUndoneAndRedoneInOrderWithTheMarks)
{
    cornerPicture(data + "/corner.jpg");
    const QString saved = files + "/undone.rec";
    {
        Startup s = startup(false, data);
        s.settings.trueSize = false;
        ViewerWindow form(api, std::move(s));
        form.start();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto &item = const_cast<Item &>(form.items()[0]);
        // A rectangle around the red block, from before this session.
        putMark(item.marks, 0, Mark{MarkShape::Rectangle, 0x00FF00, 1, QRect(QPoint(0, 0), QPoint(16, 12))});
        PictureView &view = *form.pictureView();
        view.redrawMarks();
        const auto press = [](QKeySequence keys) { QTest::keySequence(QApplication::focusWidget(), keys); };
        const QKeySequence undo = QKeySequence::Undo, redo(Qt::CTRL | Qt::Key_Y);
        // The red block's corner as shown, the mark around it as drawn (on
        // the page, where it is turned with the picture) and the marks kept.
        const auto expectTurned = [&](bool turned, bool secondMark, const char *step) {
            EXPECT_EQ(item.view, (ItemView{turned ? 1 : 0, false})) << step;
            const QImage shown = view.picture();
            ASSERT_EQ(shown.size(), turned ? QSize(48, 64) : QSize(64, 48)) << step;
            EXPECT_TRUE(red(shown.pixel(turned ? 40 : 4, 4))) << step;
            EXPECT_FALSE(red(shown.pixel(turned ? 4 : 40, 4))) << step;
            const std::optional<PrintContent> page = form.printContent();
            ASSERT_TRUE(page && page->picture && page->picture->marks) << step;
            EXPECT_EQ(markAt(page->picture->marks->table, 0)->rect,
                      turned ? QRect(QPoint(36, 0), QPoint(48, 16)) : QRect(QPoint(0, 0), QPoint(16, 12)))
                << step;
            EXPECT_EQ(markUsed(item.marks, 1), secondMark) << step;
        };

        QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
        expectTurned(true, false, "turned");
        drag(view, {4, 30}, {30, 50});
        expectTurned(true, true, "a mark added");
        press(undo);
        expectTurned(true, false, "the mark undone");
        press(undo);
        expectTurned(false, false, "the turn undone");
        press(undo);
        expectTurned(false, false, "nothing more to undo");
        press(redo);
        expectTurned(true, false, "the turn redone");
        press(redo);
        expectTurned(true, true, "the mark redone");

        // Undone again and saved: the record keeps the plain view.
        press(undo);
        press(undo);
        expectTurned(false, false, "both undone again");
        EXPECT_TRUE(form.saveChanges());
        ASSERT_TRUE(form.saveToFile(saved));
        form.askSave = [] { return QMessageBox::No; };
        EXPECT_TRUE(form.close());
    }
    ViewerWindow again(api, startup(false));
    again.start();
    again.show();
    ASSERT_TRUE(again.loadFromFile(saved));
    ASSERT_EQ(again.items().size(), 1u);
    EXPECT_EQ(again.items()[0].view, ItemView{});
    EXPECT_EQ(again.pictureView()->picture().size(), QSize(64, 48));
    again.askSave = [] { return QMessageBox::No; };
    EXPECT_TRUE(again.close());
}

// Without the database there is no patient: neither the examination chosen
// for the last patient nor that of a record file loaded before shows.
TEST_F(Photos, StandAloneShowsNoExaminationLeftFromBefore)
{
    cornerPicture(data + "/corner.jpg");
    const QString withExam = files + "/with.rec", without = files + "/without.rec";
    {
        Startup s = startup(false, data);
        s.settings.exams = {"RTG hrudníku", "CT hlavy"};
        s.settings.examIndex = 1;
        ViewerWindow form(api, std::move(s));
        form.start();
        form.show();
        EXPECT_TRUE(form.examination().isEmpty()) << form.examination().toStdString();
        EXPECT_FALSE(form.windowTitle().contains("CT hlavy"));

        auto *exams = form.findChild<QComboBox *>("ComboBox1");
        exams->setCurrentIndex(0);
        ASSERT_TRUE(form.saveToFile(withExam));
        exams->setCurrentIndex(-1);
        ASSERT_TRUE(form.saveToFile(without));

        ASSERT_TRUE(form.loadFromFile(withExam));
        EXPECT_EQ(form.examination(), "RTG hrudníku");
        ASSERT_TRUE(form.loadFromFile(without));
        EXPECT_TRUE(form.examination().isEmpty()) << form.examination().toStdString();
        // The title names the file the items came from, not the folder before.
        EXPECT_TRUE(form.windowTitle().contains("without.rec")) << form.windowTitle().toStdString();
        EXPECT_FALSE(form.windowTitle().contains(data)) << form.windowTitle().toStdString();
        form.askSave = [] { return QMessageBox::No; };
        EXPECT_TRUE(form.close());
    }
}

}  // namespace
}  // namespace imagora
