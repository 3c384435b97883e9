// Table editing on documents without a window: each operation's table, its
// single undo step, its refusal of protected text, and the edited table
// coming back whole through the RTF writer and reader.
#include "document_text.h"
#include "gui_application.h"
#include "library/tables/table_edit.h"
#include "rtf/document.h"

#include <QTextDocument>
#include <QTextTable>

#include <QRegularExpression>

#include <functional>

namespace scribo::tables {
namespace {

using test::describeTables;

// A 2 × 3 table of new cells, its text "r,c" in each cell; the cursor in
// cell (0, 1).
std::unique_ptr<QTextDocument> twoByThree(QTextCursor &cursor)
{
    // The text "Before" ahead of the table keeps the table off the very start of the document.
    auto document = std::make_unique<QTextDocument>();
    cursor = QTextCursor(document.get());
    cursor.insertText("Before");
    EXPECT_EQ(insertTable(cursor, 2, 3, 300), Outcome::Done);
    QTextTable *table = tableAt(cursor);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            table->cellAt(row, column).firstCursorPosition().insertText(QStringLiteral("%1,%2").arg(row).arg(column));
    // Tests that edit at the cursor therefore act on row 0 and column 1.
    cursor = table->cellAt(0, 1).firstCursorPosition();
    // Clearing the stacks here makes a test's first undo take back only its own edit.
    document->clearUndoRedoStacks();
    return document;
}

// Selects the cells from (row, column) to (toRow, toColumn).
void selectCells(QTextCursor &cursor, int row, int column, int toRow, int toColumn)
{
    QTextTable *table = tableAt(cursor);
    // Anchor in the first cell and position in the last with KeepAnchor make a cell selection
    // spanning the rectangle between them.
    cursor.setPosition(table->cellAt(row, column).firstPosition());
    cursor.setPosition(table->cellAt(toRow, toColumn).firstPosition(), QTextCursor::KeepAnchor);
}

// Comes back from the RTF writer and reader as it is.
void expectRoundTrip(const QTextDocument &document, const char *name)
{
    // Written with code page 1250 and read back; the two descriptions must match string for
    // string.
    auto again = test::readDocument(rtf::write(document, 1250));
    EXPECT_EQ(describeTables(*again).toStdString(), describeTables(document).toStdString()) << name;
}

TEST(TableEdit, NewTableHasBordersAndEqualColumnsAndComesBackWhole)
{
    QTextCursor cursor;
    auto document = twoByThree(cursor);
    // Every cell gets all four borders 15 wide with style s; six cells give six top-border runs in
    // the RTF below.
    const std::string border = " t=15s l=15s b=15s r=15s:";
    EXPECT_EQ(describeTables(*document).toStdString(), "2x3 gap=75 widths=1500,1500,1500 0,0" + border + "0,0 0,1" +
                                                           border + "0,1 0,2" + border + "0,2 1,0" + border +
                                                           "1,0 1,1" + border + "1,1 1,2" + border + "1,2");
    expectRoundTrip(*document, "new table");
    EXPECT_EQ(rtf::write(*document, 1250).count("\\clbrdrt\\brdrs\\brdrw15"), 6);
}

TEST(TableEdit, InsertingATableIsOneUndoStep)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("Text");
    document.clearUndoRedoStacks();
    ASSERT_EQ(insertTable(cursor, 3, 2, 200), Outcome::Done);
    EXPECT_EQ(tableAt(cursor)->rows(), 3);
    // One undo must take the whole table back and leave nothing further to undo.
    document.undo();
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_EQ(describeTables(document), QString());
    EXPECT_EQ(document.toPlainText(), "Text");
}

struct Edit {
    const char *name;
    std::function<Outcome(QTextCursor &)> run;
    std::string tables;  // describeTables without the new cells' borders and gap
};

// The shape of a table: rows x columns and the cells with their text.
QString shape(const QTextDocument &document)
{
    // Removing the border and gap tokens leaves only the grid, widths and cell texts, so the
    // expected strings stay short.
    QString described = describeTables(document);
    described.remove(QRegularExpression(QStringLiteral(" [tlbr]=15s")));
    described.remove(QRegularExpression(QStringLiteral(" gap=75")));
    return described;
}

TEST(TableEdit, RowsColumnsAndCellsChangeInOneUndoStepAndComeBackWhole)
{
    // The cursor sits in (0,1): a new column splits that column's 1500 into 750 and 750, and
    // removing acts on row 0 or column 1; new cells show empty text after the colon.
    const Edit edits[] = {
        {"row below", [](QTextCursor &c) { return insertRow(c, true); },
         "3x3 widths=1500,1500,1500 0,0:0,0 0,1:0,1 0,2:0,2 1,0: 1,1: 1,2: 2,0:1,0 2,1:1,1 2,2:1,2"},
        {"row above", [](QTextCursor &c) { return insertRow(c, false); },
         "3x3 widths=1500,1500,1500 0,0: 0,1: 0,2: 1,0:0,0 1,1:0,1 1,2:0,2 2,0:1,0 2,1:1,1 2,2:1,2"},
        {"column right", [](QTextCursor &c) { return insertColumn(c, true); },
         "2x4 widths=1500,750,750,1500 0,0:0,0 0,1:0,1 0,2: 0,3:0,2 1,0:1,0 1,1:1,1 1,2: 1,3:1,2"},
        {"column left", [](QTextCursor &c) { return insertColumn(c, false); },
         "2x4 widths=1500,750,750,1500 0,0:0,0 0,1: 0,2:0,1 0,3:0,2 1,0:1,0 1,1: 1,2:1,1 1,3:1,2"},
        {"remove row", [](QTextCursor &c) { return removeRows(c); },
         "1x3 widths=1500,1500,1500 0,0:1,0 0,1:1,1 0,2:1,2"},
        {"remove column", [](QTextCursor &c) { return removeColumns(c); },
         "2x2 widths=1500,1500 0,0:0,0 0,1:0,2 1,0:1,0 1,1:1,2"},
        {"remove selected rows: the table", [](QTextCursor &c) { selectCells(c, 0, 0, 1, 0); return removeRows(c); },
         ""},
        {"merge", [](QTextCursor &c) { selectCells(c, 0, 1, 1, 2); return mergeCells(c); },
         "2x3 widths=1500,1500,1500 0,0:0,0 0,1+2x2:0,1 0,2/1,1 1,2 1,0:1,0"},
    };
    for (const Edit &edit : edits) {
        QTextCursor cursor;
        auto document = twoByThree(cursor);
        QString before = describeTables(*document);
        // ASSERT ends the whole test at the first edit that is not Done.
        ASSERT_EQ(edit.run(cursor), Outcome::Done) << edit.name;
        EXPECT_EQ(shape(*document).toStdString(), edit.tables) << edit.name;
        expectRoundTrip(*document, edit.name);
        // A single undo must restore the exact description from before, so each edit is one undo
        // step.
        document->undo();
        EXPECT_FALSE(document->isUndoAvailable()) << edit.name;
        EXPECT_EQ(describeTables(*document).toStdString(), before.toStdString()) << edit.name;
    }
}
TEST(TableEdit, SplitGivesTheJoinedCellsBackWithTheirBorders)
{
    QTextCursor cursor;
    auto document = twoByThree(cursor);
    QString before = describeTables(*document);
    selectCells(cursor, 0, 0, 1, 0);
    ASSERT_EQ(mergeCells(cursor), Outcome::Done);
    QTextTable *table = tableAt(cursor);
    // cellAt on a covered position returns the spanning cell, so (1,0) reports the row span of 2.
    EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);
    cursor = table->cellAt(0, 0).firstCursorPosition();
    // Only the split should be undone below.
    document->clearUndoRedoStacks();
    ASSERT_EQ(splitCell(cursor), Outcome::Done);
    // After the split the joined text stays in the first cell and the freed cell comes back empty
    // with its own borders.
    EXPECT_EQ(describeTables(*document).toStdString(), before.replace(":0,0 0,1", ":0,0/1,0 0,1").replace(":1,0 1,1", ": 1,1").toStdString());
    expectRoundTrip(*document, "split");
    // A cell with no span has nothing to split.
    EXPECT_EQ(splitCell(cursor), Outcome::NothingToDo);
    document->undo();
    // The table object survives the undo, so the same pointer shows the span again.
    EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);
}

TEST(TableEdit, BordersOffAndOnForTheTableOrTheSelectedCells)
{
    QTextCursor cursor;
    auto document = twoByThree(cursor);
    QString bordered = describeTables(*document);
    // With no cells selected the borders of the whole table go off.
    ASSERT_EQ(setBorders(cursor, false), Outcome::Done);
    EXPECT_FALSE(describeTables(*document).contains("=15s"));
    EXPECT_FALSE(rtf::write(*document, 1250).contains("clbrdr"));
    expectRoundTrip(*document, "borders off");
    selectCells(cursor, 1, 1, 1, 2);
    // With a selection only the two selected cells get borders back, hence exactly two full border
    // sets.
    ASSERT_EQ(setBorders(cursor, true), Outcome::Done);
    EXPECT_EQ(describeTables(*document).count("t=15s l=15s b=15s r=15s"), 2);
    expectRoundTrip(*document, "borders of two cells");
    // Two undos restore the first description, so each border change is one step.
    document->undo();
    document->undo();
    EXPECT_EQ(describeTables(*document), bordered);
}

TEST(TableEdit, OutsideATableOrOnProtectedTextNothingChanges)
{
    QTextCursor cursor;
    auto document = twoByThree(cursor);
    // Only cell (1,2) is protected, yet every table edit below refuses, even with the cursor in
    // (0,1).
    QTextCursor protect = tableAt(cursor)->cellAt(1, 2).firstCursorPosition();
    protect.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat mark;
    mark.setProperty(rtf::kProtectedProperty, true);
    protect.mergeCharFormat(mark);
    QString before = describeTables(*document);
    const std::function<Outcome(QTextCursor &)> edits[] = {
        [](QTextCursor &c) { return insertRow(c, true); },   [](QTextCursor &c) { return insertColumn(c, false); },
        [](QTextCursor &c) { return removeRows(c); },        [](QTextCursor &c) { return removeColumns(c); },
        [](QTextCursor &c) { return setBorders(c, false); },
    };
    // A cursor at position 0 lies in "Before", outside the table.
    QTextCursor outside(document.get());
    for (const auto &edit : edits) {
        EXPECT_EQ(edit(cursor), Outcome::Protected);
        EXPECT_EQ(edit(outside), Outcome::NotInTable);
    }
    EXPECT_EQ(mergeCells(outside), Outcome::NotInTable);
    EXPECT_EQ(mergeCells(cursor), Outcome::Protected);
    EXPECT_EQ(describeTables(*document), before);

    // A table is not put between two protected characters.
    QTextDocument guarded;
    QTextCursor into(&guarded);
    into.insertText("ab", mark);
    // Position 1 falls between the two protected characters.
    into.setPosition(1);
    EXPECT_EQ(insertTable(into, 2, 2, 100), Outcome::Protected);
    EXPECT_EQ(guarded.toPlainText(), "ab");
}

TEST(TableEdit, TabGoesFromCellToCellAndAddsARowAtTheEnd)
{
    QTextCursor cursor;
    auto document = twoByThree(cursor);
    QTextTable *table = tableAt(cursor);
    // nextCell selects the next cell's text: from (0,1) it reaches (0,2), then wraps to (1,0);
    // backwards goes to (0,2) again.
    ASSERT_EQ(nextCell(cursor, false), Outcome::Done);
    EXPECT_EQ(cursor.selectedText(), "0,2");
    ASSERT_EQ(nextCell(cursor, false), Outcome::Done);
    EXPECT_EQ(cursor.selectedText(), "1,0");
    ASSERT_EQ(nextCell(cursor, true), Outcome::Done);
    EXPECT_EQ(cursor.selectedText(), "0,2");
    cursor = table->cellAt(1, 2).firstCursorPosition();
    // Going forward from the last cell adds a row and moves into its first cell.
    ASSERT_EQ(nextCell(cursor, false), Outcome::Done);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(cursor).row(), 2);
    EXPECT_EQ(table->cellAt(cursor).column(), 0);
    cursor = table->cellAt(0, 0).firstCursorPosition();
    // Going backwards from the first cell has nowhere to go.
    EXPECT_EQ(nextCell(cursor, true), Outcome::NothingToDo);
    QTextCursor outside(document.get());
    EXPECT_EQ(nextCell(outside, false), Outcome::NotInTable);
}

// A border with a style and no width (\brdrhair, \brdrs alone) is drawn:
// one pixel wide; borders with a width and without a style stay as they are.
TEST(TableEdit, BordersWithoutAWidthBecomeOnePixelWide)
{
    auto document = test::readDocument("{\\rtf1\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrhair\\clbrdrl\\brdrs\\brdrw30"
                                       "\\cellx2000\\pard\\intbl a\\cell\\row}");
    // Top and bottom read as width 0; left keeps 30 and no right border is described.
    EXPECT_EQ(describeTables(*document).toStdString(), "1x1 widths=2000 0,0 t=0s l=30s b=0s:a");
    // Only the width-0 borders with a style become 15; the width-30 border stays as it was.
    widenHairlines(*document);
    EXPECT_EQ(describeTables(*document).toStdString(), "1x1 widths=2000 0,0 t=15s l=30s b=15s:a");
}

}  // namespace
}  // namespace scribo::tables
