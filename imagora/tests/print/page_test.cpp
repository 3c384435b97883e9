// The printed page on the PDF printer, read back with the poppler tools:
// where the picture lands and at which size, what the header says, where
// the marks go, documents page by page, text recorded ahead and played on
// another thread, and jobs that must leave no file.
// Rendered pages are kept as PNG under the build tree.
#include "pdf_pages.h"
#include "picture/view.h"
#include "print/job.h"
#include "print/page.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QThread>

#include <memory>
#include <vector>

namespace imagora {
namespace {

constexpr int kDpi = 127;            // pages read back at 50 pixels per centimetre
constexpr double kPerCm = kDpi / 2.54;

QRect cmBox(double left, double top, double right, double bottom)
{
    return QRect(QPoint(int(std::lround(left * kPerCm)), int(std::lround(top * kPerCm))),
                 QPoint(int(std::lround(right * kPerCm)) - 1, int(std::lround(bottom * kPerCm)) - 1));
}

// Edges within four pixels (0.08 cm) of the expected ones: the viewer
// smooths colour edges of a scaled picture over a few pixels.
::testing::AssertionResult near(const QRect &got, const QRect &want)
{
    for (auto [a, b] : {std::pair{got.left(), want.left()}, {got.top(), want.top()}, {got.right(), want.right()},
                        {got.bottom(), want.bottom()}})
        if (std::abs(a - b) > 4)
            return ::testing::AssertionFailure()
                   << "got " << got.x() << "," << got.y() << " " << got.width() << "x" << got.height() << " want "
                   << want.x() << "," << want.y() << " " << want.width() << "x" << want.height();
    return ::testing::AssertionSuccess();
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture in four coloured quarters: red, green / blue, yellow.
QImage quarters(QSize size)
{
    QImage image = filled(size, Qt::red);
    QPainter p(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

class Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = QString::fromStdString(root.path());
        QDir().mkpath(IMAGORA_SCREENSHOTS);
    }

    static PrintContent content()
    {
        PrintContent c;
        c.header = {"Pacient:", "Novakova Jana", "Rodne cislo:", "855215/0002", "RTG hrudniku",
                    QDateTime(QDate(2026, 12, 13), QTime(9, 30)), {}, "Imagora 1.0"};
        c.header.logo = filled({100, 22}, QColor(0, 128, 128));
        c.caption = "Popis";
        c.footer = "Vytisteno programem Imagora";
        c.text = [](QPainter &p, const QRect &area, int first) {
            p.setFont(QFont("Arial", 10));
            p.drawText(area, Qt::AlignLeft | Qt::AlignTop, "Report line");
            return first * 0;
        };
        return c;
    }

    // Prints `c` to a file of the test, renders page `page` and keeps it
    // as `name`.png among the screenshots.
    QImage print(const PrintContent &c, const char *name, int page = 1)
    {
        file = folder + "/" + name + ".pdf";
        const PrintResult result = printToPdf(file, c, "Imagora 1.0", {});
        EXPECT_EQ(result.outcome, PrintOutcome::Printed) << result.error.toStdString();
        return test::pdfPage(file, page, kDpi, QString(IMAGORA_SCREENSHOTS "/") + name);
    }

    tavro::test::TempRoot root;
    QString folder, file;
};

TEST_F(Page, PicturePlaceSizeAndColours)
{
    const struct {
        const char *name;
        QImage picture;
        bool trueSize, invert;
        std::optional<Foil> foil;
        QColor printed;   // the colour to look for
        QRect box;        // where it lies
    } cases[] = {
        // 18 cm wide and 6 cm high, centred in the 13.5 cm of the area.
        {"print-fit", filled({3000, 1000}, Qt::blue), false, false, {}, Qt::blue, cmBox(1, 7.35, 19, 13.35)},
        {"print-inverted", filled({3000, 1000}, Qt::blue), false, true, {}, Qt::yellow, cmBox(1, 7.35, 19, 13.35)},
        {"print-foil", filled({1000, 3000}, Qt::white), false, false, Foil{true, 128, QColor(255, 0, 0)},
         QColor(255, 127, 127), cmBox(10 - 2.25, 3.6, 10 + 2.25, 17.1)},
        // At 96 dpi on the screen 96 pixels are 2.54 cm, centred.
        {"print-true-small", filled({96, 96}, Qt::blue), true, false, {}, Qt::blue,
         cmBox(10 - 1.27, 10.35 - 1.27, 10 + 1.27, 10.35 + 1.27)},
        // 79.4 x 52.9 cm cut to the area evenly: the quarters meet in its centre.
        {"print-true-cut", quarters({3000, 2000}), true, false, {}, Qt::red, cmBox(1, 3.6, 10, 10.35)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintContent page = content();
        page.picture = PrintPicture{c.picture, c.trueSize, {96, 96}, c.invert, c.foil, {}, {}, {}, {}};
        const QImage rendered = print(page, c.name);
        ASSERT_FALSE(rendered.isNull());
        EXPECT_TRUE(near(test::colourBox(rendered, c.printed), c.box));
        if (QString(c.name) == "print-true-cut") {
            EXPECT_TRUE(near(test::colourBox(rendered, Qt::yellow), cmBox(10, 10.35, 19, 17.1)));
            EXPECT_TRUE(near(test::colourBox(rendered, Qt::green), cmBox(10, 3.6, 19, 10.35)));
        }
    }
    EXPECT_TRUE(test::pdfInfo(file).contains("x 842 pts (A4)")) << test::pdfInfo(file).toStdString();
    EXPECT_TRUE(test::pdfInfo(file).contains("Imagora 1.0"));
}

TEST_F(Page, HeaderLeavesOutTheLabelOfAnEmptyValue)
{
    const struct {
        QString name, birth;
    } cases[] = {{"Novakova Jana", "855215/0002"}, {"", "855215/0002"}, {"Novakova Jana", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "/" + c.birth.toStdString());
        PrintContent page = content();
        page.header.name = c.name;
        page.header.birthNumber = c.birth;
        print(page, "print-header");
        const QString text = test::pdfText(file, 1);
        EXPECT_EQ(text.contains("Pacient:"), !c.name.isEmpty()) << text.toStdString();
        EXPECT_EQ(text.contains("Rodne cislo:"), !c.birth.isEmpty());
        for (const char *always : {"RTG hrudniku", "Imagora 1.0", "Popis", "Report line", "Vytisteno programem"})
            EXPECT_TRUE(text.contains(always)) << always;
        EXPECT_TRUE(text.contains("2026")) << "record time";
    }
}

// Whether two texts of the header are drawn over each other: they share a
// line (the middle of one lies within the other's height; the two lines
// at the left are stacked closer than a line's full height) and their
// widths meet.
bool overprints(const QRect &a, const QRect &b)
{
    const bool sameLine = (a.center().y() >= b.top() && a.center().y() <= b.bottom()) ||
                          (b.center().y() >= a.top() && b.center().y() <= a.bottom());
    return sameLine && a.left() <= b.right() && b.left() <= a.right();
}

// The header is measured in the font the system really gives: with wider
// fonts than the one asked for, or long values, no text is drawn over
// another and every one stays in the box; the values are kept whole where
// there is room.
TEST_F(Page, HeaderTextsNeverOverlapWhateverTheFont)
{
    QImage sheet(2480, 3508, QImage::Format_RGB32);  // A4 at 300 dpi
    sheet.setDotsPerMeterX(11811);
    sheet.setDotsPerMeterY(11811);
    const double perCm = 300 / 2.54;
    const QRect box(QPoint(int(1 * perCm), int(1.5 * perCm)), QPoint(int(19 * perCm), int(2.7 * perCm)));
    const QString longName = "Procházková-Novotná Marie Magdalena Alžběta";
    const QString longExam = "CT hrudníku a břicha s kontrastní látkou, kontrola po operaci";
    const struct {
        const char *family;
        QString name, examination;
        bool nameWhole;
    } cases[] = {
        {"Liberation Sans", "Novakova Jana", "RTG hrudniku", true},
        {"DejaVu Sans", "Novakova Jana", "RTG hrudniku", true},
        {"DejaVu Sans Mono", "Novakova Jana", longExam, true},
        {"DejaVu Sans", longName, longExam, true},
        {"DejaVu Serif", longName + " " + longName, longExam, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.family) + " / " + c.name.toStdString());
        PrintHeader header = content().header;
        header.name = c.name;
        header.examination = c.examination;
        const HeaderLayout layout = headerLayout(header, box, perCm, perCm, &sheet, c.family);
        ASSERT_GE(layout.texts.size(), 5u);  // the version, the labels and values at least
        for (std::size_t i = 0; i < layout.texts.size(); ++i) {
            const HeaderText &a = layout.texts[i];
            EXPECT_TRUE(box.contains(a.place)) << a.text.toStdString();
            EXPECT_FALSE(a.place.intersects(layout.logo)) << a.text.toStdString();
            for (std::size_t j = i + 1; j < layout.texts.size(); ++j)
                EXPECT_FALSE(overprints(a.place, layout.texts[j].place))
                    << a.text.toStdString() << " | " << layout.texts[j].text.toStdString();
        }
        const bool whole = std::any_of(layout.texts.begin(), layout.texts.end(),
                                       [&](const HeaderText &t) { return t.text == c.name; });
        EXPECT_EQ(whole, c.nameWhole);
        EXPECT_TRUE(std::any_of(layout.texts.begin(), layout.texts.end(),
                                [](const HeaderText &t) { return t.text == "855215/0002"; }));
    }
}

// A measurement is printed where the screen shows it, on the same picture
// pixels; its label goes beside it on paper too.
TEST_F(Page, MeasurementsLieWhereTheScreenShowsThem)
{
    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    Measurements measures = {{MeasureKind::Distance, 0x0000FF, {QPoint(60, 50), QPoint(240, 50), {}, {}}}};
    const QImage picture = filled({300, 100}, Qt::cyan);
    PictureView view;
    view.resize(600, 400);
    view.setPicture(picture, &marks, &curves);
    view.setMeasurements(&measures, {});
    ASSERT_EQ(view.shownMeasures().size(), 1u);
    EXPECT_EQ(view.shownMeasures()[0].label, "180.0 px (no pixel spacing)");
    std::vector<ShownMeasure> lineOnly = view.shownMeasures();
    lineOnly[0].label.clear();
    view.setMeasurements(nullptr, {});
    const QRect shown = view.screen();

    PrintContent page = content();
    page.picture = PrintPicture{picture, false, {96, 96}, false, {}, PrintMarks{marks, curves, 1}, {}, {}, lineOnly};
    const QImage printed = print(page, "print-measure");
    const QRect place = test::colourBox(printed, Qt::cyan, 10);
    const QRect onPaper = test::colourBox(printed, Qt::red).translated(-place.topLeft());
    ASSERT_FALSE(onPaper.isEmpty());
    const auto fraction = [](double v, int whole) { return v / whole; };
    // The line runs between the centres of pixels 60 and 240, across the middle.
    EXPECT_NEAR(fraction(onPaper.center().x(), place.width()), 150.5 / 300, 0.01);
    EXPECT_NEAR(fraction(onPaper.width(), place.width()), 180.0 / 300, 0.02);
    EXPECT_NEAR(fraction(onPaper.center().y(), place.height()), 50.5 / 100, 0.02);
    EXPECT_GT(shown.width(), 0);

    // With its label the red reaches below the line.
    page.picture->measures[0].label = "180.0 px";
    const QRect labelled = test::colourBox(print(page, "print-measure-label"), Qt::red).translated(-place.topLeft());
    EXPECT_GT(labelled.bottom(), onPaper.bottom());
}

TEST_F(Page, MarksLieWhereTheScreenShowsThemAndStayInTheArea)
{
    // The screen: a 300 x 100 picture fitted into 600 x 400, one red
    // rectangle mark.
    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    putMark(marks, 0, Mark{MarkShape::Rectangle, 0x0000FF, 2, QRect(QPoint(60, 20), QPoint(150, 80))});
    const QImage picture = filled({300, 100}, Qt::cyan);
    PictureView view;
    view.resize(600, 400);
    view.setPicture(picture, &marks, &curves);
    const QImage screen = view.grab().toImage();
    const QRect shown = view.screen();
    const QRect onScreen = test::colourBox(screen, Qt::red).translated(-shown.topLeft());

    PrintContent page = content();
    page.picture = PrintPicture{picture, false, {96, 96}, false, {}, PrintMarks{marks, curves, 1}, {}, {}, {}};
    const QImage printed = print(page, "print-marks");
    const QRect place = test::colourBox(printed, Qt::cyan, 10);
    const QRect onPaper = test::colourBox(printed, Qt::red).translated(-place.topLeft());
    ASSERT_FALSE(onScreen.isEmpty());
    ASSERT_FALSE(onPaper.isEmpty());
    const auto fraction = [](int v, int whole) { return double(v) / whole; };
    EXPECT_NEAR(fraction(onPaper.left(), place.width()), fraction(onScreen.left(), shown.width()), 0.01);
    EXPECT_NEAR(fraction(onPaper.right(), place.width()), fraction(onScreen.right(), shown.width()), 0.01);
    EXPECT_NEAR(fraction(onPaper.top(), place.height()), fraction(onScreen.top(), shown.height()), 0.01);
    EXPECT_NEAR(fraction(onPaper.bottom(), place.height()), fraction(onScreen.bottom(), shown.height()), 0.01);

    // A picture cut at true size (26.5 cm wide): a mark around all of it is
    // clipped to the area.
    MarkTable wide{};
    putMark(wide, 0, Mark{MarkShape::Ellipse, 0x0000FF, 3, QRect(QPoint(5, 5), QPoint(995, 295))});
    page.picture = PrintPicture{filled({1000, 300}, Qt::white), true, {96, 96}, false, {}, PrintMarks{wide, curves, 1}, {}, {}, {}};
    const QRect clipped = test::colourBox(print(page, "print-marks-clipped"), Qt::red);
    ASSERT_FALSE(clipped.isEmpty());
    EXPECT_TRUE(cmBox(1, 3.6, 19, 17.1).adjusted(-1, -1, 1, 1).contains(clipped));
}

// A text printer that fills `pages` pages, one numbered line each.
TextPrinter pagedText(int pages)
{
    return [pages](QPainter &p, const QRect &area, int first) {
        p.setFont(QFont("Arial", 10));
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop, "Document page " + QString::number(first + 1));
        return first + 1 < pages ? first + 1 : 0;
    };
}

TEST_F(Page, ADocumentPrintsEveryPageWithItsHeaderAndNoBlankPage)
{
    PrintContent page = content();
    page.document = true;
    page.text = pagedText(3);
    print(page, "print-document", 3);
    ASSERT_EQ(test::pdfPages(file), 3);
    for (int n = 1; n <= 3; ++n) {
        const QString text = test::pdfText(file, n);
        EXPECT_TRUE(text.contains("RTG hrudniku")) << n;
        EXPECT_TRUE(text.contains("Document page " + QString::number(n))) << n;
        EXPECT_FALSE(text.contains("Popis")) << n;
    }
    // A text printer that never moves on ends the job after one page.
    page.text = [](QPainter &, const QRect &, int) { return 5; };
    print(page, "print-stuck");
    EXPECT_EQ(test::pdfPages(file), 2);
}

// Recorded text prints the same pages, at the same place, on a thread of
// its own: a job on its own thread prints a report or a document that way.
TEST_F(Page, RecordedTextPrintsTheSamePagesOnAnotherThread)
{
    const struct {
        const char *name;
        bool document;
        int pages;
    } cases[] = {{"print-recorded-report", false, 1}, {"print-recorded-document", true, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintContent page = content();
        page.document = c.document;
        page.text = [](QPainter &p, const QRect &area, int first) {
            p.setFont(QFont("Arial", 10));
            p.setPen(Qt::blue);
            p.drawText(area, Qt::AlignLeft | Qt::AlignTop, "Document page " + QString::number(first + 1));
            p.drawRect(area.adjusted(0, 0, -area.width() / 2, -area.height() / 2));
            return first + 1 < 3 ? first + 1 : 0;
        };
        std::vector<QImage> direct;
        for (int n = 1; n <= c.pages; ++n)
            direct.push_back(print(page, c.name, n));

        const RecordedText recorded = recordText(page, kPrintResolution);
        EXPECT_EQ(recorded.pages, c.pages);
        page.text = recorded.text;
        file = folder + "/" + c.name + "-played.pdf";
        PrintResult result;
        std::unique_ptr<QThread> job(QThread::create([&] { result = printToPdf(file, page, "Imagora 1.0", {}); }));
        job->start();
        ASSERT_TRUE(job->wait(120000));
        ASSERT_EQ(result.outcome, PrintOutcome::Printed) << result.error.toStdString();
        ASSERT_EQ(test::pdfPages(file), c.pages);
        for (int n = 1; n <= c.pages; ++n) {
            EXPECT_TRUE(test::pdfText(file, n).contains("Document page " + QString::number(n))) << n;
            const QImage played =
                test::pdfPage(file, n, kDpi, QString(IMAGORA_SCREENSHOTS "/%1-played-%2").arg(c.name).arg(n));
            EXPECT_TRUE(near(test::colourBox(played, Qt::blue), test::colourBox(direct[n - 1], Qt::blue))) << n;
        }
    }
}

TEST_F(Page, JobsThatMustLeaveNoFile)
{
    PrintContent document = content();
    document.document = true;
    document.text = pagedText(3);
    const QString kept = folder + "/kept.pdf";
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    int asked = 0;
    const struct {
        const char *what;
        QString file;
        std::function<bool()> goOn;
        PrintOutcome outcome;
    } cases[] = {
        {"cancelled after the first page", folder + "/cancelled.pdf", [&] { return ++asked < 1; },
         PrintOutcome::Cancelled},
        {"cancelled over an old file", kept, [] { return false; }, PrintOutcome::Cancelled},
        {"a folder that does not exist", folder + "/missing/page.pdf", {}, PrintOutcome::Failed},
        {"a folder as the file", folder, {}, PrintOutcome::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PrintResult result = printToPdf(c.file, document, "Imagora", c.goOn);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == PrintOutcome::Failed) {
            EXPECT_TRUE(result.error.contains(c.file)) << result.error.toStdString();
        }
        if (c.file != kept && c.file != folder) {
            EXPECT_FALSE(QFile::exists(c.file));
        }
    }
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old contents");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"kept.pdf"});
}

TEST_F(Page, TheJobSetUpIsGivenBack)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    file = folder + "/letter.pdf";
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setResolution(300);
    const QPageLayout before = printer.pageLayout();
    EXPECT_EQ(runPrintJob(printer, content(), "Imagora", {}).outcome, PrintOutcome::Printed);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));
    EXPECT_EQ(printer.resolution(), 300);
    EXPECT_TRUE(test::pdfInfo(file).contains("(A4)")) << test::pdfInfo(file).toStdString();
}

}  // namespace
}  // namespace imagora
