// Tables in the editor window, through the C interface: cell borders,
// colours and shading drawn on the screen and on the printed page, and the
// table commands of the keys and of the context menu, each undone in one
// step and written out as RTF and as text lines.
#include "host/host.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextTable>

#include <functional>

namespace scribo::test {
namespace {

// Each test opens an editor and shows it at 600 by 300 pixels before fetching its rich text area,
// so the area has a laid-out viewport to grab. The static helpers measure runs of coloured pixels
// in screen shots and printed pages.
class TableWindow : public HostTest {
protected:
    void SetUp() override
    {
        editor = open();
        api.ShowEditor(editor, 20, 20, 600, 300, nullptr);
        area = part<QTextEdit>(editor, "RichEditor");
    }

    // The longest run of pixels on one row of `image` for which `is` holds.
    static int longestRow(const QImage &image, const std::function<bool(QRgb)> &is)
    {
        // The run starts again at 0 on every row, so a run never carries over a line break. For
        // example, a row read red, red, white, red gives 2.
        int longest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0, run = 0; x < image.width(); ++x) {
                run = is(image.pixel(x, y)) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    }

    // Each test reads only a strong red, a strong green or any dark grey. Antialiased edges and
    // light grid lines fall outside every class.
    static bool red(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
    static bool green(QRgb pixel) { return qGreen(pixel) > 180 && qRed(pixel) < 80 && qBlue(pixel) < 80; }
    static bool dark(QRgb pixel) { return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }

    // This is null when the cursor is outside a table, so the tests assert it before they read
    // rows or columns.
    QTextTable *table() const { return area->textCursor().currentTable(); }

    // Ctrl+Shift and `key` in the text.
    void tableKey(Qt::Key key) { QTest::keyClick(area, key, Qt::ControlModifier | Qt::ShiftModifier); }

    // Lines are joined with '|', so a line that ends in a tab reads as "\t|" in the expectations.
    QString textLines()
    {
        QStringList lines;
        api.GetStringsFromEditor(editor, &lines, 0);
        return lines.join('|');
    }

    EditorHandle editor = nullptr;
    QTextEdit *area = nullptr;
};

// A cell with red borders 2 pixels wide and green shading; one whose
// borders name no width (drawn one pixel wide); each 200 pixels wide.
constexpr char kBordered[] =
    "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\\trowd\\trgaph100"
    "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrs\\brdrw30\\brdrcf1\\clbrdrb\\brdrs\\brdrw30\\brdrcf1"
    "\\clbrdrr\\brdrs\\brdrw30\\brdrcf1\\clcbpat2\\cellx3000"
    "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrhair\\clbrdrr\\brdrs\\cellx6000"
    "\\pard\\intbl one\\cell two\\cell\\row\\pard after\\par}";

TEST_F(TableWindow, CellBordersAndShadingAreDrawnOnTheScreen)
{
    load(editor, kBordered);
    QImage shot = area->viewport()->grab().toImage();
    // The folder is made before the shot is saved. The result of save is not checked, because the
    // image only serves to look at.
    ASSERT_TRUE(QDir().mkpath(SCRIBO_SHOTS));
    shot.save(QDir(SCRIBO_SHOTS).filePath("table-borders.png"));
    EXPECT_GE(longestRow(shot, red), 190);
    EXPECT_GE(longestRow(shot, green), 150);
    EXPECT_GE(longestRow(shot, dark), 190);  // the borders without a width
}

TEST_F(TableWindow, CellBordersAndShadingArePrinted)
{
    load(editor, kBordered);
    QTemporaryDir folder;
    QString file = folder.filePath("table.pdf");
    {
        QPdfWriter writer(file);
        writer.setResolution(300);
        QPainter painter(&writer);
        EXPECT_EQ(api.PrintEditor(editor, &painter, 100, 100, 2000, 3000, 1, 0), 0);
    }
    QString png = folder.filePath("table");
    // The exit code of pdftoppm is not checked. With -singlefile it writes the page as table.png
    // with no page number added. A missing tool or a failed render shows up in the isNull
    // assertion below.
    QProcess::execute("pdftoppm", {"-r", "100", "-png", "-singlefile", file, png});
    QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    page.save(QDir(SCRIBO_SHOTS).filePath("table-borders-printed.png"));
    // 3000 twips are 208 pixels at 100 dpi.
    EXPECT_GE(longestRow(page, red), 190);
    EXPECT_GE(longestRow(page, green), 150);
    EXPECT_GE(longestRow(page, dark), 190);
}

TEST_F(TableWindow, KeysMakeAndChangeATableEachUndoneInOneStep)
{
    load(editor, "{\\rtf1 Findings:\\par}");
    area->moveCursor(QTextCursor::End);
    tableKey(Qt::Key_T);
    auto *ask = window(editor)->findChild<QDialog *>("InsertTableDialog");
    ASSERT_TRUE(ask);
    ask->findChild<QSpinBox *>("Rows")->setValue(2);
    ask->findChild<QSpinBox *>("Columns")->setValue(3);
    ask->accept();
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->rows(), 2);
    EXPECT_EQ(table()->columns(), 3);
    // Text typed into the first cell, followed by Tab, puts "120/80" into the second cell of the
    // first row.
    QTest::keyClicks(area, "BP");
    QTest::keyClick(area, Qt::Key_Tab);  // the next cell
    QTest::keyClicks(area, "120/80");

    struct Step {
        const char *name;
        Qt::Key key;
        int rows, columns;
    };
    const Step steps[] = {
        {"row below", Qt::Key_R, 3, 3},    {"column right", Qt::Key_C, 2, 4}, {"remove row", Qt::Key_K, 1, 3},
        {"remove column", Qt::Key_L, 2, 2},
    };
    // Each step is undone with Ctrl+Z before the next one, so every step starts from the 2 by 3
    // table. This checks that a single undo removes the whole change.
    for (const Step &step : steps) {
        tableKey(step.key);
        ASSERT_TRUE(table()) << step.name;
        EXPECT_EQ(table()->rows(), step.rows) << step.name;
        EXPECT_EQ(table()->columns(), step.columns) << step.name;
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(table()->rows(), 2) << step.name;
        EXPECT_EQ(table()->columns(), 3) << step.name;
    }

    // Borders off and on again for the whole table.
    QByteArray bordered = rtf(editor);
    // All six cells of the new table carry a top border 15 twips wide.
    EXPECT_EQ(bordered.count("\\clbrdrt\\brdrs\\brdrw15"), 6);
    tableKey(Qt::Key_B);
    EXPECT_FALSE(rtf(editor).contains("\\clbrdr"));
    tableKey(Qt::Key_B);
    // Switching the borders off and on again must give back the same RTF, byte for byte.
    EXPECT_EQ(rtf(editor), bordered);

    // Two cells merged and split again.
    QTextCursor cells = area->textCursor();
    // The selection runs from the second cell to the third cell of the second row. The merge
    // therefore gives cell (1,1) a span of 2 and writes \clmgf.
    cells.setPosition(table()->cellAt(1, 1).firstPosition());
    cells.setPosition(table()->cellAt(1, 2).firstPosition(), QTextCursor::KeepAnchor);
    area->setTextCursor(cells);
    tableKey(Qt::Key_M);
    EXPECT_EQ(table()->cellAt(1, 1).columnSpan(), 2);
    EXPECT_TRUE(rtf(editor).contains("\\clmgf"));
    tableKey(Qt::Key_S);
    EXPECT_EQ(table()->cellAt(1, 1).columnSpan(), 1);

    window(editor)->grab().save(QDir(SCRIBO_SHOTS).filePath("table-made.png"));

    // The table as RTF, read back by a new editor, and as text lines.
    EXPECT_EQ(textLines(), "Findings:|BP\t120/80\t|\t\t|");
    // A second editor reads the first editor's RTF and must write it out unchanged.
    EditorHandle again = open();
    load(again, rtf(editor));
    EXPECT_EQ(rtf(again), rtf(editor));
}

TEST_F(TableWindow, TheTableSubmenuOffersWhatFitsTheCursor)
{
    load(editor, "{\\rtf1 Text\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row}");
    auto *menu = window(editor)->findChild<QMenu *>("TableMenu");
    ASSERT_TRUE(menu);
    // The context menu signal is emitted so the editor sets which table actions are enabled. The
    // popup is then closed and the enabled entries are listed in menu order.
    auto enabled = [&] {
        emit area->customContextMenuRequested(area->cursorRect().center());
        part<QMenu>(editor, "ContextMenu")->close();
        QStringList names;
        for (QAction *action : menu->actions())
            if (action->isEnabled())
                names << action->text();
        return names.join(", ");
    };
    // At the start the cursor is in "Text", outside the table, so only inserting a table fits.
    area->moveCursor(QTextCursor::Start);
    EXPECT_EQ(enabled(), "Insert table...");
    QTextCursor cells(area->document());
    // A cursor inside the single cell "a" enables the row, column and border commands. Merge stays
    // off because the cursor covers only one cell.
    cells.setPosition(area->document()->find("a").selectionStart());
    area->setTextCursor(cells);
    EXPECT_EQ(enabled(), "Insert table..., Insert row above, Insert row below, Insert column left, Insert column right, "
                         "Delete rows, Delete columns, Borders on, Borders off");
    // With the anchor in "a" and the cursor in "b", the selection covers two cells, and that
    // enables Merge cells.
    cells.setPosition(area->document()->find("b").selectionStart(), QTextCursor::KeepAnchor);
    area->setTextCursor(cells);
    EXPECT_TRUE(enabled().contains("Merge cells"));
    for (QAction *action : menu->actions())
        if (action->text() == "Merge cells")
            action->trigger();
    EXPECT_EQ(table()->cellAt(0, 0).columnSpan(), 2);
    area->undo();
    EXPECT_EQ(table()->cellAt(0, 0).columnSpan(), 1);
}

TEST_F(TableWindow, ProtectedTextRefusesTableEditsAndCut)
{
    // The cursor sits in the unprotected cell "b". Even so, each table key must leave the RTF
    // unchanged, because the table holds protected text.
    load(editor, "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl {\\protect kept}\\cell b\\cell\\row\\pard free\\par}");
    QByteArray before = rtf(editor);
    QTextCursor cell(area->document());
    cell.setPosition(area->document()->find("b").selectionStart());
    area->setTextCursor(cell);
    for (Qt::Key key : {Qt::Key_R, Qt::Key_C, Qt::Key_K, Qt::Key_L, Qt::Key_B})
        tableKey(key);
    EXPECT_EQ(rtf(editor), before);

    QTextCursor kept = area->document()->find("kept");
    area->setTextCursor(kept);
    // Cutting the protected word "kept" must change nothing. The unprotected "free" is cut, and
    // the editor's Undo and Redo actions then restore it and remove it again.
    part<QAction>(editor, "Cut")->trigger();
    EXPECT_EQ(rtf(editor), before);
    area->setTextCursor(area->document()->find("free"));
    part<QAction>(editor, "Cut")->trigger();
    EXPECT_FALSE(area->toPlainText().contains("free"));
    part<QAction>(editor, "Undo")->trigger();
    EXPECT_TRUE(area->toPlainText().contains("free"));
    part<QAction>(editor, "Redo")->trigger();
    EXPECT_FALSE(area->toPlainText().contains("free"));
}

}  // namespace
}  // namespace scribo::test
