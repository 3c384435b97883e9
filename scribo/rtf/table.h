// Tables read from RTF: what the rows define (\trowd ... \cellx) and hold
// (the cells' text, up to \cell and \row), and the QTextTable they make.
//
// The table's columns are the union of the cells' right boundaries over all
// its rows, so a cell that spans several boundaries of other rows spans as
// many columns; \clmgf/\clmrg join cells of a row and \clvmgf/\clvmrg cells
// of a column into one. Column widths, the row's left edge (\trleft), the
// gap (\trgaph), header rows (\trhdr), cell borders and shading go into the
// table's and the cells' formats. A row's borders stand for the cells' own
// where a cell gives none on that side: the outer ones at the table's edges,
// the inside ones between rows and cells.
#pragma once

#include <QColor>
#include <QTextFrameFormat>

#include <array>
#include <optional>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace scribo::rtf {

// A row holds at most this many cells, further cells join the last one;
// a table at most this many rows, further rows make a table of their own
// (so that bad input cannot make a table of millions of cells).
constexpr size_t kMaxCells = 63;
constexpr size_t kMaxRows = 1000;

struct CellBorder {
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int width = 0;  // twips
    std::optional<QColor> colour;
};

enum BorderSide { kTop, kLeft, kBottom, kRight };
// A row's borders (\trbrdrt, l, b, r, h, v): by BorderSide, then the lines
// between rows and between cells.
enum RowBorderSide { kInsideHorizontal = 4, kInsideVertical = 5 };

struct CellDefinition {
    int right = 0;  // \cellx, twips
    bool mergeFirst = false, merged = false;                // \clmgf, \clmrg
    bool verticalFirst = false, verticallyMerged = false;   // \clvmgf, \clvmrg
    std::array<CellBorder, 4> borders;                       // by BorderSide
    std::optional<QColor> shading;                           // \clcbpat
};

struct RowDefinition {
    int left = 0;  // \trleft, twips
    int gap = 0;   // \trgaph, twips
    bool header = false;
    std::array<CellBorder, 6> borders;  // by BorderSide and RowBorderSide
    std::vector<CellDefinition> cells;
};

// The text of a cell: [start, end) of the document the reader collects
// cell text in.
struct CellText {
    int start = 0, end = 0;
};

struct TableRow {
    RowDefinition definition;
    std::vector<CellText> cells;
};

// Inserts the table of `rows` (not empty) at `cursor` with the cells' text
// copied from `cellText`; the cursor ends in the block after the table.
void insertTable(QTextCursor &cursor, const std::vector<TableRow> &rows, const QTextDocument &cellText);

}  // namespace scribo::rtf
