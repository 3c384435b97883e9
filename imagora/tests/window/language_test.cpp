// The viewer's windows speak one language: with Czech and with English
// chosen, every text a person reads in the main window (with the menus of
// the Save and Load buttons and the picture's context menu), the settings,
// print, foil and about windows, a message box and the save question is
// compared with the other language's texts of the table and the word lists.
#include "kartex.h"
#include "print/dialog.h"
#include "record/data.h"
#include "record/work_folder.h"
#include "support/scoped_env.h"
#include "video/decoder.h"
#include "window/file_ask.h"
#include "window/foil_dialog.h"
#include "window/picture_tools.h"
#include "window/settings_dialog.h"
#include "window/viewer_window.h"
#include "window_main.h"
#include "window_texts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace imagora {
namespace {

using tavro::window_texts::foreignTexts;
using tavro::window_texts::readTable;
using tavro::window_texts::Table;
using tavro::window_texts::visibleTexts;

int serial = 0;

std::vector<uint8_t> pictureBytes(const QString &path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    image.save(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

class WindowLanguage : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override
    {
        letter = GetParam();
        ASSERT_EQ(useLanguage(letter), letter);
        table = readTable(IMAGORA_TEXTS);
        ASSERT_FALSE(table.czech.empty());
        here = QString::fromStdString(root->path()) + "/language" + QString::number(++serial);
        QDir().mkpath(here + "/db");
    }

    void TearDown() override { useLanguage('E'); }

    Startup startup()
    {
        Startup s;
        s.program = {"imagora_scan", "scan", IMAGORA_FOLDER};
        s.connected = true;
        s.settingsFile = here + "/imagora_scan@u.ini";
        QString error;
        s.workFolder = prepareWorkFolder(here + "/temp", "imagora_scan", error);
        emptyFolder(s.workFolder);
        return s;
    }

    // The texts of `window` that belong to the other language, with what
    // the window shows when there are any; texts the library writes for a
    // missing text ("#id0042", "??? - file") count too. A picture of the
    // window is kept in the build tree.
    void expectOneLanguage(QWidget *window, const char *what)
    {
        QDir().mkpath(IMAGORA_SCREENSHOTS);
        window->grab().save(QString(IMAGORA_SCREENSHOTS) + "/language-" + letter + "-" +
                            QString(what).replace(' ', '-') + ".png");
        const QStringList shown = visibleTexts(window);
        EXPECT_FALSE(shown.isEmpty()) << what;
        QStringList wrong = foreignTexts(shown, letter, {table}, allowed);
        for (const QString &text : shown)
            if (text.contains("???") || text.contains("#id"))
                wrong << text;
        EXPECT_TRUE(wrong.isEmpty()) << what << " in " << letter << ": " << wrong.join(" | ").toStdString()
                                     << "\n  shown: " << shown.join(" | ").toStdString();
    }

    QString text(int number) const
    {
        const auto &texts = letter == 'C' ? table.czech : table.english;
        const auto found = texts.find(number);
        return found == texts.end() ? QString() : QString(found->second).remove('&');
    }

    char letter = 'E';
    Table table;
    QString here;
    QStringList allowed;
};

TEST_P(WindowLanguage, EveryWindowSpeaksOneLanguage)
{
    // The viewer takes over the language of the database program that
    // started it, which follows the user's locale.
    tavro::test::ScopedEnv env;
    env.set("LC_ALL", letter == 'C' ? "cs_CZ.UTF-8" : "C");
    test::Kartex kartex({"--workplace", "Reception", "--user", "doctor", "--database", here + "/db"});
    ASSERT_FALSE(kartex.expect("patient 1").isEmpty());
    StoredRecord record;
    record.title = "RTG";
    StoredItem chest;
    chest.name = "chest.bmp";
    chest.data = pictureBytes(here + "/chest.bmp");
    record.items = {chest};
    QFile block(here + "/block");
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    const std::vector<uint8_t> data = writeRecordData(record, BlockForm::Database).value();
    block.write(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    block.close();
    kartex.send("record scan 20261213 130000 " + block.fileName());
    ASSERT_TRUE(kartex.expect("record scan").endsWith(" saved"));

    ViewerWindow form(api, startup());
    form.start();
    form.show();
    ASSERT_EQ(kartex.expect("satellite ready"), "satellite ready");
    ASSERT_EQ(form.itemNames(), QStringList{"chest.bmp"});
    // Names, the record and the version are no language's.
    allowed = {form.windowTitle(), form.patientText(), form.birthNumberText(), form.versionText(), "RTG"};

    const QStringList main = visibleTexts(&form);
    // The menus of Save and Load and the picture's context menu are read
    // with the main window.
    for (int menuText : {70, 74, 31, 80, 131})
        EXPECT_TRUE(main.contains(text(menuText))) << text(menuText).toStdString();
    EXPECT_TRUE(form.statusText().endsWith(" " + text(115))) << form.statusText().toStdString();
    expectOneLanguage(&form, "main window");

    form.toggleSettings();
    ASSERT_TRUE(form.settingsDialog()->isVisible());
    expectOneLanguage(form.settingsDialog(), "settings window");
    form.toggleSettings();

    form.printDialog()->selectPrinter(pdfPrinterName());
    form.togglePrint();
    ASSERT_TRUE(form.printDialog()->isVisible());
    expectOneLanguage(form.printDialog(), "print window");
    form.togglePrint();

    QTest::keyClick(&form, Qt::Key_F8);
    ASSERT_TRUE(form.pictureTools()->foilDialog()->isVisible());
    expectOneLanguage(form.pictureTools()->foilDialog(), "foil window");
    QTest::keyClick(&form, Qt::Key_F8);

    form.showAbout();
    QWidget *about = form.findChild<QWidget *>("AboutWindow");
    ASSERT_TRUE(about);
    expectOneLanguage(about, "about window");

    // A message (a record file that cannot be written) and Qt's own buttons.
    EXPECT_FALSE(form.saveToFile(here + "/no folder/record.rec"));
    QMessageBox *message = form.findChild<QMessageBox *>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), text(44));
    expectOneLanguage(message, "message box");

    // The save question at close, with Yes, No and Cancel of Qt's.
    form.setReportRtf("{\\rtf1 changed}");
    bool asked = false;
    QTimer::singleShot(0, &form, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = true;
        EXPECT_EQ(box->windowTitle(), text(55));
        EXPECT_EQ(box->informativeText(), text(42));
        expectOneLanguage(box, "save question");
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(form.askSave(), QMessageBox::Cancel);
    EXPECT_TRUE(asked);

    // Qt's standard dialogs follow the language too.
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    colours.show();
    expectOneLanguage(&colours, "colour dialog");

    // The viewer's file dialog, the type of a folder in its list too.
    QDir().mkpath(here + "/files/inner");
    QString folderType;
    QTimer::singleShot(0, &form, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *files = qobject_cast<QFileSystemModel *>(dialog->proxyModel()->sourceModel());
        if (files) {
            const QModelIndex inner = dialog->proxyModel()->mapFromSource(files->index(here + "/files/inner", 2));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !inner.data().toString().isEmpty(); }, 5000));
            folderType = inner.data().toString();
        }
        expectOneLanguage(dialog, "file dialog");
        dialog->reject();
    });
    EXPECT_TRUE(askFile(&form, FileAsk::Save, here + "/files/x.pdf", "PDF (*.pdf)", "pdf").isEmpty());
    EXPECT_EQ(folderType, letter == 'C' ? QString("Složka") : QString("Folder"));

    form.askSave = [] { return QMessageBox::No; };
    form.close();
}

INSTANTIATE_TEST_SUITE_P(CzechAndEnglish, WindowLanguage, ::testing::Values('C', 'E'),
                         [](const ::testing::TestParamInfo<char> &info) {
                             return std::string(info.param == 'C' ? "Czech" : "English");
                         });

// Every text of the table has its Czech and its English entry, so that
// neither language falls back to the other's.
TEST(TextTable, EveryTextInBothLanguages)
{
    const Table table = readTable(IMAGORA_TEXTS);
    ASSERT_GT(table.czech.size(), 50u);
    for (const auto &[number, czech] : table.czech) {
        const auto english = table.english.find(number);
        EXPECT_TRUE(english != table.english.end() && !english->second.isEmpty()) << "no English " << number;
        EXPECT_FALSE(czech.isEmpty()) << "empty Czech " << number;
    }
    for (const auto &[number, english] : table.english)
        EXPECT_TRUE(table.czech.count(number)) << "no Czech " << number;
}

// The library reads texts only up to the table's last number: a block of
// lower numbers added at the end would hide every text above them.
TEST(TextTable, NumbersNeverFallBack)
{
    QFile file(IMAGORA_TEXTS);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int last = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        bool number = false;
        const int at = line.left(5).toInt(&number);
        if (!number || line.size() < 7)
            continue;
        EXPECT_GE(at, last) << line.toStdString();
        last = at;
    }
    EXPECT_GT(last, 700);
}

// The DICOM tags and the marks drawn on a picture are different things and
// must not share a Czech word: the marks are "Značky" (29).
TEST(TextTable, TheDicomTagsAreNotCalledMarks)
{
    const Table table = readTable(IMAGORA_TEXTS);
    const QString marks = table.czech.at(29);
    for (const int number : {614, 615})
        EXPECT_FALSE(table.czech.at(number).contains(marks, Qt::CaseInsensitive)) << table.czech.at(number).toStdString();
}

// The words a video error falls back to without a text table are the
// table's English text of that error's number; `None` has neither.
TEST(TextTable, EachVideoErrorFallsBackToItsOwnEnglishText)
{
    const Table table = readTable(IMAGORA_TEXTS);
    for (VideoError error : {VideoError::BadFormat, VideoError::Memory, VideoError::Read, VideoError::CannotOpen}) {
        const auto english = table.english.find(videoErrorText(error));
        ASSERT_TRUE(english != table.english.end()) << videoErrorText(error);
        EXPECT_EQ(english->second, QString::fromUtf8(videoErrorFallback(error)));
    }
    EXPECT_EQ(videoErrorText(VideoError::None), 0);
    EXPECT_STREQ(videoErrorFallback(VideoError::None), "");
}

// A language the table lacks (German) reads as English: the library takes
// the English texts, and Qt's buttons and formats follow them, not the
// locale.
TEST(TextTable, ALanguageWithoutTextsReadsAsEnglish)
{
    EXPECT_EQ(useLanguage('D'), 'E');
    EXPECT_EQ(tavro::client::fromLibrary(api.C07_Tx(36)), "&Cancel");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(useLanguage('C'), 'C');
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Zrušit");
    useLanguage('E');
}

}  // namespace
}  // namespace imagora
