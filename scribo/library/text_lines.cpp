/*
 * Flattens a QTextDocument into lines of plain text. addFrame walks the root frame in order,
 * recursing into child frames and passing tables to addTable, which builds one tab-separated line
 * per row from cellText. Every path ends in blockText, which drops hidden runs and pictures.
 * withoutMarkers works on a finished line, apart from the walk.
 */
#include "library/text_lines.h"

#include "rtf/document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace scribo {

namespace {

QString blockText(const QTextBlock &block, bool withoutHidden)
{
    QString text;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment fragment = it.fragment();
        // Hidden is a character format, so one paragraph can mix hidden and visible runs; the
        // check is made per fragment.
        if (withoutHidden && fragment.charFormat().boolProperty(rtf::kHiddenProperty))
            continue;
        text += fragment.text();
    }
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

// A cell's paragraphs and line breaks (tables inside it too) joined by blanks.
QString cellText(const QTextDocument &document, const QTextTableCell &cell, bool withoutHidden)
{
    QStringList paragraphs;
    // A table nested in the cell lies inside the cell's position range, so its paragraphs are
    // joined in too.
    for (QTextBlock block = document.findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
        paragraphs << blockText(block, withoutHidden).replace(QChar::LineSeparator, QLatin1Char(' '));
    return paragraphs.join(QLatin1Char(' '));
}

// A row of a table is a line of its cells separated by tabs; a merged cell
// gives its text once and empty places for the columns it covers.
void addTable(const QTextDocument &document, const QTextTable &table, bool withoutHidden, QStringList &lines)
{
    for (int row = 0; row < table.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            // Every position a merged cell covers returns that cell, whose row and column are its
            // top-left corner. E.g. a row with cell "a", then "b" spanning columns 1 and 2, gives
            // "a\tb\t".
            bool own = cell.row() == row && cell.column() == column;
            cells << (own ? cellText(document, cell, withoutHidden) : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
}

void addFrame(const QTextDocument &document, const QTextFrame &frame, bool withoutHidden, QStringList &lines)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                addTable(document, *table, withoutHidden, lines);
            else
                addFrame(document, *child, withoutHidden, lines);
            continue;
        }
        // Blocks of tables are reached through their frames above, never here.
        if (!leadsTable(it.currentBlock()))
            lines += blockText(it.currentBlock(), withoutHidden).split(QChar::LineSeparator);
    }
}

}  // namespace

bool leadsTable(const QTextBlock &block)
{
    QTextBlock next = block.next();
    return block == block.document()->begin() && block.length() == 1 && next.isValid() &&
           QTextCursor(next).currentTable();
}

QStringList documentLines(const QTextDocument &document, bool withoutHidden)
{
    QStringList lines;
    addFrame(document, *document.rootFrame(), withoutHidden, lines);
    return lines;
}

namespace {

void removeSpan(QString &line, QLatin1String open, QLatin1String close)
{
    qsizetype start = line.indexOf(open);
    if (start < 0)
        return;
    // An open without a close leaves the line unchanged. E.g. "<[7]Name[id]>" becomes "Name[id]>",
    // then "Name".
    qsizetype end = line.indexOf(close, start + open.size());
    if (end >= 0)
        line.remove(start, end + close.size() - start);
}

}  // namespace

QString withoutMarkers(QString line)
{
    removeSpan(line, QLatin1String("<["), QLatin1String("]"));
    removeSpan(line, QLatin1String("["), QLatin1String("]>"));
    return line;
}

}  // namespace scribo
