// DICOM items in the viewer's window with both libraries: a CT slice with
// window and level, an ultrasound clip, the tag window, the wrong-patient
// guard with the stand-in database program, bad files, and a real storescp
// as the acquisition program receiving from storescu.
#include "dicom/dicom_view.h"
#include "dicom_files.h"
#include "kartex.h"
#include "picture/marks.h"
#include "picture/overlay.h"
#include "picture/patient_band.h"
#include "picture/view.h"
#include "print/dialog.h"
#include "print/job.h"
#include "record/data.h"
#include "record/work_folder.h"
#include "video/player.h"
#include "window/frame_stepper.h"
#include "window/picture_tools.h"
#include "window/viewer_window.h"
#include "window/settings_dialog.h"
#include "window/window_presets_box.h"
#include "window/viewer_case.h"
#include "window_main.h"
#include "screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QTest>
#include <QToolButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <dlfcn.h>

namespace imagora {
namespace {

using test::DicomContent;
using test::runTool;
using test::shoot;
using test::writeDicom;


// A 512 x 512 CT slice: rings of soft tissue, air and bone in Hounsfield units.
DicomContent ctContent()
{
    DicomContent s;
    s.width = s.height = 512;
    s.intercept = -1024;
    s.window = "40/400";
    s.sample = [](int, int x, int y, int) {
        const int r = int(std::hypot(x - 256, y - 256));
        const int hu = r < 60 ? 700 : r < 160 ? 40 + (x % 64) : r < 220 ? -800 : r < 240 ? 1200 : -1000;
        return hu + 1024;
    };
    return s;
}

void drag(QWidget *view, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(view, &press);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(view, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::RightButton, Qt::NoButton, {});
    QApplication::sendEvent(view, &release);
}

// The grey shown at a picture pixel against the window function.
void expectShown(ViewerWindow &form, std::initializer_list<QPoint> points)
{
    const DicomPicture &p = *form.dicom()->picture();
    const QImage shown = form.pictureView()->picture();
    for (const QPoint at : points)
        EXPECT_EQ(qGray(shown.pixel(at)), windowed(double(p.value(0, at.x(), at.y())), form.dicom()->window(), p.inverse))
            << at.x() << "," << at.y();
}

QMessageBox *lastBox(ViewerWindow &form)
{
    const QList<QMessageBox *> boxes = form.findChildren<QMessageBox *>();
    return boxes.isEmpty() ? nullptr : boxes.last();
}

// A local port no one listens on now, from the kernel.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

class DicomViewer : public ViewerCase {
protected:
    // The acquisition folder is looked at every 100 ms.
    Startup startup(bool connected, const QString &dataPath = {}) const
    {
        return ViewerCase::startup(connected, dataPath, 100);
    }

    // The files `names` of the files folder saved through `kartex` as the
    // items of its patient's record of 2026-12-13.
    void saveRecord(test::Kartex &kartex, const QStringList &names)
    {
        StoredRecord record;
        for (const QString &name : names) {
            StoredItem item;
            item.name = name.toStdString();
            item.data = bytesOf(files + "/" + name);
            record.items.push_back(std::move(item));
        }
        const QString block = files + "/block";
        QFile out(block);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::vector<uint8_t> bytes = writeRecordData(record, BlockForm::Database).value();
        ASSERT_EQ(out.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
        out.close();
        kartex.send("record scan 20261213 90000 " + block);
        ASSERT_TRUE(kartex.expect("record scan").endsWith(" saved"));
    }
};

TEST_F(DicomViewer, ACtSliceWithWindowAndLevel)
{
    ASSERT_TRUE(writeDicom(data + "/IM0001", ctContent()));
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.resize(900, 760);
    form.show();
    ASSERT_EQ(form.itemNames(), QStringList{"IM0001"});
    ASSERT_TRUE(form.dicom()->isOpen());
    EXPECT_TRUE(form.statusText().contains("IM0001   [512x512]")) << form.statusText().toStdString();
    auto *label = form.findChild<QLabel *>("LabelWindow");
    ASSERT_TRUE(label && label->isVisible());
    EXPECT_EQ(label->text(), "C 40  W 400");
    const QList<QPoint> probes = {{256, 256}, {300, 256}, {256, 100}, {256, 30}, {256, 46}, {0, 0}};
    expectShown(form, {{256, 256}, {300, 256}, {256, 100}, {256, 30}, {256, 46}, {0, 0}});
    shoot(form, "dicom-ct-soft-tissue.png");

    // A right drag: to the right widens, upwards lowers the centre.
    PictureView *view = form.pictureView();
    drag(view, view->rect().center(), view->rect().center() + QPoint(60, -30));
    EXPECT_GT(form.dicom()->window().width, 400);
    EXPECT_LT(form.dicom()->window().centre, 40);
    EXPECT_NE(label->text(), "C 40  W 400");
    expectShown(form, {{256, 256}, {300, 256}, {256, 100}, {256, 30}});
    QMenu *menu = form.dicom()->menu();
    EXPECT_FALSE(menu->isVisible());

    // The presets and the reset of the picture's menu, before its own entries.
    const QList<QAction *> actions = form.dicom()->windowActions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(menu->actions().first(), actions[0]);
    EXPECT_TRUE(actions[0]->isVisible());
    EXPECT_EQ(menu->objectName(), "PopupMenuMask");
    actions[2]->trigger();
    EXPECT_EQ(label->text(), "C -600  W 1500");
    expectShown(form, {{256, 100}, {256, 200}, {256, 30}});
    shoot(form, "dicom-ct-lung.png");
    actions[3]->trigger();
    EXPECT_EQ(label->text(), "C 400  W 1800");
    actions[0]->trigger();
    EXPECT_EQ(label->text(), "C 40  W 400");
    // A right click without a drag opens the menu.
    drag(view, {50, 50}, {50, 50});
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // Invert, marks, copy and print act on the window on screen; a new
    // window keeps the inversion and the marks.
    auto &items = const_cast<std::vector<Item> &>(form.items());
    putMark(items[0].marks, 0, Mark{MarkShape::Ellipse, 0x0000FF, 2, QRect(QPoint(100, 100), QPoint(200, 180))});
    view->redrawMarks();
    const MarkTable marks = items[0].marks;
    form.pictureTools()->invertButton()->click();
    EXPECT_TRUE(view->inverted());
    actions[1]->trigger();
    EXPECT_TRUE(view->inverted());
    const QImage inverted = view->picture();
    EXPECT_EQ(255 - qGray(inverted.pixel(300, 256)),
              windowed(double(form.dicom()->picture()->value(0, 300, 256)), form.dicom()->window(), false));
    EXPECT_EQ(items[0].marks, marks);
    EXPECT_EQ(view->pictureAt(view->screen().topLeft()), QPoint(0, 0));
    // Without the overlay (OverlaysAreOnForDicomAndF10TogglesThem) the copy
    // is the picture as shown, with its marks.
    view->setOverlayShown(false);
    form.pictureTools()->copyToClipboard();
    QImage withMarks = inverted.convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&withMarks);
        paintMarks(p, items[0].marks, items[0].curves, view->penWidth(), [](QPoint at) { return at; });
    }
    EXPECT_NE(withMarks, inverted.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), withMarks);
    const std::optional<PrintContent> page = form.printContent();
    ASSERT_TRUE(page && page->picture);
    QImage printed = inverted;
    printed.invertPixels();
    EXPECT_EQ(page->picture->picture, printed);

    // The file's bytes go into the record as they are.
    form.askSave = [] { return QMessageBox::No; };
    const QString saved = files + "/ct.rec";
    ASSERT_TRUE(form.saveToFile(saved));
    EXPECT_TRUE(form.savedText().contains("ct.rec")) << form.savedText().toStdString();
    ViewerWindow reader(api, startup(false));
    reader.start();
    ASSERT_TRUE(reader.loadFromFile(saved));
    EXPECT_EQ(reader.itemNames(), QStringList{"IM0001"});
    EXPECT_EQ(bytesOf(reader.workFolder() + "/IM0001"), bytesOf(data + "/IM0001"));
    EXPECT_TRUE(reader.dicom()->isOpen());
    reader.askSave = [] { return QMessageBox::No; };
    form.close();
}

// A CT clip of two frames made here with 0.5 mm pixels and 40 and 60 HU in
// turn inside a square (100 HU more on the second frame): measured with the
// mouse through the picture's menu and M, the labels read on screen and
// following the frame, undone and redone, deleted one at a time, printed,
// copied, saved to a record file and read back with the same labels.
TEST_F(DicomViewer, MeasurementsWithTheMouseAreKeptWithTheRecord)
{
    DicomContent ct;
    ct.width = ct.height = 128;
    ct.frames = 2;
    ct.intercept = -1024;
    ct.window = "40/400";
    ct.sample = [](int f, int x, int y, int) {
        const bool inside = x >= 30 && x <= 49 && y >= 40 && y <= 59;
        return (inside ? 40 + (x % 2) * 20 + f * 100 : -1000) + 1024;
    };
    ASSERT_TRUE(writeDicom(data + "/IM0001", ct));
    ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", "(0028,0030)=0.5\\0.5", data + "/IM0001"}), 0);
    Startup s = startup(false, data);
    s.settings.trueSize = true;
    s.settings.loop = false;  // the clip waits on its first frame
    ViewerWindow form(api, std::move(s));
    form.start();
    form.resize(900, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.dicom()->isOpen());
    ASSERT_EQ(form.dicom()->frame(), 0);
    PictureView *view = form.pictureView();
    ASSERT_EQ(view->zoom(), 1);
    const QPoint o = view->screen().topLeft();
    auto dragOn = [&](QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::LeftButton, {}, o + from);
        QTest::mouseMove(view, o + to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, o + to);
    };
    QMenu *menu = form.pictureTools()->menu();
    auto choose = [&](const char *name) {
        QAction *action = menu->findChild<QAction *>(name);
        ASSERT_TRUE(action) << name;
        action->trigger();
    };
    auto labels = [](const PictureView &v) {
        QStringList texts;
        for (const ShownMeasure &m : v.shownMeasures())
            texts << m.label;
        return texts;
    };
    const QString sq = QString(QChar(0x00B2));
    const QStringList all = {"30.0 mm", "mean 50.0 HU  SD 10.0 HU\nmin 40.0 HU  max 60.0 HU\narea 100.0 mm" + sq,
                             "90.0" + QString(QChar(0x00B0))};

    choose("MeasureDistance");
    dragOn({10, 20}, {70, 20});
    choose("MeasureRectangle");
    dragOn({30, 40}, {49, 59});
    // An angle: its first ray dragged, the third point clicked.
    choose("MeasureAngle");
    dragOn({80, 112}, {120, 112});
    QTest::mouseMove(view, o + QPoint(120, 90));
    QTest::mouseClick(view, Qt::LeftButton, {}, o + QPoint(120, 72));
    const std::vector<Item> &items = form.items();
    ASSERT_EQ(items[0].measures.size(), 3u);
    EXPECT_EQ(labels(*view), all);
    EXPECT_TRUE(form.saveChanges());
    // Marks are drawn beside them: the tool goes back to the marks after
    // the measuring tools with M.
    auto key = [&](QKeySequence keys) { QTest::keySequence(QApplication::focusWidget(), keys); };
    key(Qt::Key_M);
    EXPECT_EQ(view->measureTool(), MeasureKind::EllipseRegion);
    key(Qt::Key_M);
    key(Qt::Key_M);
    EXPECT_EQ(view->measureTool(), std::nullopt);
    dragOn({4, 70}, {24, 100});
    EXPECT_TRUE(markUsed(items[0].marks, 0));
    EXPECT_EQ(items[0].measures.size(), 3u);
    shoot(form, "dicom-measurements.png");
    // The region's values are those of the frame on screen.
    auto key2 = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    key2(Qt::Key_PageDown);
    ASSERT_EQ(form.dicom()->frame(), 1);
    EXPECT_EQ(labels(*view)[1], "mean 150.0 HU  SD 10.0 HU\nmin 140.0 HU  max 160.0 HU\narea 100.0 mm" + sq);
    key2(Qt::Key_PageUp);
    ASSERT_EQ(form.dicom()->frame(), 0);
    EXPECT_EQ(labels(*view), all);

    // Undo takes the mark, then the angle; redo brings the angle back.
    key(QKeySequence::Undo);
    key(QKeySequence::Undo);
    EXPECT_EQ(labels(*view), all.mid(0, 2));
    key(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(labels(*view), all);
    // One deleted where its line lies; the others stay.
    ASSERT_TRUE(view->deleteMarkAt(o + QPoint(40, 21)));
    EXPECT_EQ(labels(*view), all.mid(1));

    // Printed and copied with the picture.
    const std::optional<PrintContent> page = form.printContent();
    ASSERT_TRUE(page && page->picture);
    ASSERT_EQ(page->picture->measures.size(), 2u);
    EXPECT_EQ(page->picture->measures[0].label, all[1]);
    view->setOverlayShown(false);
    form.pictureTools()->copyToClipboard();
    const QImage copy = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copy.size(), QSize(128, 128));
    // The rectangle's outline runs along the square's left edge.
    EXPECT_NE(copy.pixel(30, 50), view->picture().convertToFormat(QImage::Format_RGB32).pixel(30, 50));

    form.askSave = [] { return QMessageBox::No; };
    const QString saved = files + "/measured.rec";
    ASSERT_TRUE(form.saveToFile(saved));
    ViewerWindow reader(api, startup(false));
    reader.start();
    ASSERT_TRUE(reader.loadFromFile(saved));
    ASSERT_EQ(reader.items().size(), 1u);
    EXPECT_EQ(reader.items()[0].measures, items[0].measures);
    EXPECT_EQ(labels(*reader.pictureView()), all.mid(1));
    reader.askSave = [] { return QMessageBox::No; };
    form.close();
}

TEST_F(DicomViewer, AnUltrasoundClipPlaysAtItsFrameTime)
{
    DicomContent s;
    s.width = 160;
    s.height = 120;
    s.bits = 8;
    s.frames = 12;
    s.frameTime = 40;
    s.modality = "US";
    s.photometric = "MONOCHROME2";
    s.sample = [](int f, int x, int y, int) {
        const int r = int(std::hypot(x - 80 - f * 3, y - 60));
        return r < 20 ? 230 : (x * 3 + y + f * 10) % 120;
    };
    ASSERT_TRUE(writeDicom(files + "/clip.dcm", s));
    // Sent compressed, as a device does.
    ASSERT_EQ(runTool("dcmcrle", {files + "/clip.dcm", data + "/US0001.dcm"}), 0);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "frame by frame");
        Startup st = startup(false, data);
        st.settings.loop = loop;
        ViewerWindow form(api, std::move(st));
        form.start();
        form.resize(900, 700);
        form.show();
        ASSERT_EQ(form.itemNames(), QStringList{"US0001.dcm"});
        FrameStepper &frames = *form.frames();
        ASSERT_TRUE(frames.active());
        EXPECT_EQ(frames.length(), 12);
        EXPECT_EQ(frames.interval(), 40);
        EXPECT_TRUE(form.statusText().contains("[160x120x12]")) << form.statusText().toStdString();
        // A clip alone plays by itself with the loop button down, as a video.
        EXPECT_EQ(frames.playing(), loop);
        if (loop) {
            EXPECT_TRUE(test::waitUntil([&] { return frames.place() == 11; }));
            EXPECT_TRUE(test::waitUntil([&] { return frames.place() < 11; }));
            shoot(form, "dicom-ultrasound-clip.png");
        } else {
            form.findChild<QSlider *>("FrameSlider")->setValue(7);
            EXPECT_EQ(form.counterText(), "1/1   8/12");
            EXPECT_EQ(form.findChild<QLabel *>("LabelFrame")->text(), "8/12");
            const DicomPicture &p = *form.dicom()->picture();
            EXPECT_EQ(qGray(form.pictureView()->picture().pixel(101, 60)),
                      windowed(double(p.value(7, 101, 60)), form.dicom()->window(), false));
            // The window applies to the frame on screen.
            form.dicom()->setWindow({60, 40});
            EXPECT_EQ(qGray(form.pictureView()->picture().pixel(10, 10)),
                      windowed(double(p.value(7, 10, 10)), {60, 40}, false));
            // The settings window leaves the clip at its frame.
            form.toggleSettings();
            form.toggleSettings();
            EXPECT_EQ(form.dicom()->frame(), 7);
            EXPECT_EQ(frames.place(), 7);
        }
        form.askSave = [] { return QMessageBox::No; };
        form.close();
    }
}

// A record with one series in three files (one of them three frames) among
// two pictures of other series and a photo. Every frame of the series is one grey, its
// value 1000 + 100 times its place in the series' order of instance numbers.
class DicomSeries : public DicomViewer {
protected:
    void SetUp() override
    {
        DicomViewer::SetUp();
        const auto file = [&](const QString &name, const std::string &series, int instance, int frames,
                              int firstPlace, double frameTime = 0) {
            DicomContent s;
            s.series = series;
            s.instance = instance;
            s.frames = frames;
            s.frameTime = frameTime;
            s.window = "1200/1000";
            s.sample = [firstPlace](int f, int, int, int) { return 1000 + 100 * (firstPlace + f); };
            ASSERT_TRUE(writeDicom(data + "/" + name, s));
        };
        file("A.dcm", "1.2.3.1", 1, 1, 9);
        file("B.dcm", kSeries, 3, 1, 4);
        file("C.dcm", kSeries, 1, 3, 0, 40);
        file("D.dcm", kSeries, 2, 1, 3);
        file("E.dcm", "1.2.3.2", 1, 1, 8);
        QImage photo(16, 8, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        ASSERT_TRUE(photo.save(data + "/F.png"));
    }

    // The place in the series that the picture on screen shows: from the
    // file's value, and from the grey the view shows for it.
    static int shownPlace(ViewerWindow &form)
    {
        const DicomPicture &p = *form.dicom()->picture();
        const int64_t value = p.value(form.dicom()->frame(), 3, 3);
        EXPECT_EQ(qGray(form.pictureView()->picture().pixel(3, 3)),
                  windowed(double(value), form.dicom()->window(), false));
        return int(value - 1000) / 100;
    }

    static void wheel(ViewerWindow &form, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPointF at(50, 50);
        QWheelEvent turn(at, form.pictureView()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, keys,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.pictureView(), &turn);
    }

    static constexpr const char *kSeries = "1.2.826.0.1.3680043.2.1143.59";
};

TEST_F(DicomSeries, WheelKeysAndSliderStepTheSeriesAsOneStack)
{
    Startup st = startup(false, data);
    st.settings.loop = false;
    ViewerWindow form(api, std::move(st));
    form.start();
    form.resize(900, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QStringList names = form.itemNames();
    ASSERT_EQ(names, (QStringList{"F.png", "A.dcm", "B.dcm", "C.dcm", "D.dcm", "E.dcm"}));
    const auto shown = [&] { return names.value(form.currentIndex()); };
    FrameStepper &frames = *form.frames();
    auto *slider = form.findChild<QSlider *>("FrameSlider");
    auto *number = form.findChild<QLabel *>("LabelFrame");

    // The photo listed first has no stack.
    EXPECT_FALSE(frames.active());
    EXPECT_FALSE(slider->isVisible());

    form.selectItem(int(names.indexOf("D.dcm")));
    ASSERT_TRUE(frames.active());
    EXPECT_EQ(frames.length(), 5);
    EXPECT_EQ(frames.place(), 3);
    EXPECT_EQ(shownPlace(form), 3);
    EXPECT_TRUE(slider->isVisible());
    EXPECT_EQ(number->text(), "4/5");
    EXPECT_EQ(form.counterText(), "5/6   4/5");
    EXPECT_EQ(frames.interval(), FrameStepper::kDefaultInterval);  // D gives no rate

    // Back across an item into the last frame of the clip before it.
    QTest::keyClick(form.pictureView(), Qt::Key_PageUp);
    EXPECT_EQ(shown(), "C.dcm");
    EXPECT_EQ(frames.place(), 2);
    EXPECT_EQ(shownPlace(form), 2);
    // Towards the user: the next frame; away: the one before.
    wheel(form, -120);
    EXPECT_EQ(shown(), "D.dcm");
    EXPECT_EQ(shownPlace(form), 3);
    wheel(form, 120);
    wheel(form, 120);
    EXPECT_EQ(shown(), "C.dcm");
    EXPECT_EQ(shownPlace(form), 1);
    const double zoom = form.pictureView()->zoom();
    wheel(form, 120, Qt::ControlModifier);
    EXPECT_NE(form.pictureView()->zoom(), zoom);
    EXPECT_EQ(shownPlace(form), 1);
    // The wheel stops at the first frame; PageUp goes on to the item
    // before the series.
    wheel(form, 120);
    wheel(form, 120);
    EXPECT_EQ(shownPlace(form), 0);
    QTest::keyClick(form.pictureView(), Qt::Key_PageUp);
    EXPECT_EQ(shown(), "A.dcm");
    EXPECT_FALSE(slider->isVisible());

    // The slider goes to any frame; the overlay's picture number follows.
    form.selectItem(int(names.indexOf("C.dcm")));
    slider->setValue(4);
    EXPECT_EQ(shown(), "B.dcm");
    EXPECT_EQ(shownPlace(form), 4);
    EXPECT_EQ(number->text(), "5/5");
    const QStringList corner = form.pictureView()->overlay().corners[Overlay::BottomLeft];
    EXPECT_TRUE(corner.contains("5/5")) << corner.join("|").toStdString();
    QTest::qWait(50);  // the counter's new width laid out
    shoot(form, "dicom-series-stack.png");
    // Past the last frame, PageDown goes to the next item that is no part
    // of the series, although C and D follow B in the list.
    QTest::keyClick(form.pictureView(), Qt::Key_PageDown);
    EXPECT_EQ(shown(), "E.dcm");
    // Alt+Left and Alt+Right still go item by item.
    QTest::keyClick(form.pictureView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown(), "D.dcm");
    QTest::keyClick(form.pictureView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown(), "C.dcm");
    EXPECT_EQ(frames.place(), 0);
    // A photo after the series: no slider, and the loop button rests.
    auto *repeat = form.findChild<QToolButton *>("SpeedButtonRepeat");
    EXPECT_TRUE(repeat->isEnabled());
    form.selectItem(int(names.indexOf("F.png")));
    EXPECT_FALSE(slider->isVisible());
    EXPECT_FALSE(repeat->isEnabled());
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// A window the doctor chose stays while the series is stepped through;
// an item outside the series, or one the user selects, opens in its own.
TEST_F(DicomSeries, AChosenWindowStaysThroughTheSeries)
{
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.resize(900, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QStringList names = form.itemNames();
    const auto shown = [&] { return names.value(form.currentIndex()); };
    const auto window = [&] {
        const DicomWindow w = form.dicom()->window();
        return std::pair{w.centre, w.width};
    };
    const std::pair file{1200.0, 1000.0}, chosen{1500.0, 400.0};

    form.selectItem(int(names.indexOf("C.dcm")));
    EXPECT_EQ(window(), file);
    form.dicom()->setWindow({chosen.first, chosen.second});
    // The clip's frames, then the other items of the series.
    for (const char *next : {"C.dcm", "C.dcm", "D.dcm"}) {
        wheel(form, -120);
        EXPECT_EQ(shown(), next);
        EXPECT_EQ(window(), chosen) << next;
    }
    QTest::keyClick(form.pictureView(), Qt::Key_PageDown);
    EXPECT_EQ(shown(), "B.dcm");
    EXPECT_EQ(window(), chosen);
    EXPECT_EQ(shownPlace(form), 4);
    // Past the series: the next item's own window.
    QTest::keyClick(form.pictureView(), Qt::Key_PageDown);
    EXPECT_EQ(shown(), "E.dcm");
    EXPECT_EQ(window(), file);
    // Selected by the user, and after the file's window was taken back.
    form.selectItem(int(names.indexOf("D.dcm")));
    EXPECT_EQ(window(), file);
    form.dicom()->setWindow({chosen.first, chosen.second});
    form.selectItem(int(names.indexOf("B.dcm")));
    EXPECT_EQ(window(), file);
    form.dicom()->setWindow({chosen.first, chosen.second});
    form.dicom()->resetWindow();
    wheel(form, 120);
    EXPECT_EQ(shown(), "D.dcm");
    EXPECT_EQ(window(), file);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

TEST_F(DicomSeries, CineStopsAtTheLastFrameOrLoopsWithTheLoopButton)
{
    Startup st = startup(false, data);
    st.settings.loop = false;
    ViewerWindow form(api, std::move(st));
    form.start();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QStringList names = form.itemNames();
    form.selectItem(int(names.indexOf("C.dcm")));
    FrameStepper &frames = *form.frames();
    ASSERT_TRUE(frames.active());
    // A series waits to be played; C's frame time gives the rate.
    EXPECT_FALSE(frames.playing());
    EXPECT_EQ(frames.interval(), 40);

    // Loop button up: F5 plays through the items to the last frame and stops.
    std::vector<int> seen;
    QTest::keyClick(form.pictureView(), Qt::Key_F5);
    EXPECT_TRUE(frames.playing());
    EXPECT_TRUE(test::waitUntil([&] {
        if (seen.empty() || seen.back() != frames.place())
            seen.push_back(frames.place());
        return !frames.playing();
    }));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(names.value(form.currentIndex()), "B.dcm");
    EXPECT_EQ(shownPlace(form), 4);
    // Played again from its end, it starts at the first frame.
    QTest::keyClick(form.pictureView(), Qt::Key_F5);
    EXPECT_EQ(frames.place(), 0);
    QTest::keyClick(form.pictureView(), Qt::Key_F5);
    EXPECT_FALSE(frames.playing());

    // Loop button down: cine plays and starts again after the last frame;
    // up again, it stops on the frame on screen.
    auto *repeat = form.findChild<QToolButton *>("SpeedButtonRepeat");
    ASSERT_TRUE(repeat->isEnabled());
    repeat->click();
    EXPECT_TRUE(frames.playing());
    EXPECT_TRUE(test::waitUntil([&] { return frames.place() == 4; }));
    EXPECT_TRUE(test::waitUntil([&] { return frames.place() < 4; }));
    EXPECT_TRUE(frames.playing());
    repeat->click();
    EXPECT_FALSE(frames.playing());
    const int stopped = frames.place();
    QTest::qWait(150);
    EXPECT_EQ(frames.place(), stopped);
    EXPECT_EQ(shownPlace(form), stopped);
    // The wheel stops cine as it steps.
    repeat->click();
    wheel(form, -120);
    EXPECT_FALSE(frames.playing());
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The 16-bit little-endian words of a picture of one value throughout.
QByteArray wordsOf(int value, int count)
{
    const char word[2] = {char(value & 0xff), char(value >> 8)};
    return QByteArray(word, 2).repeated(count);
}

TEST_F(DicomSeries, SteppedItemsComeBackWithoutReadingTheirFilesAgain)
{
    Startup st = startup(false, data);
    st.settings.loop = false;
    ViewerWindow form(api, std::move(st));
    form.start();
    form.show();
    const QStringList names = form.itemNames();
    FrameStepper &frames = *form.frames();
    form.selectItem(int(names.indexOf("C.dcm")));
    ASSERT_EQ(frames.length(), 5);
    frames.go(3);
    ASSERT_EQ(names.value(form.currentIndex()), "D.dcm");
    ASSERT_EQ(shownPlace(form), 3);

    // D's pixels changed in place, its size and time as they were: stepped
    // to again, D shows what was read of it first.
    const QString d = form.workFolder() + "/D.dcm";
    const QDateTime written = test::writtenOf(d);
    ASSERT_TRUE(test::rewriteInPlace(d, wordsOf(1300, 128), wordsOf(1700, 128), written));
    frames.go(4);
    frames.go(3);
    EXPECT_EQ(shownPlace(form), 3);
    frames.togglePlay();
    ASSERT_TRUE(test::waitUntil([&] { return !frames.playing(); }));
    frames.go(3);
    EXPECT_EQ(shownPlace(form), 3);

    // An item of another series lets go of the series' pictures.
    form.selectItem(int(names.indexOf("A.dcm")));
    form.selectItem(int(names.indexOf("D.dcm")));
    EXPECT_EQ(shownPlace(form), 7);
    // A file changed at a new time is read again.
    ASSERT_TRUE(test::rewriteInPlace(d, wordsOf(1700, 128), wordsOf(1300, 128), written.addSecs(5)));
    frames.go(4);
    frames.go(3);
    EXPECT_EQ(shownPlace(form), 3);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The error channel's list, opened for a test: the lines the window logs.
class ErrorList {
public:
    ErrorList()
    {
        function<void(TavroBool)>("C16_ErrOpen2")(1);
        function<void(int32_t, int32_t)>("C16_ErrModeList")(255, 0);
    }
    ~ErrorList() { function<void()>("C16_ErrClose")(); }

    // The names of the items logged as selected since the last call, joined
    // by blanks.
    std::string selections()
    {
        std::vector<char> text(1 << 20);
        function<int32_t(char *, int32_t)>("C16_ErrCopyListString")(text.data(), int32_t(text.size() - 1));
        function<void()>("C16_ErrResetListString")();
        QStringList names;
        static const QRegularExpression selected(R"(Select record\[\d+\]: (\S+))");
        for (auto match = selected.globalMatch(QString::fromLatin1(text.data())); match.hasNext();)
            names << match.next().captured(1);
        return names.join(' ').toStdString();
    }

private:
    // From the library the window logs through, loaded for the whole process.
    template <class F>
    static F *function(const char *name)
    {
        auto *found = reinterpret_cast<F *>(dlsym(RTLD_DEFAULT, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(DicomSeries, CineAndStepsAreLoggedWhereTheyRest)
{
    ErrorList log;
    Startup st = startup(false, data);
    st.settings.loop = false;
    ViewerWindow form(api, std::move(st));
    form.start();
    form.show();
    const QStringList names = form.itemNames();
    FrameStepper &frames = *form.frames();
    form.selectItem(int(names.indexOf("C.dcm")));
    EXPECT_TRUE(log.selections().ends_with("C.dcm"));
    const auto rested = [&] { return test::waitUntil([&] { return !frames.restPending(); }); };

    // Cine in a loop, round the series twice: no line until it stops, then
    // the item it stopped on.
    auto *repeat = form.findChild<QToolButton *>("SpeedButtonRepeat");
    repeat->click();
    ASSERT_TRUE(frames.playing());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(test::waitUntil([&] { return frames.place() == 4; }));
        ASSERT_TRUE(test::waitUntil([&] { return frames.place() < 4; }));
    }
    ASSERT_TRUE(test::waitUntil([&] { return frames.place() == 3; }));
    EXPECT_EQ(log.selections(), "");
    repeat->click();
    ASSERT_FALSE(frames.playing());
    ASSERT_TRUE(rested());
    EXPECT_EQ(log.selections(), "D.dcm");

    // Steps in a row: the item they rest on.
    wheel(form, -120);
    ASSERT_EQ(names.value(form.currentIndex()), "B.dcm");
    for (int step = 0; step < 4; ++step)
        wheel(form, 120);
    ASSERT_EQ(frames.place(), 0);
    ASSERT_TRUE(rested());
    EXPECT_EQ(log.selections(), "C.dcm");
    // Stepping back to where it rested is no new selection.
    wheel(form, -120);
    wheel(form, 120);
    ASSERT_TRUE(rested());
    EXPECT_EQ(log.selections(), "");
    // An item selected before the stepping rests comes after the item the
    // stepping reached.
    for (int step = 0; step < 3; ++step)
        wheel(form, -120);
    ASSERT_EQ(names.value(form.currentIndex()), "D.dcm");
    QTest::keyClick(form.pictureView(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_FALSE(frames.restPending());
    EXPECT_EQ(log.selections(), "D.dcm E.dcm");
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The wrong-patient guard on every item a step shows, also on a picture
// kept from an earlier step.
TEST_F(DicomViewer, EveryItemSteppedToIsCheckedForItsPatient)
{
    auto kartex = std::make_unique<test::Kartex>(
        QStringList{"--workplace", "Reception", "--user", "doctor", "--database", db});
    ASSERT_FALSE(kartex->expect("ready ").isEmpty());
    ASSERT_EQ(kartex->expect("patient "), "patient 1 Novakova");
    for (int instance = 1; instance <= 3; ++instance) {
        DicomContent s;
        s.series = "1.2.826.0.1.3680043.2.1143.61";
        s.instance = instance;
        s.patientName = instance == 2 ? "Svoboda^Petr" : "NOVAKOVA^JANA";
        s.patientId = instance == 2 ? "6003030003" : "855215/0002";
        ASSERT_TRUE(writeDicom(files + "/IM000" + QString::number(instance), s));
    }
    ASSERT_NO_FATAL_FAILURE(saveRecord(*kartex, {"IM0001", "IM0002", "IM0003"}));

    ViewerWindow form(api, startup(true));
    form.start();
    form.show();
    ASSERT_EQ(form.itemNames(), (QStringList{"IM0001", "IM0002", "IM0003"}));
    form.selectItem(0);
    FrameStepper &frames = *form.frames();
    ASSERT_EQ(frames.length(), 3);
    PictureView *view = form.pictureView();
    for (const auto &[place, other] : {std::pair{1, true}, {2, false}, {1, true}, {0, false}, {1, true}}) {
        SCOPED_TRACE(place);
        frames.go(place);
        ASSERT_EQ(form.currentIndex(), place);
        EXPECT_EQ(view->patientBand().contains("Svoboda Petr"), other) << view->patientBand().toStdString();
    }
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

TEST_F(DicomViewer, TheTagWindowShowsTheMainTagsAndAll)
{
    DicomContent s = ctContent();
    s.width = s.height = 64;
    ASSERT_TRUE(writeDicom(data + "/tags", s));
    ASSERT_EQ(runTool("dcmodify", {"-nb", "-i", "(0008,0070)=Sono Works", "-i", "(0008,1090)=Model 5", "-i",
                                   "(0008,103E)=Axial", "-i", "(0020,0011)=3", data + "/tags"}),
              0);
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.dicom()->isOpen());
    QTest::keyClick(form.pictureView(), Qt::Key_F9);
    QDialog *tags = form.dicom()->tagWindow();
    ASSERT_TRUE(tags && tags->isVisible());
    auto *main = tags->findChild<QWidget *>("MainTags");
    auto *layout = static_cast<QFormLayout *>(main->layout());
    QStringList shown;
    for (int row = 0; row < layout->rowCount(); ++row)
        shown << static_cast<QLabel *>(layout->itemAt(row, QFormLayout::FieldRole)->widget())->text();
    EXPECT_EQ(shown, (QStringList{"Novak Jan", "7501011234", "19750101", "M", "20261214", "Test study", "CT",
                                  "3, Axial", "Test practice", "Sono Works, Model 5"}));
    auto *all = tags->findChild<QTreeWidget *>("AllTags");
    EXPECT_GT(all->topLevelItemCount(), 25);
    EXPECT_EQ(all->editTriggers(), QAbstractItemView::NoEditTriggers);
    shoot(*tags, "dicom-tags.png");
    form.dicom()->toggleTags();
    EXPECT_FALSE(tags->isVisible());
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

TEST_F(DicomViewer, BadFilesAreToldAndKept)
{
    ASSERT_TRUE(writeDicom(files + "/good", ctContent()));
    const std::vector<uint8_t> good = bytesOf(files + "/good");
    QFile cut(data + "/CUT0001");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(reinterpret_cast<const char *>(good.data()), qint64(good.size() / 2));
    cut.close();
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.show();
    ASSERT_EQ(form.itemNames(), QStringList{"CUT0001"});
    EXPECT_FALSE(form.dicom()->isOpen());
    EXPECT_TRUE(form.lastMessage().contains("CUT0001")) << form.lastMessage().toStdString();
    EXPECT_TRUE(form.lastMessage().contains("damaged")) << form.lastMessage().toStdString();
    EXPECT_TRUE(form.pictureView()->picture().isNull());
    EXPECT_FALSE(form.dicom()->windowActions()[0]->isVisible());
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// Whether the band's red lies along the top of `image` in `area` and not
// below it: at its ends, in the margins the text leaves, over its height,
// and in the middle along its first rows.
::testing::AssertionResult bandOnTop(const QImage &image, const QRect &area)
{
    const auto red = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 150 && c.green() < 60 && c.blue() < 60;
    };
    const QRect band = patientBandRect(area);
    for (const int x : {area.left() + 3, area.right() - 3})
        for (const int y : {band.top() + 2, band.bottom() - 2})
            if (!red(x, y))
                return ::testing::AssertionFailure() << "no band at " << x << "," << y;
    if (!red(area.center().x(), band.top() + 2))
        return ::testing::AssertionFailure() << "no band in the middle";
    for (const int x : {area.left() + 3, area.center().x(), area.right() - 3})
        if (red(x, band.bottom() + 4))
            return ::testing::AssertionFailure() << "red below the band at x " << x;
    return ::testing::AssertionSuccess();
}

TEST_F(DicomViewer, PicturesOfAnotherPatientAreMarkedWarnedAndAskedForOnce)
{
    auto kartex = std::make_unique<test::Kartex>(
        QStringList{"--workplace", "Reception", "--user", "doctor", "--database", db});
    ASSERT_FALSE(kartex->expect("ready ").isEmpty());
    ASSERT_EQ(kartex->expect("patient "), "patient 1 Novakova");
    DicomContent same = ctContent();
    same.width = same.height = 256;
    same.sample = [](int, int x, int y, int) { return int(std::hypot(x - 128, y - 128)) < 90 ? 1024 + 40 + x % 50 : 24; };
    same.patientName = "NOVAKOVA^JANA";
    same.patientId = "855215/0002";
    DicomContent other = same;
    other.patientName = "Svoboda^Petr";
    other.patientId = "6003030003";
    ASSERT_TRUE(writeDicom(files + "/IM0001", same));
    ASSERT_TRUE(writeDicom(files + "/IM0002", other));
    ASSERT_NO_FATAL_FAILURE(saveRecord(*kartex, {"IM0001", "IM0002"}));

    ViewerWindow form(api, startup(true));
    form.start();
    form.resize(900, 700);
    form.show();
    ASSERT_EQ(form.itemNames(), (QStringList{"IM0001", "IM0002"}));
    auto *list = form.findChild<QListWidget *>("ItemList");
    EXPECT_FALSE(list->item(0)->data(Qt::UserRole).toBool());
    EXPECT_TRUE(list->item(1)->data(Qt::UserRole).toBool());
    // Warned of when added, naming both patients.
    const QString warning = form.lastMessage();
    EXPECT_TRUE(warning.contains("IM0002") && warning.contains("Svoboda Petr") && warning.contains("6003030003") &&
                warning.contains("Novakova Jana") && warning.contains("855215/0002"))
        << warning.toStdString();
    if (QMessageBox *box = lastBox(form)) {
        QTest::qWait(50);
        shoot(*box, "dicom-wrong-patient.png");
    }
    shoot(form, "dicom-wrong-patient-list.png");
    PictureView *view = form.pictureView();
    EXPECT_TRUE(view->patientBand().isEmpty());
    EXPECT_FALSE(bandOnTop(view->grab().toImage(), view->area()));
    form.selectItem(1);
    EXPECT_EQ(form.lastMessage(), warning);   // not again when shown

    // The picture's own patient on the picture, at every zoom, in the copy
    // and on the printed page; not on the record's own picture.
    const QString band = view->patientBand();
    EXPECT_TRUE(band.contains("Svoboda Petr") && band.contains("6003030003")) << band.toStdString();
    EXPECT_TRUE(bandOnTop(view->grab().toImage(), view->area()));
    shoot(form, "dicom-wrong-patient-band.png");
    view->setZoom(8, view->area().center());
    view->scrollBy({300, 300});
    EXPECT_TRUE(bandOnTop(view->grab().toImage(), view->area()));
    shoot(form, "dicom-wrong-patient-band-zoomed.png");
    view->resetZoom();
    form.pictureTools()->copyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), view->picture().size());
    EXPECT_TRUE(bandOnTop(copied, copied.rect()));
    const std::optional<PrintContent> page = form.printContent();
    ASSERT_TRUE(page && page->picture);
    EXPECT_EQ(page->picture->patientBand, band);
    const QString pdf = files + "/band.pdf";
    ASSERT_EQ(printToPdf(pdf, *page, "band", {}).outcome, PrintOutcome::Printed);
    const QString png = IMAGORA_SCREENSHOTS "/dicom-wrong-patient-print";
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "127", "-png", "-singlefile", pdf, png}), 0);
    const QImage printed(png + ".png");
    // The picture's place in the area (x 1..19, y 3.6..17.1 cm) at 50 pixels
    // per centimetre.
    const QRect place = picturePlace(view->picture().size(), QRect(QPoint(50, 180), QPoint(949, 854)),
                                     page->picture->trueSize, page->picture->screenDpi, {127, 127});
    EXPECT_TRUE(bandOnTop(printed, place.adjusted(2, 0, -2, 0)));
    form.selectItem(0);
    EXPECT_TRUE(view->patientBand().isEmpty());
    EXPECT_FALSE(bandOnTop(view->grab().toImage(), view->area()));
    form.selectItem(1);

    int asked = 0;
    form.askOtherPatient = [&](const QString &question) {
        ++asked;
        EXPECT_TRUE(question.contains("IM0002") && !question.contains("IM0001")) << question.toStdString();
        return asked > 1;
    };
    EXPECT_FALSE(form.saveToDatabase());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.saveToDatabase());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(kartex->expect("refresh "), "refresh 1 1");
    EXPECT_TRUE(form.saveToDatabase());
    EXPECT_EQ(asked, 2);

    // The record loaded again is a new record: warned of and asked for anew.
    const QString saved = files + "/again.rec";
    ASSERT_TRUE(form.saveToFile(saved));
    const qsizetype boxes = form.findChildren<QMessageBox *>().size();
    ASSERT_TRUE(form.loadFromFile(saved));
    EXPECT_EQ(form.findChildren<QMessageBox *>().size(), boxes + 1);
    EXPECT_EQ(form.lastMessage(), warning);
    EXPECT_TRUE(form.saveToFile(saved));
    EXPECT_EQ(asked, 3);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// Whether `image` has white letters in `box`.
bool lettersIn(const QImage &image, const QRect &box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixelColor(x, y).lightness() > 240)
                return true;
    return false;
}

// The overlay is on for a DICOM picture: the patient, the study, the
// numbers and the window with the zoom in its corners, on the screen, in
// the copy and on the page; F10 takes it off and brings it back.
TEST_F(DicomViewer, OverlaysAreOnForDicomAndF10TogglesThem)
{
    ASSERT_TRUE(writeDicom(data + "/IM0001", ctContent()));
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.resize(900, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    PictureView *view = form.pictureView();
    ASSERT_TRUE(form.dicom()->isOpen());
    Overlay shown = view->overlay();
    EXPECT_TRUE(shown.corners[Overlay::TopLeft].contains("Novak Jan"));
    EXPECT_TRUE(shown.corners[Overlay::TopRight].contains("CT"));
    EXPECT_EQ(shown.corners[Overlay::BottomRight].value(0), "C 40  W 400");
    const QRect area = view->area();
    const QRect topLeft(area.topLeft(), QSize(120, 50));
    EXPECT_TRUE(lettersIn(view->grab().toImage(), topLeft));
    shoot(form, "dicom-overlay.png");
    // The window follows a drag.
    form.dicom()->setWindow({-600, 1500});
    EXPECT_EQ(view->overlay().corners[Overlay::BottomRight].value(0), "C -600  W 1500");
    form.pictureTools()->copyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(copied, view->picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(lettersIn(copied, QRect(0, 0, 160, 60)));
    std::optional<PrintContent> page = form.printContent();
    ASSERT_TRUE(page && page->picture);
    EXPECT_FALSE(page->picture->overlay.empty());

    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_FALSE(view->overlayShown());
    EXPECT_TRUE(view->overlay().empty());
    EXPECT_FALSE(lettersIn(view->grab().toImage(), topLeft));
    form.pictureTools()->copyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              view->picture().convertToFormat(QImage::Format_RGB32));
    page = form.printContent();
    ASSERT_TRUE(page && page->picture);
    EXPECT_TRUE(page->picture->overlay.empty());
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_TRUE(view->overlayShown());
    EXPECT_FALSE(view->overlay().empty());
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The user's windows from the settings follow the built-in ones in the
// picture's menu and set the window.
TEST_F(DicomViewer, TheUsersWindowsAreInTheMenu)
{
    ASSERT_TRUE(writeDicom(data + "/IM0001", ctContent()));
    Startup s = startup(false, data);
    s.settings.windowPresets = {{"Mediastinum", 50, 350}, {"Mozek", 40, 80}};
    ViewerWindow form(api, std::move(s));
    form.start();
    form.show();
    ASSERT_TRUE(form.dicom()->isOpen());
    QAction *brain = nullptr;
    for (QAction *action : form.dicom()->windowActions())
        if (action->text() == "Mozek (40 / 80)")
            brain = action;
    ASSERT_TRUE(brain);
    EXPECT_TRUE(brain->isVisible());
    const QList<QAction *> menu = form.dicom()->menu()->actions();
    EXPECT_GT(menu.indexOf(brain), menu.indexOf(form.dicom()->windowActions()[3]));  // after CT bone
    brain->trigger();
    EXPECT_EQ(form.dicom()->window().centre, 40);
    EXPECT_EQ(form.dicom()->window().width, 80);

    // Edited in the settings window: one removed, one added; OK puts them
    // in the menu, a row without a name is left out.
    form.toggleSettings();
    WindowPresetsBox *box = form.settingsDialog()->windowPresetsBox();
    QTableWidget *table = box->table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "Mediastinum");
    table->setCurrentCell(0, 0);
    box->removeButton()->click();
    box->addButton()->click();
    table->item(1, 0)->setText("Liver");
    table->item(1, 1)->setText("60");
    table->item(1, 2)->setText("160");
    box->addButton()->click();
    ASSERT_EQ(table->rowCount(), 3);
    form.settingsDialog()->okButton()->click();
    ASSERT_FALSE(form.settingsDialog()->isVisible());
    QStringList names;
    for (QAction *action : form.dicom()->windowActions())
        names << action->text();
    EXPECT_EQ(names.size(), 6) << names.join(" | ").toStdString();  // the file's, three for CT, two of the user's
    EXPECT_TRUE(names.contains("Liver (60 / 160)")) << names.join(" | ").toStdString();
    EXPECT_FALSE(names.contains("Mediastinum (50 / 350)"));
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// A diagnostic grey stays grey under the foil, on the screen and on paper;
// a photo beside it is tinted. Shift+F8 takes the foil off and lays it on.
TEST_F(DicomViewer, TheFoilNeverTintsADiagnosticGrey)
{
    DicomContent ct = ctContent();
    ct.width = ct.height = 128;
    ASSERT_TRUE(writeDicom(data + "/IM0001", ct));
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(128, 128, 128));
    ASSERT_TRUE(photo.save(data + "/photo.png"));
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.resize(900, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const int dicom = int(form.itemNames().indexOf("IM0001")), png = int(form.itemNames().indexOf("photo.png"));
    ASSERT_TRUE(dicom >= 0 && png >= 0);
    PictureView *view = form.pictureView();
    view->setFoil({true, 128, QColor(255, 0, 0)});
    form.printDialog()->blendBox()->setChecked(true);
    const auto centre = [&] { return view->grab().toImage().pixelColor(view->screen().center()); };
    const auto grey = [](QColor c) { return c.red() == c.green() && c.green() == c.blue(); };

    form.selectItem(dicom);
    EXPECT_TRUE(grey(centre()));
    std::optional<PrintContent> page = form.printContent();
    ASSERT_TRUE(page && page->picture);
    EXPECT_FALSE(page->picture->foil);
    shoot(form, "dicom-grey-under-foil.png");

    form.selectItem(png);
    EXPECT_FALSE(grey(centre()));
    EXPECT_GT(centre().red(), centre().green());
    page = form.printContent();
    ASSERT_TRUE(page && page->picture && page->picture->foil);
    QTest::keyClick(&form, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_FALSE(view->foil().on);
    EXPECT_TRUE(grey(centre()));
    QTest::keyClick(&form, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_TRUE(view->foil().on);
    EXPECT_FALSE(grey(centre()));
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The DICOM receiver as the acquisition program: a device (storescu) sends
// pictures over the network into the watched folder.
TEST_F(DicomViewer, StorescpReceivesIntoTheAcquisitionFolder)
{
    const QString port = QString::number(freePort());
    ASSERT_NE(port, "0");
    DicomContent s = ctContent();
    s.width = s.height = 128;
    ASSERT_TRUE(writeDicom(files + "/send1.dcm", s));
    s.modality = "US";
    ASSERT_TRUE(writeDicom(files + "/send2.dcm", s));

    Startup st = startup(false, data);
    st.settings.exePath = "/usr/bin/storescp";
    st.settings.exeParams = "--output-directory \"" + data + "\" --aetitle VIEWER " + port;
    st.settings.waitUntilStop = false;
    ViewerWindow form(api, std::move(st));
    form.start();
    form.show();
    EXPECT_TRUE(form.itemNames().isEmpty());
    // The receiver we started, found by the folder it writes to.
    const auto receiver = [&] {
        QDirIterator it("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString dir = it.next();
            QFile cmdline(dir + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(data.toLocal8Bit() + '\0' + "--aetitle"))
                return QFileInfo(dir).fileName().toInt();
        }
        return 0;
    };
    EXPECT_TRUE(test::waitUntil([&] { return receiver() != 0; }, 5000));
    int sent = -1;
    test::waitUntil(
        [&] {
            sent = runTool("storescu", {"-aec", "VIEWER", "127.0.0.1", port, files + "/send1.dcm", files + "/send2.dcm"});
            return sent == 0;
        },
        10000);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(test::waitUntil([&] { return form.itemNames().size() == 2; }));
    const QStringList names = form.itemNames();
    // Named by the receiver from the SOP class and instance UID.
    EXPECT_EQ(names.filter(QRegularExpression("^SC\\.[0-9.]+$")).size(), 2) << names.join(", ").toStdString();
    form.selectItem(0);
    EXPECT_TRUE(form.dicom()->isOpen());
    EXPECT_TRUE(form.statusText().contains("[128x128]"));
    if (const int pid = receiver())
        ::kill(pid, SIGTERM);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

}  // namespace
}  // namespace imagora
