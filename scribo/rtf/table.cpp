#include "rtf/table.h"

#include "rtf/document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

namespace scribo::rtf {

namespace {

// A cell without a definition ends this far right of the one before.
constexpr long long kDefaultCellWidth = 1440;

// A cell as the table shows it: the row's cells from `first` to `last`
// (more than one when joined by \clmgf/\clmrg) over the columns
// [start, end].
struct GridCell {
    size_t first = 0, last = 0;
    size_t start = 0, end = 0;
    const CellDefinition *definition = nullptr;  // of the first cell; null when it has none
    size_t rows = 1;                             // > 1: joined with the cells below (\clvmgf)
    bool joinedAbove = false;                    // part of a cell above (\clvmrg)
};

// The right boundaries of a row's cells, rising.
std::vector<long long> rowBounds(const TableRow &row)
{
    const std::vector<CellDefinition> &defined = row.definition.cells;
    size_t count = std::min(kMaxCells, std::max(defined.size(), row.cells.size()));
    std::vector<long long> bounds;
    long long previous = row.definition.left;
    for (size_t i = 0; i < count; ++i) {
        long long right = i < defined.size() ? defined[i].right : previous + kDefaultCellWidth;
        previous = std::max(right, previous + 1);
        bounds.push_back(previous);
    }
    return bounds;
}

class Grid {
public:
    explicit Grid(const std::vector<TableRow> &rows) : left_(rows.front().definition.left)
    {
        size_t widest = 0;
        for (const TableRow &row : rows) {
            rowBounds_.push_back(rowBounds(row));
            widest = std::max(widest, rowBounds_.back().size());
            columns_.insert(columns_.end(), rowBounds_.back().begin(), rowBounds_.back().end());
        }
        std::sort(columns_.begin(), columns_.end());
        columns_.erase(std::unique(columns_.begin(), columns_.end()), columns_.end());
        // Too many different boundaries: the cells of a row side by side.
        if (columns_.size() > kMaxCells) {
            columns_.clear();
            count_ = widest;
        } else {
            count_ = columns_.size();
        }
        for (size_t r = 0; r < rows.size(); ++r)
            cells_.push_back(rowCells(rows[r], r));
        joinVertically();
    }

    size_t columns() const { return std::max<size_t>(count_, 1); }
    const std::vector<std::vector<GridCell>> &cells() const { return cells_; }
    // The start column of the row's cell `index`.
    size_t startOf(size_t row, size_t index) const { return index == 0 ? 0 : columnOf(row, index - 1) + 1; }

    QList<QTextLength> widths() const
    {
        QList<QTextLength> widths;
        long long previous = left_;
        for (long long right : columns_) {
            widths << QTextLength(QTextLength::FixedLength, static_cast<double>(right - previous) / kTwipsPerPixel);
            previous = right;
        }
        return widths;
    }

private:
    size_t columnOf(size_t row, size_t index) const
    {
        if (columns_.empty())
            return index;
        long long bound = rowBounds_[row][index];
        return static_cast<size_t>(std::lower_bound(columns_.begin(), columns_.end(), bound) - columns_.begin());
    }

    std::vector<GridCell> rowCells(const TableRow &row, size_t r) const
    {
        const std::vector<CellDefinition> &defined = row.definition.cells;
        auto definition = [&](size_t i) { return i < defined.size() ? &defined[i] : nullptr; };
        std::vector<GridCell> cells;
        size_t count = rowBounds_[r].size();
        for (size_t i = 0; i < count; ++i) {
            GridCell cell;
            cell.first = cell.last = i;
            cell.definition = definition(i);
            if (cell.definition && cell.definition->mergeFirst)
                while (cell.last + 1 < count && definition(cell.last + 1) && definition(cell.last + 1)->merged)
                    ++cell.last;
            cell.start = startOf(r, cell.first);
            cell.end = columnOf(r, cell.last);
            cells.push_back(cell);
            i = cell.last;
        }
        return cells;
    }

    // A cell with \clvmgf takes in the cells with \clvmrg below it that
    // cover the same columns.
    void joinVertically()
    {
        for (size_t r = 0; r < cells_.size(); ++r)
            for (GridCell &top : cells_[r]) {
                if (top.joinedAbove || !top.definition || !top.definition->verticalFirst)
                    continue;
                for (size_t below = r + 1; below < cells_.size(); ++below) {
                    auto next = std::find_if(cells_[below].begin(), cells_[below].end(), [&](const GridCell &cell) {
                        return cell.start == top.start && cell.end == top.end;
                    });
                    if (next == cells_[below].end() || !next->definition || !next->definition->verticallyMerged)
                        break;
                    next->joinedAbove = true;
                    ++top.rows;
                }
            }
    }

    long long left_;
    std::vector<std::vector<long long>> rowBounds_;
    std::vector<long long> columns_;  // right boundaries; empty: columns by cell index
    size_t count_ = 0;
    std::vector<std::vector<GridCell>> cells_;
};

// Where a cell sits in its table, for the row borders that stand for its own.
struct CellPlace {
    bool firstRow, lastRow, firstColumn, lastColumn;
};

// The cell's own borders; on a side it gives none, the row's border of that
// place: outer at the table's edge, inside between rows and cells.
std::array<CellBorder, 4> bordersOf(const CellDefinition *definition, const RowDefinition &row, CellPlace place)
{
    std::array<CellBorder, 4> borders;
    if (definition)
        borders = definition->borders;
    const size_t rowSide[4] = {place.firstRow ? size_t(kTop) : size_t(kInsideHorizontal),
                               place.firstColumn ? size_t(kLeft) : size_t(kInsideVertical),
                               place.lastRow ? size_t(kBottom) : size_t(kInsideHorizontal),
                               place.lastColumn ? size_t(kRight) : size_t(kInsideVertical)};
    for (size_t side = 0; side < 4; ++side)
        if (borders[side].style == QTextFrameFormat::BorderStyle_None)
            borders[side] = row.borders[rowSide[side]];
    return borders;
}

// The gap (the table's cell padding) lies left and right of a cell's text
// only, as in RTF.
QTextTableCellFormat cellFormat(const CellDefinition *definition, const std::array<CellBorder, 4> &borders)
{
    QTextTableCellFormat format;
    format.setTopPadding(0);
    format.setBottomPadding(0);
    using Setter = void (QTextTableCellFormat::*)(qreal);
    using StyleSetter = void (QTextTableCellFormat::*)(QTextFrameFormat::BorderStyle);
    using BrushSetter = void (QTextTableCellFormat::*)(const QBrush &);
    struct Side {
        Setter width;
        StyleSetter style;
        BrushSetter brush;
    };
    const Side sides[] = {
        {&QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
         &QTextTableCellFormat::setTopBorderBrush},
        {&QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
         &QTextTableCellFormat::setLeftBorderBrush},
        {&QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderStyle,
         &QTextTableCellFormat::setBottomBorderBrush},
        {&QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle,
         &QTextTableCellFormat::setRightBorderBrush},
    };
    for (size_t i = 0; i < 4; ++i) {
        const CellBorder &border = borders[i];
        if (border.style == QTextFrameFormat::BorderStyle_None)
            continue;
        (format.*sides[i].width)(border.width / kTwipsPerPixel);
        (format.*sides[i].style)(border.style);
        (format.*sides[i].brush)(border.colour.value_or(Qt::black));
    }
    if (definition && definition->shading)
        format.setBackground(*definition->shading);
    return format;
}

QTextTableFormat tableFormat(const std::vector<TableRow> &rows, const Grid &grid)
{
    const RowDefinition &first = rows.front().definition;
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(std::max(first.gap, 0) / kTwipsPerPixel);
    format.setLeftMargin(first.left / kTwipsPerPixel);
    format.setColumnWidthConstraints(grid.widths());
    auto header = std::find_if(rows.begin(), rows.end(), [](const TableRow &row) { return !row.definition.header; });
    format.setHeaderRowCount(static_cast<int>(header - rows.begin()));
    return format;
}

// Copies the text of a cell into the table's cell: into its paragraph
// while the cell is empty, else (a cell merged over others, `first` false
// for all texts but its own) as paragraphs after its own. The empty text
// of a covered cell adds nothing.
void fill(const QTextTableCell &cell, const QTextDocument &source, CellText text, bool first)
{
    if (!first && text.end <= text.start)
        return;
    QTextCursor into = cell.lastCursorPosition();
    if (cell.firstPosition() != cell.lastPosition())
        into.insertBlock();
    QTextBlock to = into.block();
    if (text.end > text.start) {
        QTextCursor range(const_cast<QTextDocument *>(&source));  // reads only
        range.setPosition(text.start);
        range.setPosition(text.end, QTextCursor::KeepAnchor);
        into.insertFragment(QTextDocumentFragment(range));
    }
    // Every paragraph takes its format from the source: the fragment gives
    // neither the first paragraph's (its character format is the cell's
    // own) nor the last one's, which joins the cell's block.
    QTextBlock from = source.findBlock(text.start);
    for (; from.isValid() && to.isValid() && from.position() <= text.end && to.position() <= cell.lastPosition();
         from = from.next(), to = to.next())
        QTextCursor(to).setBlockFormat(from.blockFormat());
}

}  // namespace

void insertTable(QTextCursor &cursor, const std::vector<TableRow> &rows, const QTextDocument &cellText)
{
    Grid grid(rows);
    QTextTable *table = cursor.insertTable(static_cast<int>(rows.size()), static_cast<int>(grid.columns()),
                                           tableFormat(rows, grid));
    const std::vector<std::vector<GridCell>> &cells = grid.cells();
    for (size_t r = 0; r < rows.size(); ++r)
        for (const GridCell &cell : cells[r]) {
            const CellPlace place{r == 0, r + cell.rows >= rows.size(), cell.start == 0, cell.end + 1 >= grid.columns()};
            table->cellAt(static_cast<int>(r), static_cast<int>(cell.start))
                .setFormat(cellFormat(cell.definition, bordersOf(cell.definition, rows[r].definition, place)));
        }
    for (size_t r = 0; r < rows.size(); ++r)
        for (const GridCell &cell : cells[r])
            if (!cell.joinedAbove && (cell.rows > 1 || cell.end > cell.start))
                table->mergeCells(static_cast<int>(r), static_cast<int>(cell.start), static_cast<int>(cell.rows),
                                  static_cast<int>(cell.end - cell.start + 1));
    // The text goes in after the merges: the text engine's merge joins the
    // paragraphs of merged cells and drops their formats.
    std::set<std::pair<int, int>> filled;  // row and column of the cells filled
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < rows[r].cells.size() && i < kMaxCells; ++i) {
            QTextTableCell cell = table->cellAt(static_cast<int>(r), static_cast<int>(grid.startOf(r, i)));
            fill(cell, cellText, rows[r].cells[i], filled.insert({cell.row(), cell.column()}).second);
        }
    cursor.setPosition(table->lastPosition() + 1);
}

}  // namespace scribo::rtf
