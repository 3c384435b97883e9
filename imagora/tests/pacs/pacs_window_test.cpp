// The PACS parts of the windows offscreen against a real Orthanc: Echo in
// the settings, and the PACS window searching, listing, fetching into the
// record's folder and sending with an answer per item; screenshots left
// for a person to look at.
#include "dicom_files.h"
#include "orthanc.h"
#include "screenshots.h"

#include "window/pacs_dialog.h"
#include "window/pacs_settings_box.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace imagora {
namespace {

using test::Orthanc;

// Given to the windows as their text lookup. It ignores the number and returns the English text,
// so assertions compare plain English.
QString english(int, const char *fallback)
{
    return QString::fromUtf8(fallback);
}

// Runs the event loop until `done` or 60 s.
bool waitFor(const std::function<bool()> &done)
{
    // The condition is checked once more after the loop, so a condition met right at the 60 s
    // limit still counts. Events run in 50 ms slices, letting background work report back to the
    // widgets.
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Each test gets a fresh Orthanc with four pictures, plus settings that list it twice: once under
// its real title and once under a title it does not know.
class PacsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Orthanc::installed())
            GTEST_SKIP() << Orthanc::kProgram << " is not installed (Debian package orthanc)";
        const QString error = orthanc_.start({});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        QStringList files;
        // Jana Nováková: a CT study of three pictures; Petr Dvořák: one picture.
        char uid[100];
        // The buffer is reused, and each result is copied into a string before the next call
        // overwrites it. The three pictures of the first patient share this study and series, so
        // they list as one study with one series of three.
        const std::string study = dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT);
        const std::string series = dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT);
        for (int i = 0; i < 4; ++i) {
            test::DicomContent content;
            content.patientName = i < 3 ? "Nováková^Jana" : "Dvořák^Petr";
            content.patientId = i < 3 ? "8551011234" : "7001011111";
            const QString path = QDir(files_.path()).filePath(QStringLiteral("o%1.dcm").arg(i));
            ASSERT_TRUE(test::writeDicom(path, content));
            DcmFileFormat file;
            ASSERT_TRUE(file.loadFile(path.toLocal8Bit().constData()).good());
            DcmDataset &d = *file.getDataset();
            d.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
            // Only the first three files are regrouped. The fourth, belonging to the other
            // patient, keeps the UIDs writeDicom gave it.
            if (i < 3) {
                d.putAndInsertString(DCM_StudyInstanceUID, study.c_str());
                d.putAndInsertString(DCM_SeriesInstanceUID, series.c_str());
                d.putAndInsertString(DCM_SeriesDescription, "Hrudník");
                d.putAndInsertString(DCM_SeriesNumber, "1");
            }
            ASSERT_TRUE(file.saveFile(path.toLocal8Bit().constData(), EXS_LittleEndianExplicit).good());
            files << path;
        }
        ASSERT_EQ(orthanc_.store(files), 0);
        // The viewer uses the title and port that this Orthanc instance is set up to know as the
        // viewer.
        settings_.aeTitle = Orthanc::kViewerAe;
        settings_.receivePort = orthanc_.viewerPort();
        settings_.connectSeconds = 5;
        // Both nodes reach the same server. The second one's title, NOBODY, makes Orthanc refuse,
        // which the echo test relies on.
        settings_.nodes = {{"Orthanc", Orthanc::kAeTitle, "127.0.0.1", orthanc_.dicomPort(), {}},
                           {"Wrong title", "NOBODY", "127.0.0.1", orthanc_.dicomPort(), {}}};
    }

    Orthanc orthanc_;
    QTemporaryDir files_;
    PacsSettings settings_;
};

TEST_F(PacsWindowTest, EchoSaysWhatTheNodeAnswered)
{
    QWidget window;
    auto *box = new PacsSettingsBox(&window, english);
    (new QVBoxLayout(&window))->addWidget(box);
    box->load(settings_);
    window.show();
    box->echoButton()->click();
    // Echo runs in the background, so the loop must keep serving events until it ends.
    ASSERT_TRUE(waitFor([&] { return !box->echoRunning(); }));
    EXPECT_EQ(box->echoAnswer()->text(), QStringLiteral("The node answered."));
    test::shoot(window, "pacs_settings_echo.png");

    // Selects the node with the wrong title.
    box->nodeList()->setCurrentIndex(1);
    box->echoButton()->click();
    ASSERT_TRUE(waitFor([&] { return !box->echoRunning(); }));
    EXPECT_TRUE(box->echoAnswer()->text().startsWith(QStringLiteral("The node refused the connection")))
        << box->echoAnswer()->text().toStdString();

    // Edits reach the settings; a node added and left without a host is not kept.
    box->aeField()->setText("CHANGED");
    // The title edit above applies to node 1, which is still selected at that point. The added
    // node then has its host cleared, so store must drop it and keep just the two original nodes.
    box->addButton()->click();
    box->hostField()->clear();
    PacsSettings stored;
    box->store(stored);
    ASSERT_EQ(stored.nodes.size(), 2u);
    EXPECT_EQ(stored.nodes[1].aeTitle, QStringLiteral("CHANGED"));
}

TEST_F(PacsWindowTest, FindsFetchesAndSends)
{
    PacsDialog dialog(nullptr, settings_, english);
    QTemporaryDir record;
    QTemporaryDir work;
    const QString jpeg = QDir(work.path()).filePath(QStringLiteral("photo.jpg"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
    const QString broken = QDir(work.path()).filePath(QStringLiteral("broken.jpg"));
    // Opening for writing leaves an empty file, which the node is expected to refuse when sent.
    QFile(broken).open(QIODevice::WriteOnly);
    QStringList filed;
    // Collects the paths the dialog reports as filed after a fetch.
    dialog.fetched = [&](const QStringList &files) { filed = files; };
    // The record gives the patient ID in slashed form, a folder to file into, a UIDs file that
    // does not exist yet, and two items to send; the broken one has no date.
    dialog.setRecord({QStringLiteral("Nováková"), QStringLiteral("Jana"), QStringLiteral("855101/1234")}, record.path(),
                     QDir(work.path()).filePath(QStringLiteral("uids.ini")),
                     {{"photo.jpg", jpeg, false, QDateTime::currentDateTime()}, {"broken.jpg", broken, false, {}}});
    dialog.show();
    EXPECT_EQ(dialog.idField()->text(), QStringLiteral("855101/1234"));

    dialog.searchButton()->click();
    ASSERT_TRUE(waitFor([&] { return !dialog.working(); }));
    // Searching by the record's patient must find only that patient's single study. The status
    // line is printed if it does not.
    ASSERT_EQ(dialog.studyList()->topLevelItemCount(), 1) << dialog.statusLine()->text().toStdString();
    EXPECT_EQ(dialog.studyList()->topLevelItem(0)->text(1), QStringLiteral("Nováková Jana"));
    dialog.studyList()->setCurrentItem(dialog.studyList()->topLevelItem(0));
    // Selecting a study loads its series in the background, so the wait needs both idle and at
    // least one series row.
    ASSERT_TRUE(waitFor([&] { return !dialog.working() && dialog.seriesList()->topLevelItemCount() > 0; }));
    // Column 3 of the series row must show 3, matching the three pictures placed in that series.
    EXPECT_EQ(dialog.seriesList()->topLevelItem(0)->text(3), QStringLiteral("3"));
    dialog.seriesList()->setCurrentItem(dialog.seriesList()->topLevelItem(0));

    dialog.fetchButton()->click();
    ASSERT_TRUE(waitFor([&] { return !dialog.working(); }));
    EXPECT_EQ(filed.size(), 3) << dialog.statusLine()->text().toStdString();
    // The status must agree with the three paths passed to the fetched callback.
    EXPECT_EQ(dialog.statusLine()->text(), QStringLiteral("3 objects filed."));
    test::shoot(dialog, "pacs_find.png");

    // A bad date is caught before the node is asked.
    dialog.fromField()->setText("14.12.2026");
    dialog.searchButton()->click();
    EXPECT_FALSE(dialog.working());
    EXPECT_EQ(dialog.statusLine()->text(), QStringLiteral("Enter a date as YYYY-MM-DD."));

    // Tab 1 holds the record's items for sending.
    dialog.tabs()->setCurrentIndex(1);
    dialog.sendButton()->click();
    ASSERT_TRUE(waitFor([&] { return !dialog.working(); }));
    // Items keep the order given to setRecord. The photo is stored, while the empty file gets a
    // non-empty reason that is not "Stored", and the total counts only the success.
    EXPECT_EQ(dialog.itemList()->topLevelItem(0)->text(1), QStringLiteral("Stored"));
    EXPECT_FALSE(dialog.itemList()->topLevelItem(1)->text(1).isEmpty()) << "a refused item says why";
    EXPECT_NE(dialog.itemList()->topLevelItem(1)->text(1), QStringLiteral("Stored"));
    EXPECT_EQ(dialog.statusLine()->text(), QStringLiteral("Sent 1 of 2 items."));
    test::shoot(dialog, "pacs_send.png");
}

TEST_F(PacsWindowTest, WithoutANodeItSaysSo)
{
    // Empty settings list no node, so searching stops immediately with a hint instead of starting
    // work.
    PacsDialog dialog(nullptr, PacsSettings{}, english);
    dialog.show();
    dialog.searchButton()->click();
    EXPECT_FALSE(dialog.working());
    EXPECT_EQ(dialog.statusLine()->text(), QStringLiteral("No PACS node is set up (Settings)."));
}

}  // namespace
}  // namespace imagora
