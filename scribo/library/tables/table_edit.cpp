/*
 * Edits tables of a QTextDocument through a caller's cursor without any widget. Operations that
 * change an existing table look up the table at the cursor and refuse it when protected text
 * touches it; each change then runs inside one edit block, one undo step. Merged cells are handled
 * by visiting only the grid positions where a cell begins, and widenHairlines gives styled
 * zero-width borders one pixel outside undo.
 */
#include "library/tables/table_edit.h"

#include "library/protection.h"
#include "rtf/table.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <functional>

namespace scribo::tables {

namespace {

// The padding left and right of a new table's cell text (RTF's \trgaph 75).
constexpr double kCellPadding = 5;

bool isProtected(const QTextTable &table)
{
    return touchesProtected(*table.document(), table.firstPosition() - 1, table.lastPosition() + 1);
}

// The table at the cursor when it may be changed.
Outcome editable(const QTextCursor &cursor, QTextTable *&table)
{
    table = tableAt(cursor);
    if (!table)
        return Outcome::NotInTable;
    return isProtected(*table) ? Outcome::Protected : Outcome::Done;
}

// One undo step around `change`.
Outcome inEditBlock(QTextCursor &cursor, const std::function<void()> &change)
{
    // Refusals are returned before this is called, so a refused operation leaves no undo step.
    cursor.beginEditBlock();
    change();
    cursor.endEditBlock();
    return Outcome::Done;
}

void setAllBorders(QTextTableCellFormat &format, double width, QTextFrameFormat::BorderStyle style)
{
    format.setBorder(width);
    format.setBorderStyle(style);
    format.setBorderBrush(style == QTextFrameFormat::BorderStyle_None ? QBrush() : QBrush(Qt::black));
}

QTextTableCellFormat newCellFormat()
{
    QTextTableCellFormat format;
    format.setTopPadding(0);
    format.setBottomPadding(0);
    setAllBorders(format, 1, QTextFrameFormat::BorderStyle_Solid);
    return format;
}

// The format of `cell` for a cell of its own: without its spans.
QTextCharFormat singleCellFormat(const QTextTableCell &cell)
{
    QTextCharFormat format = cell.format();
    format.clearProperty(QTextFormat::TableCellRowSpan);
    format.clearProperty(QTextFormat::TableCellColumnSpan);
    return format;
}

// The cells [firstRow, firstRow + rows) × [firstColumn, firstColumn + columns)
// that begin there take `format`.
void formatCells(QTextTable &table, int firstRow, int rows, int firstColumn, int columns, const QTextCharFormat &format)
{
    for (int row = firstRow; row < firstRow + rows; ++row)
        for (int column = firstColumn; column < firstColumn + columns; ++column)
            if (QTextTableCell cell = table.cellAt(row, column); cell.row() == row && cell.column() == column)
                cell.setFormat(format);
}

// The selected cells, or the cursor's cell: first row, rows, first column, columns.
struct Span {
    int row = 0, rows = 1, column = 0, columns = 1;
};

Span selectedSpan(const QTextCursor &cursor, const QTextTable &table)
{
    Span span;
    // The first row comes back as -1 when no block of cells is selected; then the cursor's cell
    // counts with its spans, e.g. a cell in column 1 merged over rows 2 and 3 gives {2, 2, 1, 1}.
    cursor.selectedTableCells(&span.row, &span.rows, &span.column, &span.columns);
    if (span.row >= 0)
        return span;
    QTextTableCell cell = table.cellAt(cursor);
    return {cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
}

// Lists the sides of a cell format: width, style and their setters.
struct Side {
    QTextFormat::Property width, style;
};
// Top, left, bottom and right, each as a width property with its style property; widenTable and
// hasBorders check every side.
constexpr Side kSides[] = {
    {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle},
    {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle},
    {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle},
    {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle},
};

void widenTable(QTextTable &table)
{
    for (int row = 0; row < table.rows(); ++row)
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            QTextCharFormat format = cell.format();
            bool changed = false;
            for (const Side &side : kSides)
                if (format.hasProperty(side.style) &&
                    format.intProperty(side.style) != QTextFrameFormat::BorderStyle_None &&
                    format.doubleProperty(side.width) <= 0) {
                    format.setProperty(side.width, 1.0);
                    changed = true;
                }
            if (changed)
                cell.setFormat(format);
        }
}

void widenFrames(QTextFrame &frame)
{
    for (QTextFrame *child : frame.childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            widenTable(*table);
        widenFrames(*child);
    }
}

}  // namespace

QTextTable *tableAt(const QTextCursor &cursor)
{
    return cursor.isNull() ? nullptr : cursor.currentTable();
}

Outcome insertTable(QTextCursor &cursor, int rows, int columns, double width)
{
    // Counts out of range are clamped, not refused: 0 rows becomes 1.
    rows = std::clamp(rows, 1, static_cast<int>(rtf::kMaxRows));
    columns = std::clamp(columns, 1, static_cast<int>(rtf::kMaxCells));
    int at = cursor.selectionStart();
    if (touchesProtected(*cursor.document(), at, at))
        return Outcome::Protected;
    return inEditBlock(cursor, [&] {
        cursor.clearSelection();
        cursor.setPosition(at);
        // In an empty paragraph after text the table takes the paragraph's
        // place, as a paragraph follows every table anyway.
        QTextBlock block = cursor.block();
        // Length 1 means the block holds only its separator. It must follow another block, neither
        // may be in a table and the separator before it must not be protected; deleting that
        // separator joins the empty block to the one before, so the table goes in at the end of
        // that text.
        if (block.length() == 1 && block.previous().isValid() && !tableAt(cursor) &&
            !tableAt(QTextCursor(block.previous())) && !touchesProtected(*cursor.document(), at - 1, at))
            cursor.deletePreviousChar();
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(kCellPadding);
        // Each column gets at least one pixel: 600 over 3 columns gives 200 each, -10 over 4 gives
        // max(-10, 4) / 4 = 1.
        double columnWidth = std::max(width, 1.0 * columns) / columns;
        format.setColumnWidthConstraints(
            QList<QTextLength>(columns, QTextLength(QTextLength::FixedLength, columnWidth)));
        QTextTable *table = cursor.insertTable(rows, columns, format);
        formatCells(*table, 0, rows, 0, columns, newCellFormat());
        cursor = table->cellAt(0, 0).firstCursorPosition();
    });
}

Outcome insertRow(QTextCursor &cursor, bool below)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    return inEditBlock(cursor, [&] {
        QTextTableCell cell = table->cellAt(cursor);
        int from = cell.row();
        // Below means after the last row the cursor's cell spans: a cell at row 2 spanning 2 rows
        // inserts at row 4.
        int at = below ? from + cell.rowSpan() : from;
        table->insertRows(at, 1);
        // Formats are copied from the cursor's first row, which an insertion above has shifted
        // down to from + 1.
        int source = below ? from : from + 1;
        for (int column = 0; column < table->columns(); ++column)
            if (QTextTableCell made = table->cellAt(at, column); made.row() == at && made.column() == column)
                made.setFormat(singleCellFormat(table->cellAt(source, column)));
    });
}

Outcome insertColumn(QTextCursor &cursor, bool right)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    return inEditBlock(cursor, [&] {
        QTextTableCell cell = table->cellAt(cursor);
        // Right uses the last column of the cell's span, left its first: a cell at column 1
        // spanning 2 inserts at column 3 when right, at 1 when left.
        int from = right ? cell.column() + cell.columnSpan() - 1 : cell.column();
        int at = right ? from + 1 : from;
        QTextTableFormat format = table->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        table->insertColumns(at, 1);
        int source = right ? from : from + 1;
        for (int row = 0; row < table->rows(); ++row)
            if (QTextTableCell made = table->cellAt(row, at); made.row() == row && made.column() == at)
                made.setFormat(singleCellFormat(table->cellAt(row, source)));
        // The new column and its source share the source's width, its type kept: a fixed 200
        // becomes two of 100. Without a constraint for that column the widths stay untouched.
        if (from < widths.size()) {
            QTextLength old = widths[from];
            QTextLength half(old.type(), old.rawValue() / 2);
            widths[from] = half;
            widths.insert(at, half);
            format = table->format();
            format.setColumnWidthConstraints(widths);
            table->setFormat(format);
        }
    });
}

Outcome removeRows(QTextCursor &cursor)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    return inEditBlock(cursor, [&] {
        Span span = selectedSpan(cursor, *table);
        // Whether every row goes is decided before the removal; when it does, the cursor is not
        // moved.
        bool whole = span.rows >= table->rows();
        int column = table->cellAt(cursor).column();
        table->removeRows(span.row, span.rows);
        if (!whole)
            cursor = table->cellAt(std::min(span.row, table->rows() - 1), column).firstCursorPosition();
    });
}

Outcome removeColumns(QTextCursor &cursor)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    return inEditBlock(cursor, [&] {
        Span span = selectedSpan(cursor, *table);
        QTextTableFormat format = table->format();
        QList<QTextLength> widths = format.columnWidthConstraints();
        bool whole = span.columns >= table->columns();
        int row = table->cellAt(cursor).row();
        table->removeColumns(span.column, span.columns);
        if (!whole)
            cursor = table->cellAt(row, std::min(span.column, table->columns() - 1)).firstCursorPosition();
        if (!whole && span.column < widths.size()) {
            // Only existing constraints are removed: with 4 widths, removing columns 2 to 4
            // removes min(3, 2) = 2.
            widths.remove(span.column, std::min<qsizetype>(span.columns, widths.size() - span.column));
            format = table->format();
            format.setColumnWidthConstraints(widths);
            table->setFormat(format);
        }
    });
}

Outcome mergeCells(QTextCursor &cursor)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    Span span;
    cursor.selectedTableCells(&span.row, &span.rows, &span.column, &span.columns);
    // A merge needs a block of at least two selected cells, e.g. one row by two columns; otherwise
    // no undo step is made.
    if (span.row < 0 || span.rows * span.columns < 2)
        return Outcome::NothingToDo;
    return inEditBlock(cursor, [&] { table->mergeCells(span.row, span.column, span.rows, span.columns); });
}

Outcome splitCell(QTextCursor &cursor)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    QTextTableCell cell = table->cellAt(cursor);
    if (cell.rowSpan() == 1 && cell.columnSpan() == 1)
        return Outcome::NothingToDo;
    return inEditBlock(cursor, [&] {
        // The span and format are taken before splitting; every cell the split leaves over that
        // span then gets the old format without spans.
        Span span{cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
        QTextCharFormat format = singleCellFormat(cell);
        table->splitCell(span.row, span.column, 1, 1);
        formatCells(*table, span.row, span.rows, span.column, span.columns, format);
    });
}

Outcome setBorders(QTextCursor &cursor, bool on)
{
    QTextTable *table = nullptr;
    if (Outcome outcome = editable(cursor, table); outcome != Outcome::Done)
        return outcome;
    Span span;
    cursor.selectedTableCells(&span.row, &span.rows, &span.column, &span.columns);
    if (span.row < 0)
        span = {0, table->rows(), 0, table->columns()};
    return inEditBlock(cursor, [&] {
        for (int row = span.row; row < span.row + span.rows; ++row)
            for (int column = span.column; column < span.column + span.columns; ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                if (on)
                    setAllBorders(format, 1, QTextFrameFormat::BorderStyle_Solid);
                else
                    setAllBorders(format, 0, QTextFrameFormat::BorderStyle_None);
                cell.setFormat(format);
            }
    });
}

Outcome nextCell(QTextCursor &cursor, bool backward)
{
    QTextTable *table = tableAt(cursor);
    if (!table)
        return Outcome::NotInTable;
    QTextTableCell cell = table->cellAt(cursor);
    int row = cell.row();
    int column = backward ? cell.column() - 1 : cell.column() + cell.columnSpan();
    // Over the cells that continue others to the next cell that begins.
    for (;;) {
        // Before column 0 the walk wraps to the previous row's last column and stops with
        // NothingToDo above row 0; past the last column it wraps to the next row.
        if (column < 0) {
            if (--row < 0)
                return Outcome::NothingToDo;
            column = table->columns() - 1;
        } else if (column >= table->columns()) {
            ++row;
            column = 0;
        }
        // Past the last row a row is added below through insertRow, which refuses a protected
        // table and is its own undo step.
        if (row >= table->rows()) {
            QTextCursor last = table->cellAt(table->rows() - 1, 0).firstCursorPosition();
            if (Outcome added = insertRow(last, true); added != Outcome::Done)
                return added;
        }
        QTextTableCell next = table->cellAt(row, column);
        // Positions covered by a merged cell that begins elsewhere are skipped, so the cursor
        // lands at a cell's start.
        if (next.row() == row && next.column() == column) {
            cursor = next.firstCursorPosition();
            // Anchor at the cell's first position and cursor at its last selects the cell's text;
            // in a 2 × 3 table, forward from (0, 2) goes to (1, 0).
            cursor.setPosition(next.lastPosition(), QTextCursor::KeepAnchor);
            return Outcome::Done;
        }
        column += backward ? -1 : 1;
    }
}

bool hasBorders(const QTextCursor &cursor)
{
    QTextTable *table = tableAt(cursor);
    if (!table)
        return false;
    QTextCharFormat format = table->cellAt(cursor).format();
    return std::any_of(std::begin(kSides), std::end(kSides), [&](const Side &side) {
        // A missing style reads as 0, which is BorderStyle_None, so a cell without border
        // properties has none.
        return format.intProperty(side.style) != QTextFrameFormat::BorderStyle_None &&
               format.doubleProperty(side.width) > 0;
    });
}

void widenHairlines(QTextDocument &document)
{
    bool undo = document.isUndoRedoEnabled();
    // Undo is off while borders are widened and then set back as it was, so the widening is no
    // step to undo.
    document.setUndoRedoEnabled(false);
    widenFrames(*document.rootFrame());
    document.setUndoRedoEnabled(undo);
}

}  // namespace scribo::tables
