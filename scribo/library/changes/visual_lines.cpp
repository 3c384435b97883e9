/*
 * Lists a document's visual lines by walking its frames in order, as the layout wrapped them. A
 * paragraph gives one entry per laid-out line. A table gives one entry per line of each row, with
 * the cells' lines joined by tabs, and other frames are walked recursively. countedLength gives
 * the length the limits compare, with each paragraph end counted as two characters.
 */
#include "library/changes/visual_lines.h"

#include "library/text_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace scribo::changes {

namespace {

// The visual lines of a paragraph (wrapped lines count one each).
QStringList blockLines(const QTextBlock &block)
{
    QTextLayout *layout = block.layout();
    // A block without layout lines counts as one line holding its whole text.
    if (!layout || layout->lineCount() == 0)
        return {block.text()};
    QStringList lines;
    for (int i = 0; i < layout->lineCount(); ++i)
        lines << block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
    return lines;
}

// A table row takes as many lines as its tallest cell; its cells' lines
// stand side by side, separated by tabs.
void addTableLines(const QTextDocument &document, const QTextTable &table, QStringList &lines)
{
    for (int row = 0; row < table.rows(); ++row) {
        std::vector<QStringList> cells;
        size_t height = 0;
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            // cellAt gives the spanning cell for every position it covers; only its top-left
            // position is taken, so a merged cell counts once.
            if (cell.row() != row || cell.column() != column)
                continue;
            QStringList cellLines;
            // A cell's blocks run from its first position until a block starts past its last, so
            // every paragraph of the cell is taken.
            for (QTextBlock block = document.findBlock(cell.firstPosition());
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                cellLines += blockLines(block);
            height = std::max(height, static_cast<size_t>(cellLines.size()));
            cells.push_back(cellLines);
        }
        for (size_t i = 0; i < height; ++i) {
            QStringList side;
            for (const QStringList &cell : cells)
                side << cell.value(static_cast<qsizetype>(i));
            lines << side.join(QLatin1Char('\t'));
        }
    }
}

void addFrameLines(const QTextDocument &document, const QTextFrame &frame, QStringList &lines)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            // Tables are read row by row; any other child frame is read like the root.
            if (auto *table = qobject_cast<QTextTable *>(child))
                addTableLines(document, *table, lines);
            else
                addFrameLines(document, *child, lines);
            continue;
        }
        // Blocks for which leadsTable is true add no lines.
        if (!leadsTable(it.currentBlock()))
            lines += blockLines(it.currentBlock());
    }
}

}  // namespace

QStringList visualLines(const QTextDocument &document)
{
    // documentSize makes the layout run, so the blocks hold line data before they are read.
    document.documentLayout()->documentSize();
    QStringList lines;
    addFrameLines(document, *document.rootFrame(), lines);
    return lines;
}

int64_t countedLength(const QTextDocument &document)
{
    // The final separator is dropped and each paragraph end counts twice; "ab" and "cd" in two
    // blocks give 6 - 1 + 1 = 6, as "ab" CR LF "cd".
    return int64_t(document.characterCount()) - 1 + (document.blockCount() - 1);
}

}  // namespace scribo::changes
