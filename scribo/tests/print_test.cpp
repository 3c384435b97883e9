// Printing pages to PDF and drawing the text onto bitmaps.
#include "document_text.h"
#include "host/host.h"

#include <QApplication>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace scribo::test {
namespace {

using PrintTest = HostTest;

QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + QByteArray::number(i).rightJustified(3, '0') + " of the report\r\n";
    return text;
}

// The viewer's loop for a document: a page, then the next from where it ended.
int printAll(const Scribo &api, EditorHandle editor, QPdfWriter &writer, bool formatted)
{
    // Margins are given in centimetres and turned into device units by the writer's resolution: at
    // 600 dpi cm is about 236.2, so the four values passed are 236, 850, 4488 and 6259 after
    // truncation to int.
    QPainter painter(&writer);
    double cm = writer.resolution() / 2.54;
    int pages = 0;
    int next = 0;
    // A do-while, so PrintEditor is called at least once and an empty document still counts as one
    // page; each call gets the offset the previous one returned, and a return of 0 ends the loop.
    // The cap of 100 pages stops a loop that never returns 0.
    do {
        // newPage only between pages, because the writer already has a first page open when the
        // painter begins on it.
        if (pages > 0)
            writer.newPage();
        ++pages;
        next = api.PrintEditor(editor, &painter, int(1 * cm), int(3.6 * cm), int(19 * cm), int(26.5 * cm),
                               formatted, next);
    } while (next != 0 && pages < 100);
    return pages;
}

// The text lines of a PDF file, or of its page `page` (from 1) when given.
QStringList pdfLines(const QString &file, int page = 0)
{
    // -layout keeps the cells of a table row on one output line; -f and -l set to the same page
    // limit the output to that page, and "-" sends the text to standard output.
    QStringList arguments{"-layout"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    QProcess process;
    process.start("pdftotext", arguments << file << "-");
    // Waits up to 60 seconds; if pdftotext cannot be started or gives no output, the list is empty
    // and the callers' comparisons fail rather than pass.
    process.waitForFinished(60000);
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    QStringList lines;
    // Blank lines are dropped and the rest trimmed, so form feeds between pages and layout
    // indentation do not show up in the comparisons.
    for (const QString &line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

TEST_F(PrintTest, ThreePagesEveryLineOnceInOrder)
{
    EditorHandle editor = open();
    QByteArray text = numberedLines(120);
    load(editor, text, false);
    auto *area = part<QTextEdit>(editor, "RichEditor");
    // Typing and erasing one character leaves undo history, so the later check can see whether
    // printing adds or drops undo steps.
    QTest::keyClicks(area, "x");
    QTest::keyClick(area, Qt::Key_Backspace);
    ASSERT_TRUE(area->document()->isUndoAvailable());
    int undoSteps = area->document()->availableUndoSteps();
    QTextCursor selection = area->textCursor();
    // The selection from 10 to 20 must survive printing, which walks the whole document.
    selection.setPosition(10);
    selection.setPosition(20, QTextCursor::KeepAnchor);
    area->setTextCursor(selection);
    api.RtfChanged(editor, 1);
    // Drops what loading and typing sent, so the WP_MODIFY check at the end sees only what
    // printing sent.
    recorder.clear();

    QTemporaryDir folder;
    QString file = folder.filePath("report.pdf");
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 600 dpi on A4 the 120 lines fill three pages.
    writer.setResolution(600);
    EXPECT_EQ(printAll(api, editor, writer, 1), 3);

    QStringList expected;
    // Splitting on '\n' leaves a '\r' on each line and an empty last piece after the final CR LF;
    // trimming removes the '\r' and the empty piece is skipped, giving 120 expected lines.
    for (const QByteArray &line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            expected << QString::fromLatin1(line.trimmed());
    QStringList printed = pdfLines(file);
    EXPECT_EQ(printed.size(), expected.size());
    // ASSERT stops at the first mismatch, so one shifted line does not produce a failure for every
    // line after it.
    for (qsizetype i = 0; i < std::min(printed.size(), expected.size()); ++i)
        ASSERT_EQ(printed[i], expected[i]) << "line " << i;

    // The editor is as it was: text, selection, undo steps, no modification reported.
    EXPECT_EQ(rtf(editor, false), text);
    EXPECT_EQ(area->textCursor().selectionStart(), 10);
    EXPECT_EQ(area->textCursor().selectionEnd(), 20);
    // Printing must not touch the undo stack: the count taken before printing must stand.
    EXPECT_EQ(area->document()->availableUndoSteps(), undoSteps);
    EXPECT_EQ(recorder.params(WP_MODIFY), std::vector<int32_t>{});
    EXPECT_EQ(api.RtfChanged(editor, 0), 0);
}

// What printing keeps of a document from page to page is dropped when the
// text changes: a shorter text prints fewer pages.
TEST_F(PrintTest, PrintingAgainAfterAnEditPrintsTheEditedText)
{
    EditorHandle editor = open();
    load(editor, numberedLines(120), false);
    QTemporaryDir folder;
    // Each print uses a fresh writer at 300 dpi on A4; the 120 lines then take three pages, and 40
    // lines fit on one.
    auto printTo = [&](const QString &file) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        return printAll(api, editor, writer, 1);
    };
    EXPECT_EQ(printTo(folder.filePath("long.pdf")), 3);
    auto *area = part<QTextEdit>(editor, "RichEditor");
    QTextCursor rest = area->document()->find("Line 041");
    rest.setPosition(rest.selectionStart());
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rest.removeSelectedText();
    EXPECT_EQ(printTo(folder.filePath("short.pdf")), 1);
    QStringList printed = pdfLines(folder.filePath("short.pdf"));
    // The count of 40 and the last line show that the second print follows the edited text and not
    // the pages of the first.
    ASSERT_EQ(printed.size(), 40);
    EXPECT_EQ(printed.back(), "Line 040 of the report");
}

TEST_F(PrintTest, PlainPrintAndEmptyText)
{
    EditorHandle editor = open();
    QTemporaryDir folder;
    // No page size is set, so the writer's default is used; the empty editor still costs one loop
    // pass.
    QPdfWriter empty(folder.filePath("empty.pdf"));
    EXPECT_EQ(printAll(api, editor, empty, 1), 1);  // one call, which prints nothing and returns 0

    // printAll is called with formatted 0 below; the empty second paragraph leaves no text line,
    // so "red bold" is all the PDF should hold.
    load(editor, "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1\\b red bold\\par \\par }");
    QString file = folder.filePath("plain.pdf");
    {
        QPdfWriter writer(file);
        EXPECT_EQ(printAll(api, editor, writer, 0), 1);
    }
    EXPECT_EQ(pdfLines(file), QStringList{"red bold"});

    // A painter on a device without pages is no printer.
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    // PrintEditor returns 0 both for a painter on a QImage and for a null painter, so a caller's
    // page loop ends after one call.
    EXPECT_EQ(api.PrintEditor(editor, &painter, 0, 0, 100, 100, 1, 0), 0);
    EXPECT_EQ(api.PrintEditor(editor, nullptr, 0, 0, 100, 100, 1, 0), 0);
}

// Trailing paragraph ends, line ends and spaces of every kind print no
// blank pages: the text ends on its first page.
TEST_F(PrintTest, TrailingBlanksPrintNoPages)
{
    EditorHandle editor = open();
    load(editor, "{\\rtf1 Only line\\par" + QByteArray("\\par").repeated(300) + QByteArray("\\line").repeated(100) +
                     "\\~\\emspace\\u12288?\\u8239? \\tab  }");
    QTemporaryDir folder;
    QString file = folder.filePath("blank.pdf");
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_EQ(printAll(api, editor, writer, 1), 1);
    }
    EXPECT_EQ(pdfLines(file), QStringList{"Only line"});
}

// A table longer than a page goes on over the pages at row boundaries:
// every row once and in order (a row of two lines too), its header row on
// every page, and the text after it.
TEST_F(PrintTest, LongTableGoesOnOverThePages)
{
    EditorHandle editor = open();
    // The first row carries \trhdr, which marks it as the header row expected at the top of every
    // page.
    QByteArray rtf = "{\\rtf1 Before\\par\\trowd\\trhdr\\cellx3000\\cellx6000\\pard\\intbl Name\\cell Value\\cell\\row\r\n";
    for (int row = 1; row <= 150; ++row)
        rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Row " + QByteArray::number(row).rightJustified(3, '0') +
               "\\cell value " + QByteArray::number(row * 7) + (row % 10 == 0 ? "\\line more" : "") + "\\cell\\row\r\n";
    load(editor, rtf + "\\pard After}");
    QTemporaryDir folder;
    QString file = folder.filePath("table.pdf");
    int pages = 0;
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        pages = printAll(api, editor, writer, 1);
        EXPECT_GT(pages, 2);
    }
    QStringList expected{"Before"};
    for (int row = 1; row <= 150; ++row) {
        expected << QStringLiteral("Row %1 value %2").arg(row, 3, 10, QLatin1Char('0')).arg(row * 7);
        if (row % 10 == 0)
            expected << "more";
    }
    expected << "After";
    QStringList printed = pdfLines(file);
    // simplified collapses the run of spaces -layout puts between the two cells, so a row reads
    // "Row 001 value 7".
    for (QString &line : printed)
        line = line.simplified();
    // removeAll returns how many header lines it removed, which must equal the page count, one per
    // page including the first; what remains must be the rows in order with none repeated.
    EXPECT_EQ(printed.removeAll("Name Value"), pages);
    EXPECT_EQ(printed, expected);
}

// A paragraph with a page break before it begins a page, as each word
// processor writes the break: the paragraph's \pagebb, a \page in the text.
TEST_F(PrintTest, PageBreakBeginsAPage)
{
    // The first report sets \pagebb on the second paragraph; the second puts \page between two
    // runs of a single paragraph.
    const QByteArray reports[] = {
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\pard\\plain \\s0 Findings on page one"
        "\\par \\pard\\plain \\s0\\pagebb Conclusion on page two\\par \\pard\\plain \\s0 Signature\\par }",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard\\plain {Findings on page one}{\\page }"
        "{Conclusion on page two}\\par Signature\\par }",
    };
    EditorHandle editor = open();
    // The editor is reused: each load replaces the previous report, and SCOPED_TRACE names the
    // failing report in the output.
    for (const QByteArray &report : reports) {
        SCOPED_TRACE(report.toStdString());
        load(editor, report);
        QTemporaryDir folder;
        QString file = folder.filePath("report.pdf");
        {
            QPdfWriter writer(file);
            EXPECT_EQ(printAll(api, editor, writer, 1), 2);
        }
        // Reading each page on its own shows the split falls exactly before the second paragraph.
        EXPECT_EQ(pdfLines(file, 1), QStringList{"Findings on page one"});
        EXPECT_EQ(pdfLines(file, 2), (QStringList{"Conclusion on page two", "Signature"}));
    }
}

TEST_F(PrintTest, HiddenTextIsNotPrinted)
{
    EditorHandle editor = open();
    load(editor, fixture("items.rtf"));
    QTemporaryDir folder;
    QString file = folder.filePath("items.pdf");
    {
        QPdfWriter writer(file);
        // The fixture must fit on one page, and only the three lines listed may reach the PDF.
        EXPECT_EQ(printAll(api, editor, writer, 1), 1);
    }
    EXPECT_EQ(pdfLines(file), (QStringList{"Plain line one", QString::fromUtf8("right aligned \u0161\u010d"),
                                           "Name: value"}));
}

TEST_F(PrintTest, PagesOfTextWithHiddenPartsStartWhereTheLastEnded)
{
    EditorHandle editor = open();
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 1; i <= 90; ++i)
        rtf += "{\\v <[" + QByteArray::number(i) + "]}Line " + QByteArray::number(i) + "\\par ";
    load(editor, rtf + "}");
    QTemporaryDir folder;
    QString file = folder.filePath("hidden.pdf");
    {
        QPdfWriter writer(file);
        EXPECT_EQ(printAll(api, editor, writer, 1), 2);
    }
    QStringList expected;
    for (int i = 1; i <= 90; ++i)
        expected << "Line " + QString::number(i);
    // Comparing all 90 lines in order catches both a line lost and a line printed twice where the
    // second page begins after hidden text.
    EXPECT_EQ(pdfLines(file), expected);
}

TEST_F(PrintTest, BitmapOfTheTextAreaIsTransparentBehindTheText)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, 400, 200, nullptr);
    load(editor, "{\\rtf1\\fs40 WWWW}");
    // The 3 by 3 RGB32 image is only a starting point: the call is expected to resize it to the
    // viewport, and the alpha check below holds only if the result has an alpha channel, since
    // RGB32 pixels read alpha 255.
    QImage bitmap(3, 3, QImage::Format_RGB32);
    int32_t packed = api.GetBmpFromEditor(editor, &bitmap);
    QSize size = part<QTextEdit>(editor, "RichEditor")->viewport()->size();
    // The return packs the width into the high 16 bits and the height into the low bits: a 380 by
    // 180 viewport gives 380 << 16 | 180 = 24903860.
    EXPECT_EQ(packed, size.width() << 16 | size.height());
    EXPECT_EQ(bitmap.size(), size);
    // The bottom-right pixel lies past the short text, so it must be fully transparent.
    EXPECT_EQ(qAlpha(bitmap.pixel(size.width() - 1, size.height() - 1)), 0);
    int inked = 0;
    // Scans the top-left 100 by 40 pixels, where the 20-point text lies (\fs40 counts half
    // points); more than 50 mostly opaque pixels show it was drawn.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            inked += qAlpha(bitmap.pixel(x, y)) > 128;
    EXPECT_GT(inked, 50);

    QImage target(size, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // The same text is drawn through a painter onto a white image, and the return is again the
    // packed size.
    EXPECT_EQ(api.GetHdcBmpFromEditor(editor, &painter), packed);
    painter.end();
    int drawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            drawn += target.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_GT(drawn, 50);
    // After painter.end() the painter is inactive, and the call returns 0.
    EXPECT_EQ(api.GetHdcBmpFromEditor(editor, &painter), 0);  // an inactive painter
}

// Ctrl+P opens the print dialog, whose printer gets every page; Ctrl+Shift+P
// the preview of the same pages.
TEST_F(PrintTest, PrintAndPreviewFromTheWindow)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, 20, 20, 500, 300, nullptr);
    load(editor, numberedLines(120), false);
    auto *area = part<QTextEdit>(editor, "RichEditor");

    QTest::keyClick(area, Qt::Key_P, Qt::ControlModifier);
    auto *dialog = window(editor)->findChild<QPrintDialog *>("PrintDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    QTemporaryDir folder;
    QString file = folder.filePath("printed.pdf");
    // The printer is pointed at a PDF file before acceptance, so printing writes where pdfLines
    // reads.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(file);
    dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
    // The qualified call runs QDialog::accept directly, skipping any override in QPrintDialog; the
    // file is read right after, so printing has to finish within the accept.
    dialog->QDialog::accept();
    QStringList printed = pdfLines(file);
    ASSERT_EQ(printed.size(), 120);
    EXPECT_EQ(printed.front(), "Line 001 of the report");
    EXPECT_EQ(printed.back(), "Line 120 of the report");

    QTest::keyClick(area, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    auto *preview = window(editor)->findChild<QPrintPreviewDialog *>("PrintPreview");
    ASSERT_TRUE(preview);
    // Waiting until the window is exposed lets the preview lay out its pages before pageCount is
    // read; 120 lines need at least two pages.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    auto *pages = preview->findChild<QPrintPreviewWidget *>();
    ASSERT_TRUE(pages);
    EXPECT_GE(pages->pageCount(), 2);
    preview->close();
}

}  // namespace
}  // namespace scribo::test
