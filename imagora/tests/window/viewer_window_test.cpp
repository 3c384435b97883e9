// The viewer's window in this process, with both libraries loaded from the
// program's folder as the program loads them, a real record database and
// the stand-in database program as a real process.
#include "kartex.h"
#include "picture/marks.h"
#include "picture/measure_marks.h"
#include "window/picture_tools.h"
#include "picture/view.h"
#include "record/data.h"
#include "record/item_files.h"
#include "record/work_folder.h"
#include "record_blocks.h"
#include "video/player.h"
#include "video_files.h"
#include "window/foil_dialog.h"
#include "window/pacs_dialog.h"
#include "window/settings_dialog.h"
#include "window/status_line.h"
#include "window/viewer_window.h"
#include "window/viewer_case.h"
#include "window_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWheelEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QSpinBox>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

namespace imagora {
namespace {

// Writes the whole vector to path, replacing what was there; the result is true only when the file
// opens and every byte is written, so a short write counts as a failure.
bool writeBytes(const QString &path, const std::vector<uint8_t> &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// A small picture file of `size`, its bytes.
std::vector<uint8_t> picture(const QString &path, QSize size, QColor colour)
{
    // QImage::save picks the file format from the suffix of path; reading the file back gives the
    // exact bytes a loader will see, or an empty vector when the save failed.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return bytesOf(path);
}

// The report editor's content as RTF, written by the library into an in-memory buffer and taken as
// Latin-1 bytes, so tests can look for plain ASCII words in it.
QString reportText(const ViewerWindow &form)
{
    QByteArray text;
    QBuffer stream(&text);
    stream.open(QIODevice::WriteOnly);
    api.GetRtfFromEditor(form.reportEditor(), &stream, 0);
    return QString::fromLatin1(text);
}

class Viewer : public ViewerCase {
protected:

    std::unique_ptr<test::Kartex> startKartex()
    {
        auto kartex = std::make_unique<test::Kartex>(
            QStringList{"--workplace", "Reception", "--user", "doctor", "--database", db});
        EXPECT_TRUE(kartex->expect("ready ").size() > 0);
        EXPECT_EQ(kartex->expect("patient "), "patient 1 Novakova");
        return kartex;
    }

    // Stores `block` as the data of record "scan" at 13.12.2026 `time`.
    void storeRecord(test::Kartex &kartex, const std::vector<uint8_t> &block, int time)
    {
        // The block goes through a file in the case's files folder named after the time, so each
        // stored record has its own file; the program is told the record name, day, time and file,
        // and must answer that the record was saved.
        const QString file = files + "/block" + QString::number(time);
        ASSERT_TRUE(writeBytes(file, block));
        kartex.send("record scan 20261213 " + QString::number(time) + " " + file);
        EXPECT_TRUE(kartex.expect("record scan").endsWith(" saved"));
    }

    // The one record file of the database.
    QString recordFile() const
    {
        // The first .qdb file found in the database folder or any folder below it; empty when
        // there is none, which makes bytesOf give an empty vector.
        QDirIterator it(db, {"*.qdb"}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // Two items with distinct picture bytes, the first with two mark bytes set and a curve, plus a
    // short RTF report; tests compare each of these after a round trip through the database or a
    // record file.
    StoredRecord sampleRecord()
    {
        StoredRecord record;
        record.title = "Old exam";
        StoredItem chest;
        chest.name = "chest.jpg";
        chest.data = picture(files + "/chest.jpg", {64, 48}, Qt::darkGray);
        // Raw mark bytes are set directly, so the reopened window must carry the same bytes, not
        // an equivalent mark.
        chest.marks[0] = '4';
        chest.marks[12] = 5;
        chest.curves = test::curvesWithStroke();
        StoredItem knee;
        knee.name = "koleno\xe9.bmp";  // "kolenoé.bmp" in the suite's code page
        knee.data = picture(files + "/knee.bmp", {40, 30}, Qt::gray);
        record.items = {chest, knee};
        const std::string rtf = "{\\rtf1\\ansi Finding: no fracture.\\par}";
        record.report = std::vector<uint8_t>(rtf.begin(), rtf.end());
        return record;
    }

};

// Stores the sample record through the database program, opens it connected and checks what is
// shown, renames the examination and saves, closes, then reads the database file directly and
// opens the record once more.
TEST_F(Viewer, ConnectedRecordIsShownSavedAndReadBack)
{
    auto kartex = startKartex();
    const StoredRecord record = sampleRecord();
    storeRecord(*kartex, writeRecordData(record, BlockForm::Database).value(), 90000);

    const QString longName = "Kontrolni snimek po operaci LK";  // 30 characters
    {
        ViewerWindow form(api, startup(true));
        form.start();
        form.show();
        // The window tells the program it is ready once started; waiting for that line keeps the
        // checks below from running before the record has arrived.
        EXPECT_EQ(kartex->expect("satellite ready"), "satellite ready");
        EXPECT_EQ(form.itemNames(), (QStringList{"chest.jpg", "kolenoé.bmp"}));
        EXPECT_EQ(form.patientText(), "Novakova Jana");
        EXPECT_EQ(form.birthNumberText(), "855215/0002");
        EXPECT_TRUE(form.windowTitle().endsWith("[ Reception - doctor ]")) << form.windowTitle().toStdString();
        EXPECT_TRUE(form.statusText().contains("chest.jpg   [64x48]")) << form.statusText().toStdString();
        EXPECT_EQ(form.counterText(), "1/2");
        // Each item's bytes are written to the work folder under its shown name.
        EXPECT_EQ(bytesOf(form.workFolder() + "/kolenoé.bmp"), record.items[1].data);
        EXPECT_TRUE(reportText(form).contains("no fracture"));
        EXPECT_EQ(form.examination(), "Old exam");

        // After F3 the program must answer "shown" before the next key is sent.
        QTest::keyClick(&form, Qt::Key_F3);
        EXPECT_EQ(kartex->expect("shown"), "shown");
        // Alt+Right moves to the second item, so the counter goes from 1/2 to 2/2 and the current
        // index saved below is 1.
        QTest::keyClick(&form, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(form.counterText(), "2/2");

        // A 30-character examination name: the stored record keeps all of it, while the window
        // opened again below shows only its first 24 characters.
        form.findChild<QComboBox *>("ComboBox1")->setEditText(longName);
        ASSERT_TRUE(form.saveToDatabase());
        EXPECT_EQ(kartex->expect("refresh "), "refresh 1 1");
        // Right after a successful save nothing counts as changed, so the close must not ask; the
        // counter proves the question never came, and the close leaves the work folder empty.
        int asked = 0;
        form.askSave = [&] { return ++asked, QMessageBox::Cancel; };
        EXPECT_TRUE(form.close());
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(QDir(form.workFolder()).isEmpty());
    }

    // The database file is read after the window is gone; the record name is expected at byte 2048
    // and the record data block from byte 8192 on, read in the database form.
    const std::vector<uint8_t> stored = bytesOf(recordFile());
    ASSERT_GT(stored.size(), 8192u);
    EXPECT_EQ(std::string(stored.begin() + 2048, stored.begin() + 2052), "scan");
    const std::vector<uint8_t> block(stored.begin() + 8192, stored.end());
    const ReadResult read = readRecordData(block, BlockForm::Database);
    ASSERT_EQ(read.status, ReadResult::Ok);
    EXPECT_EQ(QString::fromStdString(read.record.title), longName);
    // The item that was current when saving is stored and comes back as the current one.
    EXPECT_EQ(read.record.current, 1);
    EXPECT_EQ(read.record.items[1].name, "koleno\xe9.bmp");

    // A second window on the same database reads back what the first one saved.
    ViewerWindow again(api, startup(true));
    again.start();
    ASSERT_EQ(again.items().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(again.items()[i].marks, record.items[i].marks);
        EXPECT_EQ(again.items()[i].curves, record.items[i].curves);
        EXPECT_EQ(again.items()[i].loaded, record.items[i].data);
    }
    EXPECT_EQ(again.currentIndex(), 1);
    EXPECT_TRUE(reportText(again).contains("no fracture"));
    EXPECT_EQ(again.examination(), longName.left(24));
}

// The report item carries the time of the first save of this run, not the
// times it was loaded with; a later save of the run keeps that time.
TEST_F(Viewer, TheReportItemTakesTheTimeOfTheRunsFirstSave)
{
    auto kartex = startKartex();
    StoredRecord record = sampleRecord();
    // Both report times are set to old days, so a save that kept the loaded times would be told
    // apart from one that stamps the time of saving.
    record.reportCreated = toDayCount(QDateTime(QDate(2023, 3, 14), QTime(8, 30)));
    record.reportWritten = toDayCount(QDateTime(QDate(2023, 3, 15), QTime(9, 45)));
    storeRecord(*kartex, writeRecordData(record, BlockForm::Database).value(), 95000);
    // Reads the stored report times from the database file on each call; the min keeps a file
    // shorter than 8192 bytes from giving an offset past its end, handing an empty block to the
    // reader instead.
    auto storedReport = [&] {
        const std::vector<uint8_t> stored = bytesOf(recordFile());
        const ReadResult read = readRecordData(std::span(stored).subspan(std::min<size_t>(8192, stored.size())),
                                               BlockForm::Database);
        EXPECT_EQ(read.status, ReadResult::Ok);
        return std::pair(read.record.reportCreated, read.record.reportWritten);
    };

    ViewerWindow form(api, startup(true));
    form.start();
    form.show();
    EXPECT_EQ(kartex->expect("satellite ready"), "satellite ready");
    // before and after bracket the first save in the same day count, so the stored creation time
    // must fall between them.
    const double before = toDayCount(QDateTime::currentDateTime());
    // Nothing is told as saved until the first save of this run.
    EXPECT_TRUE(form.savedText().isEmpty());
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(kartex->expect("refresh "), "refresh 1 1");
    // The save is told in the status line.
    EXPECT_FALSE(form.savedText().isEmpty());
    EXPECT_TRUE(form.findChild<QLabel *>("LabelSaved")->isVisible());
    const double after = toDayCount(QDateTime::currentDateTime());
    const auto first = storedReport();
    EXPECT_GE(first.first, before);
    EXPECT_LE(first.first, after);
    // On the first save the creation and the writing time are the same stamp.
    EXPECT_EQ(first.second, first.first);

    // The wait puts the second save in a later second, so a new stamp would differ from the first
    // one.
    QTest::qWait(1100);  // a later second
    form.setReportRtf("{\\rtf1 Finding: healed.\\par}");
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(kartex->expect("refresh "), "refresh 1 1");
    // The second save changes the report, yet both stored times stay those of the first save.
    EXPECT_EQ(storedReport(), first);
    form.askSave = [] { return QMessageBox::No; };
    EXPECT_TRUE(form.close());
}

TEST_F(Viewer, VersionOneRecordFromTheDatabaseAndFromAFile)
{
    auto kartex = startKartex();
    const std::vector<uint8_t> jpeg = picture(files + "/old.jpg", {32, 24}, Qt::red);
    // test::v1Block builds an old-form block with one item; once loaded, the item's bytes must be
    // the JPEG unchanged and the report must contain "v1".
    storeRecord(*kartex, test::v1Block("old.jpg", jpeg, BlockForm::Database), 100000);
    ViewerWindow form(api, startup(true));
    form.start();
    ASSERT_EQ(form.itemNames(), QStringList{"old.jpg"});
    EXPECT_EQ(form.items()[0].loaded, jpeg);
    EXPECT_TRUE(form.statusText().contains("[32x24]"));
    EXPECT_TRUE(reportText(form).contains("v1"));

    // The same data after a header record, as a record file: no gaps.
    std::vector<uint8_t> file = bytesOf(recordFile());
    // Keeps the first 8192 bytes of the database file, the header part, and appends a file-form
    // block right after it, so the loader must find the data at that offset with nothing in
    // between.
    file.resize(8192);
    const std::vector<uint8_t> block = test::v1Block("older.jpg", jpeg, BlockForm::File);
    file.insert(file.end(), block.begin(), block.end());
    ASSERT_TRUE(writeBytes(files + "/old.rec", file));
    // Loading from the file replaces the open record: only the new item's file is in the work
    // folder, and the old item's file has gone.
    ASSERT_TRUE(form.loadFromFile(files + "/old.rec"));
    EXPECT_EQ(form.itemNames(), QStringList{"older.jpg"});
    EXPECT_EQ(bytesOf(form.workFolder() + "/older.jpg"), jpeg);
    EXPECT_FALSE(QFile::exists(form.workFolder() + "/old.jpg"));
}

TEST_F(Viewer, RecordsThatCannotBeShownWhole)
{
    auto kartex = startKartex();
    StoredRecord reportOnly;
    const std::string rtf = "{\\rtf1 only words}";
    reportOnly.report = std::vector<uint8_t>(rtf.begin(), rtf.end());
    // putInt writes 1000000 at offset 41 of a valid block, and version9 has byte 33 set to 9; both
    // blocks must be refused with the cannot-be-read message.
    std::vector<uint8_t> damaged = writeRecordData(sampleRecord(), BlockForm::Database).value();
    test::putInt(damaged, 41, 1000000);
    std::vector<uint8_t> version9 = writeRecordData(sampleRecord(), BlockForm::Database).value();
    version9[33] = 9;
    StoredRecord escaping = sampleRecord();
    // An item name with parent steps must not produce a file outside the work folder; the other
    // item still loads and the report is shown.
    escaping.items[0].name = "../../escape.jpg";

    const struct {
        const char *what;
        std::vector<uint8_t> block;
        QStringList items;
        bool refused;       // text 47 shown and the record never saved over
        const char *report;
    } cases[] = {
        {"only the report", writeRecordData(reportOnly, BlockForm::Database).value(), {}, false, "only words"},
        {"count past the block", damaged, {}, true, ""},
        {"unknown version", version9, {}, true, ""},
        {"a name leaving the folder", writeRecordData(escaping, BlockForm::Database).value(), {"kolenoé.bmp"}, false,
         "no fracture"},
    };
    // Each case starts from an empty database folder and a new time, so recordFile finds only that
    // case's record.
    int time = 110000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(db).removeRecursively();
        storeRecord(*kartex, c.block, ++time);
        const std::vector<uint8_t> before = bytesOf(recordFile());
        ViewerWindow form(api, startup(true));
        form.start();
        EXPECT_EQ(form.itemNames(), c.items);
        // An empty report text is contained in any text, so the refused cases check no report
        // content.
        EXPECT_TRUE(reportText(form).contains(c.report));
        EXPECT_EQ(form.lastMessage() == "The stored data of the record cannot be read.", c.refused);
        // A refused record cannot be saved, and saveToDatabase must fail rather than write over
        // it.
        EXPECT_EQ(form.saveAllowed(), !c.refused);
        if (c.refused) {
            EXPECT_FALSE(form.saveToDatabase());
        }
        EXPECT_FALSE(QFile::exists(rootPath() + "/temp/escape.jpg"));
        int asked = 0;
        // Close asks only when the record has items, so the report-only case is not asked despite
        // its changed report; for a refused record, even the answer Yes must leave the database
        // file byte for byte as before.
        form.askSave = [&] { return ++asked, QMessageBox::Yes; };
        form.setReportRtf("{\\rtf1 changed}");
        EXPECT_TRUE(form.close());
        EXPECT_EQ(asked, c.items.isEmpty() ? 0 : 1);
        if (c.refused) {
            EXPECT_EQ(bytesOf(recordFile()), before);
        }
    }
}

TEST_F(Viewer, CloseQueryAnswers)
{
    auto kartex = startKartex();
    storeRecord(*kartex, writeRecordData(sampleRecord(), BlockForm::Database).value(), 120000);
    // Cancel keeps the window open and saves nothing, No closes without saving, and Yes saves and
    // closes; a save shows as record file bytes that differ from those read before opening.
    const struct {
        QMessageBox::StandardButton answer;
        bool closes, saves;
    } cases[] = {{QMessageBox::Cancel, false, false}, {QMessageBox::No, true, false}, {QMessageBox::Yes, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        const std::vector<uint8_t> before = bytesOf(recordFile());
        ViewerWindow form(api, startup(true));
        form.start();
        form.show();
        // A report typed into an unchanged record counts as a change.
        form.setReportRtf("{\\rtf1 Finding: healed.\\par}");
        int asked = 0;
        form.askSave = [&] { return ++asked, c.answer; };
        // Each answer comes from exactly one question, asked by the first close.
        EXPECT_EQ(form.close(), c.closes);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(bytesOf(recordFile()) != before, c.saves);
        // A window kept open by Cancel is closed again with No, so the next case does not start
        // with it still open.
        if (!c.closes) {
            form.askSave = [] { return QMessageBox::No; };
            EXPECT_TRUE(form.close());
        }
    }
}

TEST_F(Viewer, AcquisitionFolderIsWatchedAndSavedToARecordFile)
{
    picture(data + "/one.jpg", {20, 20}, Qt::blue);
    const QString saved = files + "/collection.rec";
    {
        Startup s = startup(false, data);
        // Not connected, the window watches the data folder every 100 ms; with clearData set, a
        // successful close removes the acquired files, as checked at the end.
        s.settings.clearData = true;
        s.settings.checkInterval = 100;
        ViewerWindow form(api, std::move(s));
        form.start();
        form.show();
        EXPECT_EQ(form.itemNames(), QStringList{"one.jpg"});
        // A record just loaded from the folder holds no changes, so saveChanges is false.
        EXPECT_FALSE(form.saveChanges());

        // Two bitmaps pasted on one day, then a text.
        const QString today = QDate::currentDate().toString(Qt::ISODate).remove(QChar('-'));  // year, month, day
        QImage clip(16, 8, QImage::Format_RGB32);
        clip.fill(Qt::yellow);
        QGuiApplication::clipboard()->setImage(clip);
        // Pasted items are named after today's date with a counter for each kind: two images give
        // (1).bmp and (2).bmp, and the text then starts its own counter at (1).rtf.
        EXPECT_EQ(form.paste(), today + "(1).bmp");
        EXPECT_EQ(form.paste(), today + "(2).bmp");
        EXPECT_TRUE(form.saveChanges());
        // The last pasted item becomes the current one.
        EXPECT_EQ(form.itemNames()[form.currentIndex()], today + "(2).bmp");
        EXPECT_EQ(QImage(form.workFolder() + "/" + today + "(1).bmp").size(), QSize(16, 8));
        QGuiApplication::clipboard()->setText("Pasted note");
        EXPECT_EQ(form.paste(), today + "(1).rtf");
        EXPECT_EQ(form.itemNames().size(), 4);

        // A file still being written is not taken.
        const std::vector<uint8_t> two = picture(files + "/two.jpg", {30, 30}, Qt::green);
        // Only the first 100 bytes are written and flushed, so the file is still incomplete while
        // the watch ticks.
        QFile slow(data + "/two.jpg");
        ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
        slow.write(reinterpret_cast<const char *>(two.data()), 100);
        slow.flush();
        // While a file is incomplete the title ends in "?" and the item count stays at four.
        EXPECT_TRUE(test::waitUntil([&] { return form.windowTitle().endsWith("?"); }));
        EXPECT_EQ(form.items().size(), 4u);
        slow.write(reinterpret_cast<const char *>(two.data()) + 100, qint64(two.size()) - 100);
        slow.close();
        // Once the rest is written and the file closed, it is listed on a later tick, and its copy
        // in the work folder is the whole file.
        EXPECT_TRUE(test::waitUntil([&] { return form.items().size() == 5; }));
        EXPECT_TRUE(form.saveChanges());
        EXPECT_EQ(bytesOf(form.workFolder() + "/two.jpg"), two);

        QTest::keyClick(&form, Qt::Key_F3);
        // F3 without the database program gives a message starting "Records are loaded"; rfind at
        // position 0 tests for that prefix.
        EXPECT_EQ(form.lastMessage().toStdString().rfind("Records are loaded", 0), 0u);

        // Yes with a file that cannot be written keeps the window and the
        // acquired files; with a good one both go.
        form.askSave = [] { return QMessageBox::Yes; };
        // A path in a folder that does not exist cannot be written: the close fails, the window
        // stays, and the acquired file is still in the data folder.
        form.askRecordFile = [&] { return files + "/no such folder/collection.rec"; };
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(QFile::exists(data + "/one.jpg"));
        form.askRecordFile = [&] { return saved; };
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(QFile::exists(data + "/one.jpg"));
        EXPECT_FALSE(QFile::exists(data + "/two.jpg"));
    }
    // A new window with no watched folder loads the saved record file; the expected list has the
    // folder's files before the pasted items, in the order they were pasted.
    ViewerWindow reader(api, startup(false));
    reader.start();
    ASSERT_TRUE(reader.loadFromFile(saved));
    const QString today = QDate::currentDate().toString(Qt::ISODate).remove(QChar('-'));  // year, month, day
    const QStringList all{"one.jpg", "two.jpg", today + "(1).bmp", today + "(2).bmp", today + "(1).rtf"};
    EXPECT_EQ(reader.itemNames(), all);
    // A file that is no record leaves the open record as it was.
    ASSERT_TRUE(writeBytes(files + "/junk.rec", std::vector<uint8_t>(9000, 0x41)));
    EXPECT_FALSE(reader.loadFromFile(files + "/junk.rec"));
    EXPECT_EQ(reader.itemNames(), all);
}

// A record without an examination shows none selected, but the choice of
// the list kept for the next start stays.
TEST_F(Viewer, TheChosenExaminationOutlivesARecordWithoutOne)
{
    auto kartex = startKartex();
    {
        Startup s = startup(true);
        s.settingsFile = files + "/exams.ini";
        // Three examinations with the second chosen; the record without items shows no
        // examination, and after the close the settings file still stores index 1.
        s.settings.exams = {"RTG hrudníku", "Sono břicha", "CT hlavy"};
        s.settings.examIndex = 1;
        ViewerWindow form(api, std::move(s));
        form.start();
        form.show();
        ASSERT_TRUE(form.itemNames().isEmpty());
        EXPECT_TRUE(form.examination().isEmpty());
        form.askSave = [] { return QMessageBox::No; };
        EXPECT_TRUE(form.close());
    }
    EXPECT_EQ(readSettings(api, files + "/exams.ini").examIndex, 1);
}

// The title names the acquisition folder, never the viewer's work folder.
TEST_F(Viewer, TheTitleNamesOnlyTheAcquisitionFolder)
{
    picture(data + "/a.jpg", {10, 10}, Qt::white);
    // Runs once watching the folder and once without one; each time the settings window is opened
    // and accepted with Return before the title is checked.
    for (const QString &folder : {data, QString()}) {
        SCOPED_TRACE(folder.isEmpty() ? "without an acquisition folder" : "with one");
        ViewerWindow form(api, startup(false, folder));
        form.start();
        form.show();
        form.toggleSettings();
        // Return accepts the settings window, and the title is set again after it closes.
        QTest::keyClick(form.settingsDialog(), Qt::Key_Return);
        ASSERT_FALSE(form.settingsDialog()->isVisible());
        EXPECT_FALSE(form.windowTitle().contains(form.workFolder())) << form.windowTitle().toStdString();
        EXPECT_EQ(form.windowTitle().contains(data), !folder.isEmpty()) << form.windowTitle().toStdString();
        form.askSave = [] { return QMessageBox::No; };
        EXPECT_TRUE(form.close());
    }
}

TEST_F(Viewer, AWatchedFolderThatVanishes)
{
    picture(data + "/a.jpg", {10, 10}, Qt::white);
    ViewerWindow form(api, startup(false, data));
    form.start();
    ASSERT_EQ(form.itemNames(), QStringList{"a.jpg"});
    // The watched folder is removed while the window is open; after several ticks of the watch,
    // the item and its copy in the work folder are still there.
    ASSERT_TRUE(QDir(data).removeRecursively());
    QTest::qWait(350);  // a few ticks of the watch
    EXPECT_EQ(form.itemNames(), QStringList{"a.jpg"});
    EXPECT_TRUE(QFile::exists(form.workFolder() + "/a.jpg"));
    form.askSave = [] { return QMessageBox::No; };
    EXPECT_TRUE(form.close());
}

TEST_F(Viewer, TheAcquisitionProgramRunsBeforeTheFolderIsRead)
{
    picture(files + "/scan.jpg", {12, 12}, Qt::cyan);
    // /bin/cp copies the scan file into the data folder before the first read; a missing program
    // and a file that is not a program leave no items, and the path is cleared from the stored
    // settings.
    const struct {
        const char *what;
        QString program;
        bool wait;
        QStringList items;
        bool kept;
    } cases[] = {
        {"waited for", "/bin/cp", true, {"scan.jpg"}, true},
        {"missing program", files + "/no-scanner", true, {}, false},
        {"not executable", files + "/scan.jpg", true, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The copy made by the previous case is removed, so every case starts with an empty data
        // folder.
        QFile::remove(data + "/scan.jpg");
        Startup s = startup(false, data);
        s.settings.exePath = c.program;
        // The quoted source path comes first and the data folder last, giving cp its source and
        // its destination.
        s.settings.exeParams = "\"" + files + "/scan.jpg\" " + data;
        s.settings.waitUntilStop = c.wait;
        s.settingsFile = files + "/exe.ini";
        {
            ViewerWindow form(api, std::move(s));
            form.start();
            EXPECT_EQ(form.itemNames(), c.items);
            form.askSave = [] { return QMessageBox::No; };
            form.close();
        }
        // Only the program that ran keeps its path in the settings file; the two that could not
        // run leave an empty path.
        EXPECT_EQ(readSettings(api, files + "/exe.ini").exePath.isEmpty(), !c.kept);
    }
}

TEST_F(Viewer, ADocumentGoesBackIntoItsFileOnlyWhenChanged)
{
    picture(data + "/a.jpg", {10, 10}, Qt::white);
    // A minimal RTF document in the folder becomes the second item.
    ASSERT_TRUE(writeBytes(data + "/note.rtf", {'{', '\\', 'r', 't', 'f', '1', ' ', 'o', 'l', 'd', '}'}));
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.show();
    ASSERT_EQ(form.itemNames(), (QStringList{"a.jpg", "note.rtf"}));
    const QString file = form.workFolder() + "/note.rtf";
    const std::vector<uint8_t> before = bytesOf(file);
    // Selecting the document and moving on without typing leaves its file in the work folder byte
    // for byte unchanged.
    form.selectItem(1);
    form.next();
    EXPECT_EQ(bytesOf(file), before);

    form.selectItem(1);
    // The document is edited in a text editor inside the picture panel; typing there and moving to
    // the previous item writes the change back into the file.
    QTextEdit *editor = form.findChild<QWidget *>("PanelScreen")->findChild<QTextEdit *>();
    ASSERT_TRUE(editor);
    editor->setFocus();
    QTest::keyClicks(editor, "added ");
    form.previous();
    const std::vector<uint8_t> after = bytesOf(file);
    EXPECT_NE(std::string(after.begin(), after.end()).find("added"), std::string::npos);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

TEST_F(Viewer, TheLogoOpensTheAboutWindow)
{
    ViewerWindow form(api, startup(false));
    form.start();
    form.show();
    QLabel *logo = form.findChild<QLabel *>("LabelVersion");
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->text().startsWith("Imagora "));
    // Clicking the version label opens the about window; Space closes it, and the window is
    // deleted, so the search by name finds nothing once the wait is over.
    QTest::mouseClick(logo, Qt::LeftButton);
    QWidget *about = form.findChild<QWidget *>("AboutWindow");
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->mask().contains(QPoint(2, 2)));  // round
    QTest::keyClick(about, Qt::Key_Space);
    EXPECT_TRUE(test::waitUntil([&] { return !form.findChild<QWidget *>("AboutWindow"); }));
}

TEST_F(Viewer, SettingsOkAndCancelKeepPastedItems)
{
    picture(data + "/a.jpg", {40, 30}, Qt::white);
    Startup s = startup(false, data);
    s.settingsFile = files + "/set.ini";
    ViewerWindow form(api, std::move(s));
    form.start();
    form.show();
    QImage clip(16, 8, QImage::Format_RGB32);
    clip.fill(Qt::yellow);
    QGuiApplication::clipboard()->setImage(clip);
    const QString pasted = form.paste();
    ASSERT_FALSE(pasted.isEmpty());
    // A rectangle mark in entry 0, put on every item before each opening of the settings window.
    const Mark mark{MarkShape::Rectangle, 0x0000FF, 2, QRect(QPoint(1, 1), QPoint(9, 9))};

    struct {
        QPushButton *(SettingsDialog::*button)() const;
        bool marksBack;
    } cases[] = {{&SettingsDialog::cancelButton, true}, {&SettingsDialog::okButton, false}};
    for (const auto &c : cases) {
        // items() is const; the cast lets the test put marks straight into the window's items,
        // bypassing the view.
        auto &items = const_cast<std::vector<Item> &>(form.items());
        for (Item &item : items)
            putMark(item.marks, 0, mark);
        form.toggleSettings();
        ASSERT_TRUE(form.settingsDialog()->isVisible());
        if (&c == &cases[0]) {  // first shown: centred on the desktop
            const QPoint off = form.settingsDialog()->frameGeometry().center() -
                               QGuiApplication::primaryScreen()->availableGeometry().center();
            // The dialog's centre must lie within two pixels of the primary screen's available
            // area centre, which allows for rounding.
            EXPECT_LE(off.manhattanLength(), 2);
        }
        form.settingsDialog()->width()->setValue(3);
        QDir().mkpath(QString(IMAGORA_FOLDER) + "/screenshots");
        form.settingsDialog()->grab().save(QString(IMAGORA_FOLDER) + "/screenshots/settings-window.png");
        // Cancel keeps the items with the marks put on them, while OK reloads them from the
        // folder, so the pasted item stays listed but those marks are gone.
        QTest::mouseClick((form.settingsDialog()->*c.button)(), Qt::LeftButton);
        EXPECT_FALSE(form.settingsDialog()->isVisible());
        EXPECT_EQ(form.itemNames(), (QStringList{"a.jpg", pasted}));
        for (const Item &item : form.items())
            EXPECT_EQ(markAt(item.marks, 0).has_value(), c.marksBack) << item.name.toStdString();
        // The pen width chosen in the dialog reaches the view after either button.
        EXPECT_EQ(form.pictureView()->penWidth(), 3);
    }
    // Cancel ran first and OK second, so the settings file holds the width 3 stored by OK.
    EXPECT_EQ(readSettings(api, files + "/set.ini").markWidth, 3);
    // The close box stores without a reload: the marks stay.
    auto &items = const_cast<std::vector<Item> &>(form.items());
    putMark(items[0].marks, 0, mark);
    form.toggleSettings();
    form.settingsDialog()->width()->setValue(2);
    // The dialog's close box stores the width 2 but does not reload, so the mark put on the first
    // item stays.
    form.settingsDialog()->close();
    EXPECT_TRUE(markAt(form.items()[0].marks, 0));
    EXPECT_EQ(readSettings(api, files + "/set.ini").markWidth, 2);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The stand-in acquisition program as "ExePath": waited for, its files are
// all there at the first load; started alongside, each still and the clip
// is listed only once it is complete, the caption shows "?" while one is
// being written, and the new items make the close query ask.
TEST_F(Viewer, TheAcquisitionStandInListsOnlyCompleteFiles)
{
    const QString video = files + "/source.avi";
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                                           "-frames:v", "5", "-c:v", "mpeg4", video}),
              0);
    const QStringList acquired{"still-1.jpg", "still-2.jpg", "clip-1.avi"};
    // First the window waits for the program to end, then the program runs alongside the window
    // with delay 250 instead of 0.
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waited for" : "started alongside");
        ASSERT_TRUE(QDir(data).removeRecursively());
        Startup s = startup(false, data);
        s.settings.exePath = TAVRO_ACQUIRE;
        s.settings.exeParams = "--source \"" + video + "\" --folder \"" + data + "\" --stills 2 --frames 5 --delay " +
                               (wait ? "0" : "250");
        s.settings.waitUntilStop = wait;
        s.settings.checkInterval = 100;
        s.settingsFile = files + "/acquire.ini";
        ViewerWindow form(api, std::move(s));
        form.start();
        form.show();
        bool questioned = false;
        // Polls for up to 60 seconds; the title is read on each poll, so a "?" seen at any moment
        // is remembered.
        EXPECT_TRUE(test::waitUntil([&] {
            questioned = questioned || form.windowTitle().endsWith("?");
            return form.itemNames() == acquired;
        }, 60000)) << form.itemNames().join(' ').toStdString();
        // Only the run alongside can catch a file half written; when the window waits, every file
        // is complete at the first load.
        EXPECT_EQ(questioned, !wait);
        // A copy is taken once, when the item is listed: a half file listed
        // would stay half.
        for (const QString &name : acquired)
            EXPECT_EQ(bytesOf(form.workFolder() + "/" + name), bytesOf(data + "/" + name)) << name.toStdString();
        // Items that arrive after the first load count as changes, so saveChanges is true and the
        // close asks only in the run alongside.
        EXPECT_EQ(form.saveChanges(), !wait);
        if (!wait) {
            QDir().mkpath(QString(IMAGORA_FOLDER) + "/screenshots");
            form.grab().save(QString(IMAGORA_FOLDER) + "/screenshots/acquired-still.png");
        }
        int asked = 0;
        form.askSave = [&] { return ++asked, QMessageBox::No; };
        EXPECT_TRUE(form.close());
        EXPECT_EQ(asked, wait ? 0 : 1);
    }
}

// A file written into the folder while the settings window is open is left
// out of the reload that OK makes until it is complete.
TEST_F(Viewer, SettingsOkLeavesOutAFileBeingWritten)
{
    picture(data + "/a.jpg", {20, 20}, Qt::white);
    Startup s = startup(false, data);
    s.settingsFile = files + "/set.ini";
    ViewerWindow form(api, std::move(s));
    form.start();
    form.show();
    form.toggleSettings();
    ASSERT_TRUE(form.settingsDialog()->isVisible());
    const std::vector<uint8_t> late = picture(files + "/late.jpg", {30, 30}, Qt::red);
    QFile slow(data + "/late.jpg");
    ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
    slow.write(reinterpret_cast<const char *>(late.data()), 100);
    slow.flush();
    QTest::mouseClick(form.settingsDialog()->okButton(), Qt::LeftButton);
    EXPECT_EQ(form.itemNames(), QStringList{"a.jpg"});
    EXPECT_TRUE(test::waitUntil([&] { return form.windowTitle().endsWith("?"); }));
    slow.write(reinterpret_cast<const char *>(late.data()) + 100, qint64(late.size()) - 100);
    slow.close();
    EXPECT_TRUE(test::waitUntil([&] { return form.itemNames().size() == 2; }));
    EXPECT_EQ(bytesOf(form.workFolder() + "/late.jpg"), late);
}

// The loop button, the scroll bar, invert and copy of a window showing a
// video, as the user sees them.
struct VideoControls {
    QToolButton *repeat, *invert;
    QScrollBar *bar;
    QAction *copy;
    // Looks each control up once, by object name or from the picture tools; a name that is not
    // found leaves a null pointer.
    explicit VideoControls(ViewerWindow &form)
        : repeat(form.findChild<QToolButton *>("SpeedButtonRepeat")),
          invert(form.pictureTools()->invertButton()),
          bar(form.findChild<QScrollBar *>("ScrollBarVideo")),
          copy(form.pictureTools()->copyAction())
    {
    }
};

TEST_F(Viewer, AVideoLoopsOrGoesFrameByFrame)
{
    const QString clip = data + "/clip.avi";
    // The checks below expect this clip to be 160x120 with 20 frames at a 100 ms interval.
    ASSERT_TRUE(test::makeVideo(clip, {"-c:v", "mjpeg", "-q:v", "3"}));
    picture(data + "/a.jpg", {40, 30}, Qt::white);
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "frame by frame");
        Startup s = startup(false, data);
        s.settings.loop = loop;
        s.settingsFile = files + "/loop.ini";
        ViewerWindow form(api, std::move(s));
        form.start();
        form.resize(900, 700);
        form.show();
        ASSERT_EQ(form.itemNames(), (QStringList{"a.jpg", "clip.avi"}));
        form.selectItem(1);
        VideoControls c(form);
        ASSERT_TRUE(form.player()->isOpen());
        EXPECT_TRUE(form.statusText().contains("clip.avi   [160x120]")) << form.statusText().toStdString();
        // A 100 ms interval is ten frames a second.
        EXPECT_EQ(form.player()->interval(), 100);
        EXPECT_TRUE(c.repeat->isEnabled());
        EXPECT_EQ(c.repeat->isChecked(), loop);
        // While the clip loops, invert, copy and the scroll bar are off; frame by frame they are
        // on.
        EXPECT_EQ(c.invert->isEnabled(), !loop);
        EXPECT_EQ(c.copy->isEnabled(), !loop);
        EXPECT_EQ(c.bar->isVisible(), !loop);
        const QImage first = form.pictureView()->picture();
        EXPECT_EQ(first.size(), QSize(160, 120));

        if (loop) {
            // Plays on, past the last frame to the first again.
            EXPECT_TRUE(test::waitUntil([&] { return form.player()->position() == 19; }));
            EXPECT_TRUE(test::waitUntil([&] { return form.player()->position() < 19; }));
            EXPECT_EQ(form.counterText(), "2/2");
            QDir().mkpath(QString(IMAGORA_FOLDER) + "/screenshots");
            form.grab().save(QString(IMAGORA_FOLDER) + "/screenshots/video-playing.png");
            // Released: the frame on screen stays, as the still.
            c.repeat->click();
            const int at = form.player()->position();
            EXPECT_TRUE(c.invert->isEnabled());
            EXPECT_TRUE(c.copy->isEnabled());
            EXPECT_TRUE(c.bar->isVisible());
            EXPECT_EQ(c.bar->value(), at);
            EXPECT_LE(test::largestDifference(form.pictureView()->picture(), test::ffmpegFrame(clip, at, {160, 120})), 3);
            form.askSave = [] { return QMessageBox::No; };
            form.close();
            // On close the released loop button is stored as off in the settings file.
            EXPECT_FALSE(readSettings(api, files + "/loop.ini").loop);
            continue;
        }

        // The last position of the scroll bar shows the last frame; the
        // still is what invert, copy and marks work on.
        EXPECT_EQ(c.bar->maximum(), 19);
        // The bar's value is the zero-based frame, so 19 is frame 20 of 20.
        c.bar->setValue(19);
        // The item and the frame, counted from 1.
        EXPECT_EQ(form.counterText(), "2/2   20/20");
        const QImage last = form.pictureView()->picture();
        EXPECT_LE(test::largestDifference(last, test::ffmpegFrame(clip, 19, {160, 120})), 3);
        c.invert->click();
        // Invert flips every pixel of the still, and the clipboard copy must equal the inverted
        // still exactly.
        QImage inverted = last;
        inverted.invertPixels();
        EXPECT_EQ(form.pictureView()->picture(), inverted);
        form.pictureTools()->copyToClipboard();
        EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), inverted);
        auto &items = const_cast<std::vector<Item> &>(form.items());
        // An ellipse mark put straight into the video item's marks needs redrawMarks before it
        // shows in the screenshot.
        putMark(items[1].marks, 0, Mark{MarkShape::Ellipse, 0x0000FF, 2, QRect(QPoint(40, 30), QPoint(120, 90))});
        form.pictureView()->redrawMarks();
        QDir().mkpath(QString(IMAGORA_FOLDER) + "/screenshots");
        form.grab().save(QString(IMAGORA_FOLDER) + "/screenshots/video-still-mark.png");
        // At true size the panel takes the video's dimensions, and marks
        // are in them.
        const QRect screen = form.pictureView()->screen();
        EXPECT_EQ(screen.size(), QSize(160, 120));
        // At true size, the point 80,60 from the panel's top left maps to picture point 80,60.
        EXPECT_EQ(form.pictureView()->pictureAt(screen.topLeft() + QPoint(80, 60)), QPoint(80, 60));

        // A picture closes the player; so does the settings window, and
        // the video comes back when it goes.
        form.selectItem(0);
        EXPECT_FALSE(form.player()->isOpen());
        EXPECT_FALSE(c.repeat->isEnabled());
        EXPECT_FALSE(c.bar->isVisible());
        EXPECT_TRUE(c.invert->isEnabled());
        EXPECT_EQ(form.pictureView()->picture().size(), QSize(40, 30));
        form.selectItem(1);
        EXPECT_TRUE(form.player()->isOpen());
        // Position 4 is frame 5, shown in the counter as 5/20.
        c.bar->setValue(4);
        // Opening the settings window closes the player; the second toggle closes the window and
        // reopens the player.
        form.toggleSettings();
        EXPECT_FALSE(form.player()->isOpen());
        EXPECT_FALSE(c.bar->isVisible());
        form.toggleSettings();
        EXPECT_TRUE(form.player()->isOpen());
        EXPECT_TRUE(c.bar->isVisible());
        // Back at the frame it was stepped to, after F12 and after Escape
        // (which reads the folder again).
        EXPECT_EQ(form.counterText(), "2/2   5/20");
        // The wheel steps frames; with Ctrl it zooms.
        const auto wheel = [&](int delta, Qt::KeyboardModifiers keys) {
            // The wheel event is sent straight to the view at the centre of its area; 120 is one
            // notch.
            const QPointF at = form.pictureView()->area().center();
            QWheelEvent turn(at, form.pictureView()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, keys,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(form.pictureView(), &turn);
        };
        // One notch down steps from frame 5 to 6, and two notches up step back to 4; with Ctrl the
        // wheel zooms in and the frame stays.
        wheel(-120, Qt::NoModifier);
        EXPECT_EQ(form.counterText(), "2/2   6/20");
        wheel(120, Qt::NoModifier);
        wheel(120, Qt::NoModifier);
        EXPECT_EQ(form.counterText(), "2/2   4/20");
        const double zoom = form.pictureView()->zoom();
        wheel(120, Qt::ControlModifier);
        EXPECT_GT(form.pictureView()->zoom(), zoom);
        EXPECT_EQ(form.counterText(), "2/2   4/20");
        // The zoom is reset and position 4 set again before Escape, which reads the folder again;
        // the player must reopen at position 4 showing that frame.
        form.pictureView()->resetZoom();
        c.bar->setValue(4);
        form.toggleSettings();
        QTest::keyClick(form.settingsDialog(), Qt::Key_Escape);
        EXPECT_FALSE(form.settingsDialog()->isVisible());
        ASSERT_TRUE(form.player()->isOpen());
        EXPECT_EQ(form.player()->position(), 4);
        EXPECT_EQ(form.counterText(), "2/2   5/20");
        EXPECT_LE(test::largestDifference(form.pictureView()->picture(), test::ffmpegFrame(clip, 4, {160, 120})), 3);
        form.askSave = [] { return QMessageBox::No; };
        form.close();
        // Closing the window also closes the player.
        EXPECT_FALSE(form.player()->isOpen());
    }
}

TEST_F(Viewer, VideosThatCannotBeShownStayInTheRecord)
{
    const QString made = files + "/made.avi";
    ASSERT_TRUE(test::makeVideo(made, {"-c:v", "rawvideo", "-pix_fmt", "pal8"}));
    QByteArray absurd = test::fileBytes(made);
    for (const char *tag : {"avih", "strf"}) {
        // For each tag, 8 bytes are overwritten at an offset past the tag: 32 further for the tag
        // whose second letter is 'v', 4 for the other.
        const qsizetype at = absurd.indexOf(tag) + 8 + (tag[1] == 'v' ? 32 : 4);
        for (int i = 0; i < 8; ++i)
            absurd[at + i] = char(i % 4 == 1 ? 0xEA : i % 4 == 0 ? 0x60 : 0);  // 60000 x 60000
    }
    // One path serves every build, so each file is read into memory before the next build
    // overwrites it.
    ASSERT_TRUE(test::makeVideo(made, {"-c:v", "mjpeg"}));
    const QByteArray mjpeg = test::fileBytes(made);
    // The build with 0 as its last argument is the one the cases call "no frames".
    ASSERT_TRUE(test::makeVideo(made, {"-c:v", "mjpeg"}, {160, 120}, 0));
    const QByteArray empty = test::fileBytes(made);
    ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", made}));
    const QByteArray sound = test::fileBytes(made);
    ASSERT_TRUE(test::makeVideo(files + "/made.asf", {"-c:v", "wmv2"}));
    QByteArray asf = test::fileBytes(files + "/made.asf");
    // 360 bytes from offset 40 of the ASF file are overwritten with one fixed value.
    asf.replace(40, 360, QByteArray(360, char(0xA5)));

    const QString badFormat = "The video file has a bad format or holds no video that can be decoded.";
    // Cut files, with or without the part from "idx1" on, still play with no message; every other
    // case shows its message and leaves the player closed, and every item stays listed.
    const struct {
        const char *what;
        const char *name;
        QByteArray bytes;
        QString message;    // empty: it plays
    } cases[] = {
        {"cut at 10 %", "cut.avi", mjpeg.left(mjpeg.size() / 10), {}},
        {"cut at 90 %", "cut.avi", mjpeg.left(mjpeg.size() * 9 / 10), {}},
        {"without its index", "cut.avi", mjpeg.left(mjpeg.indexOf("idx1")), {}},
        {"no frames", "empty.avi", empty, badFormat},
        {"absurd dimensions", "huge.avi", absurd, "The video cannot be played:\nhuge.avi"},
        {"sound only", "sound.avi", sound, badFormat},
        {"random bytes", "noise.avi", QByteArray(30000, char(0x5C)), badFormat},
        {"a broken ASF", "broken.asf", asf, badFormat},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        // Each case gets a new data folder that holds only its own file.
        ASSERT_TRUE(test::putFile(data + "/" + c.name, c.bytes));
        ViewerWindow form(api, startup(false, data));
        form.start();
        form.show();
        ASSERT_EQ(form.itemNames(), QStringList{c.name});
        EXPECT_EQ(form.lastMessage(), c.message);
        EXPECT_EQ(form.player()->isOpen(), c.message.isEmpty());
        EXPECT_EQ(form.findChild<QScrollBar *>("ScrollBarVideo")->isVisible(), false);  // looping, or no video
        form.askSave = [] { return QMessageBox::No; };
        form.close();
    }

    // A file gone from the work folder cannot be opened.
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    ASSERT_TRUE(test::putFile(data + "/gone.avi", mjpeg));
    ViewerWindow form(api, startup(false, data));
    form.start();
    // The item's copy is deleted from the work folder after loading; selecting the item then gives
    // the cannot-be-opened message, and the item stays in the list.
    ASSERT_TRUE(QFile::remove(form.workFolder() + "/gone.avi"));
    form.selectItem(0);
    EXPECT_EQ(form.lastMessage(), "The video file cannot be opened.");
    EXPECT_EQ(form.itemNames(), QStringList{"gone.avi"});
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// Escape in the settings window is Cancel, and Enter is OK wherever the
// focus is (not the browse button beside the path): with a video shown, the
// window comes back to a consistent state either way.
TEST_F(Viewer, SettingsKeysAreOkAndCancel)
{
    const QString clip = data + "/clip.avi";
    ASSERT_TRUE(test::makeVideo(clip, {"-c:v", "mjpeg", "-q:v", "3"}));
    picture(data + "/a.jpg", {40, 30}, Qt::white);
    Startup s = startup(false, data);
    s.settings.loop = false;
    s.settingsFile = files + "/keys.ini";
    ViewerWindow form(api, std::move(s));
    form.start();
    form.show();
    VideoControls c(form);
    SettingsDialog *set = form.settingsDialog();
    int browsed = 0;
    // Both browse prompts are replaced by counters that return nothing, so Return reaching a
    // browse button would show as a nonzero count.
    set->askFolder = [&](const QString &) { ++browsed; return QString(); };
    set->askProgram = [&](const QString &) { ++browsed; return QString(); };
    // After the dialog closes, the player, the loop button and the bar must all match whether the
    // current item is the video.
    auto videoShown = [&] {
        ASSERT_FALSE(set->isVisible());
        const bool video = form.items()[size_t(form.currentIndex())].kind == ItemKind::Video;
        EXPECT_EQ(form.player()->isOpen(), video);
        EXPECT_EQ(c.repeat->isEnabled(), video);
        EXPECT_EQ(c.bar->isVisible(), video);
    };
    // Escape is tried with focus on the data path, the program path and the Cancel button; Return
    // is sent from the data path each time.
    for (QWidget *focus : {static_cast<QWidget *>(set->dataPath()), static_cast<QWidget *>(set->programPath()),
                           static_cast<QWidget *>(set->cancelButton())}) {
        form.selectItem(1);
        form.toggleSettings();
        // Opening the settings window closes the player.
        ASSERT_FALSE(form.player()->isOpen());
        set->width()->setValue(3);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        videoShown();
        EXPECT_FALSE(QFileInfo::exists(files + "/keys.ini"));  // Cancel writes nothing

        form.selectItem(1);
        form.toggleSettings();
        set->dataPath()->setFocus();
        QTest::keyClick(set->dataPath(), Qt::Key_Return);
        videoShown();
        EXPECT_EQ(browsed, 0);
        EXPECT_EQ(readSettings(api, files + "/keys.ini").markWidth, 3);  // OK stores
        // The settings file is removed so that the next Escape round can check again that Cancel
        // writes nothing.
        QFile::remove(files + "/keys.ini");
    }
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// The keyboard stays with the picture: arrow keys and Space after a click
// on a tool bar button do not walk the buttons or press one; F8 shows and
// hides the foil window; F2 and F3 each drop down their own menu.
TEST_F(Viewer, ThePictureKeepsTheKeyboard)
{
    picture(data + "/a.jpg", {40, 30}, Qt::white);
    picture(data + "/b.jpg", {40, 30}, Qt::black);
    ViewerWindow form(api, startup(false, data));
    form.start();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.pictureView());
    auto *trueSize = form.pictureTools()->trueSizeButton();
    // Two clicks on the true-size button leave it as it was; the keys that follow must keep the
    // focus on the view and must not press the button again.
    const bool fitted = trueSize->isChecked();
    QTest::mouseClick(trueSize, Qt::LeftButton);
    QTest::mouseClick(trueSize, Qt::LeftButton);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), form.pictureView()) << key;
    }
    EXPECT_EQ(trueSize->isChecked(), fitted);
    EXPECT_TRUE(form.settingsDialog()->isHidden());

    FoilDialog *foil = form.pictureTools()->foilDialog();
    QTest::keyClick(&form, Qt::Key_F8);
    EXPECT_TRUE(foil->isVisible());
    QTest::keyClick(&form, Qt::Key_F8);
    EXPECT_FALSE(foil->isVisible());

    // The texts of a tool button's drop-down actions in order; the empty entry in the load menu's
    // expected list sits between the file item and the PACS item.
    auto captions = [](const QToolButton *b) {
        QStringList texts;
        for (const QAction *a : b->menu()->actions())
            texts << a->text();
        return texts;
    };
    EXPECT_EQ(captions(form.findChild<QToolButton *>("SpeedButtonLoad")),
              (QStringList{"Load the record from the database...", "Load a record from a file...", "",
                           "Find in PACS... (Ctrl+F)"}));
    EXPECT_EQ(captions(form.findChild<QToolButton *>("SpeedButtonSave")),
              (QStringList{"Save the record to the database", "Save the record to a file...",
                           "Save the current picture/video..."}));
    // Ctrl+F opens the PACS window; without a node in the settings it says so.
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    auto *pacs = form.findChild<PacsDialog *>();
    ASSERT_NE(pacs, nullptr);
    EXPECT_TRUE(pacs->isVisible());
    // With no PACS node set, a search only reports that in the dialog's status line.
    pacs->searchButton()->click();
    EXPECT_EQ(pacs->statusLine()->text(), QStringLiteral("No PACS node is set up (Settings)."));
    pacs->reject();
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// A place stored by a run on other screens is brought onto this one with
// the title bar visible; the report window opens beside the main window or
// over the picture, never over the tool bar, and takes the keyboard.
TEST_F(Viewer, WindowsOpenOnTheScreenWithTheKeyboard)
{
    picture(data + "/a.jpg", {40, 30}, Qt::white);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Startup s = startup(false, data);
    // The stored place starts 300 pixels left of and 40 above the available area; once shown, the
    // window must lie wholly inside the area, with its top below the area's top.
    s.settings.windowState = encodePlacement({QRect(area.left() - 300, area.top() - 40, 700, 500), false});
    ViewerWindow form(api, std::move(s));
    form.start();
    form.show();
    const QRect placed = form.geometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_GT(placed.top(), area.top());

    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F11);
    QWidget *report = nullptr;
    // The report window is found among the top-level windows by its object name and its
    // visibility.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "EditForm" && w->isVisible())
            report = w;
    ASSERT_NE(report, nullptr);
    const QWidget *tools = form.findChild<QWidget *>("PanelBtns");
    // Its frame must not overlap the tool panel in global coordinates, and the whole window must
    // fit in the available area.
    EXPECT_FALSE(report->frameGeometry().intersects(QRect(tools->mapToGlobal(QPoint(0, 0)), tools->size())));
    EXPECT_TRUE(area.contains(report->geometry()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), report);
    // Keys typed into the report window's focus widget must end up in the main window's report.
    QTest::keyClicks(QApplication::focusWidget(), "Nalez");
    EXPECT_TRUE(reportText(form).contains("Nalez")) << reportText(form).toStdString();
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// Items by PageUp, PageDown, Home and End; the zoom in the status bar;
// A photo is measured in pixels with the note, its region in grey values
// of the picture as decoded; turned, its measurements turn with it.
TEST_F(Viewer, APhotoIsMeasuredInPixelsAndGreyValues)
{
    picture(data + "/photo.bmp", {40, 20}, QColor(200, 200, 200));
    Startup s = startup(false, data);
    // At true size, view points from the panel's top left o map one to one onto picture pixels.
    s.settings.trueSize = true;
    ViewerWindow form(api, std::move(s));
    form.start();
    form.resize(800, 600);
    form.show();
    ASSERT_EQ(form.items().size(), 1u);
    PictureView *view = form.pictureView();
    const QPoint o = view->screen().topLeft();
    auto dragOn = [&](QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::LeftButton, {}, o + from);
        QTest::mouseMove(view, o + to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, o + to);
    };
    form.pictureTools()->setMeasureTool(MeasureKind::Distance);
    // The line from 2,2 to 32,2 measures 30 px; the region is dragged back from 11,6 to 2,2, and
    // its 10 by 5 pixels, ends included, give 50 px² of uniform grey 200 with SD 0.
    dragOn({2, 2}, {32, 2});
    form.pictureTools()->setMeasureTool(MeasureKind::RectangleRegion);
    dragOn({11, 6}, {2, 2});
    ASSERT_EQ(view->shownMeasures().size(), 2u);
    EXPECT_EQ(view->shownMeasures()[0].label.toStdString(), "30.0 px (no pixel spacing)");
    EXPECT_EQ(view->shownMeasures()[1].label.toStdString(),
              "mean 200.0  SD 0.0\nmin 200.0  max 200.0\narea 50.0 px\u00B2 (no pixel spacing)");
    // Turned right, the measurements turn with the picture: in the copy the
    // distance runs down column 17, where row 2 went.
    view->setItemView(ItemView{1, false});
    form.pictureTools()->copyToClipboard();
    const QImage copy = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // Turned right, the 40 by 20 picture gives a 20 by 40 copy in which pixel x,y goes to 19−y,x,
    // so row 2 becomes column 17; the point 15,30 lies off both drawn measurements and keeps the
    // grey.
    ASSERT_EQ(copy.size(), QSize(20, 40));
    EXPECT_NE(copy.pixel(17, 15), qRgb(200, 200, 200));
    EXPECT_EQ(copy.pixel(15, 30), qRgb(200, 200, 200));
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// Ctrl+Z and Ctrl+Y undo and redo marks per item; the wheel over a long
// item list scrolls it.
TEST_F(Viewer, KeysGoThroughItemsZoomAndUndo)
{
    for (int i = 0; i < 30; ++i)
        picture(data + QString("/p%1.jpg").arg(i, 2, 10, QChar('0')), {400, 300}, Qt::white);
    Startup s = startup(false, data);
    s.settings.trueSize = false;
    ViewerWindow form(api, std::move(s));
    form.start();
    form.resize(1000, 700);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(form.items().size(), 30u);
    QWidget *view = form.pictureView();
    const struct {
        Qt::Key key;
        int index;
    } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_End, 29},
                 {Qt::Key_PageUp, 28},  {Qt::Key_Home, 0},     {Qt::Key_PageUp, 29}};
    // PageDown steps forward and End and Home go to the ends; PageUp on the first item wraps round
    // to the last, index 29.
    for (const auto &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(form.currentIndex(), step.index) << step.key;
    }
    form.selectItem(0);

    // The zoom shown follows the picture.
    const QString fitted = form.zoomText();
    EXPECT_TRUE(fitted.endsWith(" %")) << fitted.toStdString();
    form.pictureView()->setZoom(2, {0, 0});
    EXPECT_EQ(form.zoomText(), "200 %");
    // From 200 %, Minus steps down by a factor of about √2: 2/1.414 is about 1.414, shown as 141
    // %.
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(form.zoomText(), "141 %");
    form.pictureView()->resetZoom();
    EXPECT_EQ(form.zoomText(), fitted);

    // Two marks on item 0, one on item 1; undo and redo act on each item.
    auto dragOn = [&](QPoint from, QPoint to) {
        // The panel's top left is read again at every drag, after any change of item.
        const QPoint o = form.pictureView()->screen().topLeft();
        QTest::mousePress(view, Qt::LeftButton, {}, o + from);
        QTest::mouseMove(view, o + to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, o + to);
    };
    // Counts the used entries among all kMarkEntries of one item's marks.
    auto used = [&](int item) {
        int n = 0;
        for (int i = 0; i < kMarkEntries; ++i)
            n += markUsed(form.items()[size_t(item)].marks, i);
        return n;
    };
    dragOn({10, 10}, {60, 60});
    dragOn({80, 80}, {120, 120});
    form.selectItem(1);
    dragOn({10, 10}, {60, 60});
    form.selectItem(0);
    ASSERT_EQ(used(0), 2);
    auto press = [&](QKeySequence keys) { QTest::keySequence(QApplication::focusWidget(), keys); };
    // Undo works on the current item only: two undos empty item 0 while item 1 keeps its mark, and
    // a third finds nothing more to undo.
    press(QKeySequence::Undo);
    EXPECT_EQ(used(0), 1);
    press(QKeySequence::Undo);
    EXPECT_EQ(used(0), 0);
    press(QKeySequence::Undo);  // nothing more
    EXPECT_EQ(used(1), 1);
    // Ctrl+Y redoes one mark; the new mark then clears what could be redone, so the next Ctrl+Y
    // leaves two marks, the redone one and the new one.
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(used(0), 1);
    // A new mark drops what could be redone.
    dragOn({150, 150}, {200, 200});
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(used(0), 2);
    // On item 1, undo removes its only mark and leaves item 0's two marks alone.
    form.selectItem(1);
    press(QKeySequence::Undo);
    EXPECT_EQ(used(1), 0);
    EXPECT_EQ(used(0), 2);

    // The wheel over the item list scrolls it.
    form.resize(1000, 450);
    // The lower window makes the 30-item list taller than its viewport; the wait lets the layout
    // give the scroll bar a range before the wheel is tried.
    auto *list = form.findChild<QListWidget *>("ItemList");
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }));
    bar->setValue(0);
    form.grab().save(QString(IMAGORA_FOLDER) + "/screenshots/viewer-keys.png");
    const QPoint inside = list->viewport()->rect().center();
    QWheelEvent turn(inside, list->viewport()->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // One notch down, sent to the list's viewport, must move the bar off 0.
    QApplication::sendEvent(list->viewport(), &turn);
    EXPECT_GT(bar->value(), 0);
    form.grab().save(QString(IMAGORA_FOLDER) + "/screenshots/viewer-keys.png");
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

// A JPEG far larger than the area is painted from a reduced copy first; the
// full picture and the item's marks follow. A copy made while it decodes
// waits for the full picture.
TEST_F(Viewer, ALargeJpegEndsAsTheFullPictureWithItsMarks)
{
    picture(data + "/a.jpg", {400, 300}, Qt::white);
    picture(data + "/large.jpg", {3200, 2400}, Qt::darkCyan);
    Startup s = startup(false, data);
    s.settings.trueSize = false;
    ViewerWindow form(api, std::move(s));
    form.start();
    form.resize(1000, 700);
    form.show();
    ASSERT_EQ(form.itemNames(), (QStringList{"a.jpg", "large.jpg"}));
    auto &items = const_cast<std::vector<Item> &>(form.items());
    // The mark is in the large picture's own coordinates; the copy must show it as qRgb(255,255,0)
    // at 400,1200, on the rectangle's left edge.
    putMark(items[1].marks, 0, Mark{MarkShape::Rectangle, 0x00FFFF, 3, QRect(QPoint(400, 400), QPoint(2800, 2000))});
    form.selectItem(1);
    PictureView *view = form.pictureView();
    // The shown copy first; the full picture follows from its worker.
    EXPECT_EQ(view->picture().size(), view->screen().size());
    // A copy made meanwhile waits for the full picture and its marks.
    form.pictureTools()->copyToClipboard();
    const QImage copy = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copy.size(), QSize(3200, 2400));
    EXPECT_EQ(copy.pixel(400, 1200), qRgb(255, 255, 0));
    // Once the copy has been made, the view holds the full picture and no longer the reduced copy.
    EXPECT_EQ(view->picture().size(), QSize(3200, 2400));
    // Its delivery through the event loop then comes no second time.
    QTest::qWait(200);
    // The zoom shown is the full picture's, no more the coarse copy's.
    EXPECT_EQ(form.zoomText().toStdString(), zoomLine(true, double(view->screen().width()) / 3200).toStdString());
    const QRect s2 = view->screen();
    const QImage shot = view->grab().toImage();
    // toScreen maps the mark's edge point into the shown area, where the grab must show the mark's
    // colour; at the centre only the high four bits of each channel are compared, which allows for
    // JPEG and scaling error.
    EXPECT_EQ(shot.pixel(s2.topLeft() + toScreen({400, 1200}, {3200, 2400}, s2.size())), qRgb(255, 255, 0));
    EXPECT_EQ(shot.pixelColor(s2.center()).rgb() & 0xF0F0F0, QColor(Qt::darkCyan).rgb() & 0xF0F0F0);
    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

}  // namespace
}  // namespace imagora
