// The print window of the viewer in this process, with both libraries
// loaded from the program's folder: F6, the options per item kind, the
// printer name, a picture with its report and a three-page document printed
// to the PDF printer and read back, jobs that must not leave a file, and
// a running job cancelled, its window closed or destroyed.
// Screenshots of the window and the rendered pages go to the build tree.
#include "pdf_pages.h"
#include "print/dialog.h"
#include "record/work_folder.h"
#include "window/viewer_window.h"
#include "window_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>

namespace imagora {
namespace {

int serial = 0;

const QString kNoPrinter = "Tiskárna není k dispozici.";

// Waits for the job the print window runs; whether it is over.
bool jobOver(const PrintDialog &print)
{
    return QTest::qWaitFor([&] { return !print.printing(); }, 120000);
}

// `text` that keeps the job in its first page until the job is asked to
// stop (a minute at most), so that the job is surely running meanwhile.
TextPrinter heldUntilStopped(const PrintTask &task, TextPrinter text, std::atomic<bool> *held = nullptr)
{
    return [&task, text, held](QPainter &painter, const QRect &area, int first) {
        if (first == 0) {
            if (held)
                *held = true;
            for (int i = 0; i < 60000 && !task.stopping(); ++i)
                QThread::msleep(1);
        }
        return text(painter, area, first);
    };
}

// Whether this process has no print job's thread left, after a moment
// for the system to let an ended thread go.
bool noJobThread()
{
    return QTest::qWaitFor([] {
        for (const QString &id : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name("/proc/self/task/" + id + "/comm");
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == kPrintThreadName)
                return false;
        }
        return true;
    }, 10000);
}

class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The print window's texts as a Czech user reads them.
        useLanguage('C');
        here = QString::fromStdString(root->path()) + "/case" + QString::number(++serial);
        data = here + "/acquired";
        QDir().mkpath(data);
        QDir().mkpath(IMAGORA_SCREENSHOTS);
    }

    std::unique_ptr<ViewerWindow> viewer()
    {
        Startup s;
        s.program = {"imagora_scan", "scan", IMAGORA_FOLDER};
        s.settingsFile = here + "/imagora_scan@u.ini";
        s.settings.dataPath = data;
        s.settings.trueSize = false;
        QString error;
        s.workFolder = prepareWorkFolder(here + "/temp", "imagora_scan", error);
        EXPECT_FALSE(s.workFolder.isEmpty()) << error.toStdString();
        auto form = std::make_unique<ViewerWindow>(api, std::move(s));
        form->start();
        form->show();
        form->askSave = [] { return QMessageBox::No; };
        form->findChild<QComboBox *>("ComboBox1")->setEditText("Kontrola kolena");
        return form;
    }

    void picture(const QString &name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(data + "/" + name));
    }

    void document(const QString &name, int lines)
    {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
        for (int i = 1; i <= lines; ++i)
            rtf += "Line " + QByteArray::number(i).rightJustified(3, '0') + " of the document\\par ";
        rtf += "}";
        QFile file(data + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
    }

    // F6 as the user presses it: in the active main window.
    static void pressF6(QWidget &form)
    {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_F6);
    }

    // Prints the current item into `file` with the Print button.
    static void printTo(ViewerWindow &form, const QString &file)
    {
        PrintDialog *print = form.printDialog();
        print->selectPrinter(pdfPrinterName());
        print->askPdfFile = [file] { return file; };
        pressF6(form);
        ASSERT_TRUE(print->isVisible());
        QTest::mouseClick(print->printButton(), Qt::LeftButton);
        ASSERT_TRUE(jobOver(*print));
    }

    QString here, data;
};

TEST_F(PrintWindow, F6OptionsPrinterNameAndPlace)
{
    picture("a.jpg", {40, 30}, Qt::gray);
    document("b.rtf", 3);
    {
        auto form = viewer();
        PrintDialog *print = form->printDialog();
        ASSERT_TRUE(print);
        EXPECT_FALSE(print->isVisible());
        pressF6(*form);
        ASSERT_TRUE(print->isVisible());
        EXPECT_FALSE(print->printerName().isEmpty());
        EXPECT_TRUE(print->printButton()->isEnabled());
        EXPECT_EQ(print->printButton()->text(), "&Tisknout");
        EXPECT_EQ(print->cancelButton()->text(), "&Storno");

        // A long name loses its beginning, never its end.
        const QString longName = "Laserova tiskarna v ordinaci doktorky Novakove, druhe patro, dvere vlevo";
        print->selectPrinter(longName);
        EXPECT_TRUE(print->shownPrinterName().startsWith("..."));
        EXPECT_TRUE(longName.endsWith(print->shownPrinterName().mid(3)));
        EXPECT_LT(print->shownPrinterName().size(), longName.size());
        print->selectPrinter(pdfPrinterName());
        print->grab().save(IMAGORA_SCREENSHOTS "/print-window.png");

        // Invert and marks do not apply to a document.
        const struct {
            int item;
            bool pictureOptions;
        } cases[] = {{1, false}, {0, true}};
        for (const auto &c : cases) {
            form->selectItem(c.item);
            EXPECT_EQ(print->invertBox()->isEnabled(), c.pictureOptions);
            EXPECT_EQ(print->marksBox()->isEnabled(), c.pictureOptions);
            EXPECT_TRUE(print->blendBox()->isEnabled());
        }

        // A picture prints as it is shown, with its marks, unless chosen otherwise.
        EXPECT_FALSE(print->invertBox()->isChecked());
        EXPECT_TRUE(print->marksBox()->isChecked());
        print->move(123, 77);
        print->marksBox()->setChecked(false);
        QTest::keyClick(print, Qt::Key_Escape);
        EXPECT_FALSE(print->isVisible());
        pressF6(*form);
        EXPECT_TRUE(print->isVisible());
        pressF6(*form);
        EXPECT_FALSE(print->isVisible());
        EXPECT_TRUE(form->close());
    }
    const Settings stored = readSettings(api, here + "/imagora_scan@u.ini");
    EXPECT_EQ(stored.printPlace, QPoint(123, 77));
    EXPECT_FALSE(stored.maskPrint);
    EXPECT_EQ(stored.printer, pdfPrinterName());
}

TEST_F(PrintWindow, APictureWithItsReport)
{
    picture("wide.png", {3000, 1000}, Qt::blue);
    auto form = viewer();
    form->setReportRtf("{\\rtf1\\ansi Finding: no fracture.\\par}");
    // The first PDF is offered in the user's folders under the record's
    // date (no name in stand-alone mode); a name typed without ".pdf" gets it.
    const QString file = here + "/picture.pdf";
    printTo(*form, here + "/picture");
    EXPECT_EQ(form->printDialog()->lastResult().outcome, PrintOutcome::Printed);
    const QString offered = form->printDialog()->offeredPdfFile();
    EXPECT_TRUE(offered.startsWith(QDir::homePath() + "/")) << offered.toStdString();
    EXPECT_TRUE(QRegularExpression("/\\d{4}-\\d\\d-\\d\\d\\.pdf$").match(offered).hasMatch()) << offered.toStdString();
    EXPECT_FALSE(QFile::exists(here + "/picture"));
    EXPECT_FALSE(form->printDialog()->isVisible());
    ASSERT_EQ(test::pdfPages(file), 1);
    const QString text = test::pdfText(file, 1);
    for (const char *part : {"Kontrola kolena", "Popis", "Finding: no fracture.", "Imagora "})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Jméno:")) << "no name in stand-alone mode, so no label";
    // As shown (the default): blue, 18 x 6 cm, centred.
    const QImage page = test::pdfPage(file, 1, 127, IMAGORA_SCREENSHOTS "/print-page-picture");
    const QRect blue = test::colourBox(page, Qt::blue);
    EXPECT_NEAR(blue.width(), 900, 4);
    EXPECT_NEAR(blue.height(), 300, 4);
    EXPECT_NEAR(blue.center().x(), 500, 4);
    EXPECT_NEAR(blue.center().y(), 517, 4);
    // The next one is offered where the last one went.
    PrintDialog *print = form->printDialog();
    print->askPdfFile = [this] { return here + "/again.PDF"; };
    form->togglePrint();
    ASSERT_TRUE(print->isVisible());
    QTest::mouseClick(print->printButton(), Qt::LeftButton);
    ASSERT_TRUE(jobOver(*print));
    EXPECT_EQ(QFileInfo(form->printDialog()->offeredPdfFile()).absolutePath(), here);
    EXPECT_TRUE(QFile::exists(here + "/again.PDF"));
    form->close();
}

TEST_F(PrintWindow, AThreePageDocumentWithAHeaderOnEveryPage)
{
    document("long.rtf", 140);
    auto form = viewer();
    const QString file = here + "/document.pdf";
    printTo(*form, file);
    ASSERT_EQ(form->printDialog()->lastResult().outcome, PrintOutcome::Printed);
    ASSERT_EQ(test::pdfPages(file), 3);
    QString all;
    for (int n = 1; n <= 3; ++n) {
        const QString text = test::pdfText(file, n);
        EXPECT_TRUE(text.contains("Kontrola kolena")) << "header on page " << n;
        EXPECT_TRUE(text.contains("of the document")) << "no blank page: " << n;
        test::pdfPage(file, n, 50, QString(IMAGORA_SCREENSHOTS "/print-page-document-%1").arg(n));
        all += text;
    }
    for (const char *line : {"Line 001 ", "Line 070 ", "Line 140 "})
        EXPECT_EQ(all.count(line), 1) << line;
    form->close();
}

TEST_F(PrintWindow, JobsThatPrintNothing)
{
    picture("a.jpg", {40, 30}, Qt::gray);
    document("long.rtf", 140);
    auto form = viewer();
    ASSERT_EQ(form->itemNames(), (QStringList{"a.jpg", "long.rtf"}));
    form->selectItem(1);
    PrintDialog *print = form->printDialog();
    QStringList logged;
    const auto log = print->logLine;
    print->logLine = [&](int number, const QString &line) {
        logged << QString::number(number) + " " + line;
        log(number, line);
    };
    // The job is held in its first page until it is asked to stop; what
    // happens meanwhile.
    const auto viewerContent = print->content;
    bool hold = false;
    print->content = [&] {
        std::optional<PrintContent> page = viewerContent();
        if (page && hold)
            page->text = heldUntilStopped(print->task(), page->text);
        return page;
    };
    const auto storno = [print] { QTest::mouseClick(print->cancelButton(), Qt::LeftButton); };
    // The main window goes on while the job prints its own copy; closing it
    // stops the job.
    const auto closeAndMove = [&form] {
        QTest::mouseClick(form->findChild<QToolButton *>("SpeedButtonNext"), Qt::LeftButton);
        EXPECT_EQ(form->currentIndex(), 0);
        EXPECT_FALSE(form->close());
        form->selectItem(1);
    };
    const struct {
        const char *what;
        QString printer;
        QString file;
        std::function<void()> during;
        PrintOutcome outcome;
        bool message;
        QString why;     // in the reason of the result
        QString logged;  // the start of the last log line
    } cases[] = {
        {"Storno after the first page", pdfPrinterName(), here + "/cancelled.pdf", storno, PrintOutcome::Cancelled,
         false, "cancelled", "100 Print on the PDF file"},
        {"the main window closed and moved on during the job", pdfPrinterName(), here + "/closed.pdf", closeAndMove,
         PrintOutcome::Cancelled, false, "cancelled", "100 Print on the PDF file"},
        {"a PDF file that cannot be written", pdfPrinterName(), here + "/no folder/x.pdf", {}, PrintOutcome::Failed,
         true, "no folder/x.pdf", "181 " + kNoPrinter},
        {"a printer that does not answer", "Tiskarna v kartoteke", here + "/never.pdf", {}, PrintOutcome::Failed, true,
         "Tiskarna v kartoteke", "181 " + kNoPrinter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        print->selectPrinter(c.printer);
        print->askPdfFile = [&] { return c.file; };
        print->show();
        hold = bool(c.during);
        QTest::mouseClick(print->printButton(), Qt::LeftButton);
        if (c.during)
            c.during();
        ASSERT_TRUE(jobOver(*print));
        EXPECT_EQ(print->lastResult().outcome, c.outcome);
        EXPECT_TRUE(print->lastResult().error.contains(c.why)) << print->lastResult().error.toStdString();
        EXPECT_EQ(form->lastMessage() == kNoPrinter, c.message) << form->lastMessage().toStdString();
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_TRUE(logged.last().startsWith(c.logged)) << logged.last().toStdString();
        EXPECT_FALSE(QFile::exists(c.file));
        EXPECT_FALSE(print->printing());
        EXPECT_EQ(form->currentIndex(), 1);
        EXPECT_TRUE(form->isVisible());
        print->hide();
    }
    // The print button with a printer that does not answer: the message
    // instead of the window.
    form->togglePrint();
    EXPECT_FALSE(print->isVisible());
    EXPECT_EQ(form->lastMessage(), kNoPrinter);
    EXPECT_TRUE(logged.last().startsWith("180 ")) << logged.last().toStdString();
    form->close();
}

TEST_F(PrintWindow, TheRememberedPrinterOnlyWhileItIsThere)
{
    const struct {
        bool remember;
        QString stored;
        QString selected;
    } cases[] = {
        {true, pdfPrinterName(), pdfPrinterName()},
        {true, "Zmizela tiskarna", defaultPrinterName()},
        {false, "Zmizela tiskarna", defaultPrinterName()},
    };
    for (const auto &c : cases) {
        Settings settings;
        settings.rememberPrinter = c.remember;
        settings.printer = c.stored;
        PrintDialog print(nullptr, settings, [](int, const char *fallback) { return QString::fromUtf8(fallback); });
        EXPECT_EQ(print.printerName(), c.selected) << c.stored.toStdString();
    }
}

// A running job stopped from the print window: through its stop flag
// (Storno, Escape) it ends cancelled; closing or destroying the window
// cancels it and waits for it. Each leaves no file and no thread.
TEST_F(PrintWindow, ARunningJobStopsWithItsWindow)
{
    enum class Stop { Storno, Escape, Close, Destroy };
    const struct {
        const char *what;
        Stop stop;
    } cases[] = {
        {"Storno", Stop::Storno},
        {"Escape", Stop::Escape},
        {"the print window closed", Stop::Close},
        {"the print window destroyed", Stop::Destroy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        auto print = std::make_unique<PrintDialog>(nullptr, settings,
                                                   [](int, const char *fallback) { return QString::fromUtf8(fallback); });
        QStringList logged;
        print->logLine = [&](int number, const QString &line) { logged << QString::number(number) + " " + line; };
        std::atomic<bool> held{false};
        const PrintTask &task = print->task();
        print->content = [&] {
            PrintContent page;
            page.header.version = "Imagora";
            page.document = true;
            page.pages = 3;
            page.text = heldUntilStopped(task, [](QPainter &painter, const QRect &area, int first) {
                painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, "Page " + QString::number(first + 1));
                return first < 2 ? first + 1 : 0;
            }, &held);
            return std::optional<PrintContent>(page);
        };
        const QString file = here + "/stopped.pdf";
        print->askPdfFile = [&] { return file; };
        print->selectPrinter(pdfPrinterName());
        print->show();
        QTest::mouseClick(print->printButton(), Qt::LeftButton);
        ASSERT_TRUE(print->printing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 60000)) << "the job reached its first page";
        EXPECT_TRUE(print->progressBar()->isVisible());
        EXPECT_EQ(print->progressBar()->maximum(), 3);
        EXPECT_FALSE(print->printButton()->isEnabled());
        EXPECT_FALSE(print->setupButton()->isEnabled());
        switch (c.stop) {
        case Stop::Storno:
            QTest::mouseClick(print->cancelButton(), Qt::LeftButton);
            ASSERT_TRUE(jobOver(*print));
            break;
        case Stop::Escape:
            QTest::keyClick(print.get(), Qt::Key_Escape);
            ASSERT_TRUE(jobOver(*print));
            break;
        case Stop::Close:
            // Over when close() returns, without waiting for the window's queue.
            EXPECT_TRUE(print->close());
            EXPECT_FALSE(print->printing());
            break;
        case Stop::Destroy:
            print.reset();
            break;
        }
        EXPECT_TRUE(noJobThread());
        EXPECT_FALSE(QFile::exists(file));
        if (!print)
            continue;
        EXPECT_EQ(print->lastResult().outcome, PrintOutcome::Cancelled);
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_EQ(logged.last(), "100 Print on the PDF file " + file + " cancelled; nothing printed");
        EXPECT_FALSE(print->isVisible());
        EXPECT_FALSE(print->progressBar()->isVisibleTo(print.get()));
        EXPECT_TRUE(print->printButton()->isEnabled());
    }
}

}  // namespace
}  // namespace imagora
