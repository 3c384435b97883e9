// Table editing on a document, without a window: each operation works at a
// cursor, is one edit block (one undo step) and refuses to touch a table
// that holds protected text (or to insert a table inside protected text).
// New tables and new cells have borders of one pixel, solid black, kept in
// the cells' formats as the RTF reader keeps a loaded table's borders, so
// that they are drawn, printed and written back alike.
#pragma once

#include <QTextCursor>

class QTextDocument;
class QTextTable;

namespace scribo::tables {

// Where an operation stopped short; Done when it changed the document.
enum class Outcome {
    Done,
    NotInTable,   // the cursor is in no table
    Protected,    // the table (or the place of a new one) holds protected text
    NothingToDo,  // e.g. merge without a selection of cells, split of a single cell
};

// The innermost table at the cursor's position, or null.
QTextTable *tableAt(const QTextCursor &cursor);

// A table of `rows` × `columns` (each at least 1, at most the reader's
// limits) at the cursor, its columns sharing `width` pixels; in an empty
// paragraph after text it takes the paragraph's place. The cursor ends in
// its first cell.
Outcome insertTable(QTextCursor &cursor, int rows, int columns, double width);

// A row above or below the cursor's row, with the cells' formats of that row.
Outcome insertRow(QTextCursor &cursor, bool below);
// A column left or right of the cursor's column, taking half of its width.
Outcome insertColumn(QTextCursor &cursor, bool right);
// The rows (or columns) of the selected cells, or of the cursor's cell;
// removing the last one removes the table. The cursor ends in the cell
// that took the place of its own.
Outcome removeRows(QTextCursor &cursor);
Outcome removeColumns(QTextCursor &cursor);
// The selected cells joined into one; their text goes into it.
Outcome mergeCells(QTextCursor &cursor);
// A joined cell at the cursor split into its single cells.
Outcome splitCell(QTextCursor &cursor);
// All four borders of the selected cells (or, without a selection of
// cells, of every cell of the table) on (one pixel, solid black) or off.
Outcome setBorders(QTextCursor &cursor, bool on);

// The cursor to the next cell (the previous one when `backward`), its text
// selected as word processors do; Tab in the last cell adds a row below
// and goes there. NotInTable outside a table (Tab is then a character).
Outcome nextCell(QTextCursor &cursor, bool backward);

// True when the cursor's cell has a border on any side.
bool hasBorders(const QTextCursor &cursor);

// A cell border with a style but no width (RTF's \brdrhair, or \brdrs
// without \brdrw) takes no room and would not be drawn: such borders of the
// document's tables become one pixel wide. Not an undo step.
void widenHairlines(QTextDocument &document);

}  // namespace scribo::tables
