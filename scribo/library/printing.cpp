#include "library/printing.h"

#include "rtf/document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace scribo {

namespace {

using Ranges = std::vector<std::pair<int, int>>;  // (position, length), in order

// The first part of the text a page is laid out from, in visible characters
// (at least this, else a quarter more than the page before took); a part
// that does not fill the page grows fourfold.
constexpr int kFirstPart = 512;

// The hidden text (\v) of a document.
Ranges hiddenRanges(const QTextDocument &document)
{
    Ranges ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(rtf::kHiddenProperty))
                ranges.emplace_back(it.fragment().position(), it.fragment().length());
    return ranges;
}

// Position `position` of the document counted in visible characters only.
int visiblePosition(const Ranges &hidden, int position)
{
    int visible = position;
    for (auto [start, length] : hidden) {
        if (start >= position)
            break;
        visible -= std::min(length, position - start);
    }
    return visible;
}

// The document position of the visible character `visible`.
int documentPosition(const Ranges &hidden, int visible)
{
    int position = visible;
    for (auto [start, length] : hidden) {
        if (start > position)
            break;
        position += length;
    }
    return position;
}

// Characters that print nothing: codes 32 and below, and the other spaces
// and separators, among them the paragraph and line ends of the document's
// text (U+2029, U+2028).
bool blank(QChar c)
{
    return c.unicode() <= 32 || c.isSpace();
}

// The end of the printed range in visible characters: before the trailing
// blank visible characters.
int printedEnd(const QTextDocument &document, const Ranges &hidden)
{
    QString text = document.toRawText();
    int end = static_cast<int>(text.size());
    auto range = hidden.rbegin();
    while (end > 0) {
        while (range != hidden.rend() && range->first >= end)
            ++range;
        if (range != hidden.rend() && end <= range->first + range->second)
            end = range->first;
        else if (blank(text.at(end - 1)))
            --end;
        else
            break;
    }
    return visiblePosition(hidden, end);
}

// What every page needs of the whole document: its hidden text and the end
// of the printed range. Kept on the document (a child object that dies with
// it) and dropped at its next change, so that printing page after page
// scans the document once instead of once per page.
class DocumentScan : public QObject {
public:
    static DocumentScan &of(const QTextDocument &document)
    {
        auto *scan = static_cast<DocumentScan *>(document.findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
        if (!scan)
            scan = new DocumentScan(const_cast<QTextDocument &>(document));  // a cache, not a change
        if (!scan->valid_) {
            scan->hidden = hiddenRanges(document);
            scan->end = printedEnd(document, scan->hidden);
            scan->valid_ = true;
        }
        return *scan;
    }

    Ranges hidden;
    int end = 0;
    int lastPage = 0;  // visible characters of the page printed last

private:
    static constexpr QLatin1StringView kName{"scribo-print-scan"};

    explicit DocumentScan(QTextDocument &document) : QObject(&document)
    {
        setObjectName(kName);
        connect(&document, &QTextDocument::contentsChange, this, [this] { valid_ = false; });
    }

    bool valid_ = false;
};

// The outermost table that `position` lies in, or null.
QTextTable *outerTable(const QTextDocument &document, int position)
{
    QTextTable *outer = nullptr;
    for (QTextFrame *frame = document.frameAt(position); frame; frame = frame->parentFrame())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            outer = table;
    return outer;
}

// The first position of row `row`: of its first cell that begins in it;
// -1 when every cell of the row continues one above.
int rowStart(const QTextTable &table, int row)
{
    for (int column = 0; column < table.columns(); ++column)
        if (QTextTableCell cell = table.cellAt(row, column); cell.row() == row)
            return cell.firstPosition();
    return -1;
}

// The first position of the first row after `row` that a cell begins in, or
// the position after the table.
int nextRowStart(const QTextTable &table, int row)
{
    for (int next = row + 1; next < table.rows(); ++next)
        if (int start = rowStart(table, next); start >= 0)
            return start;
    return table.lastPosition() + 1;
}

// The end of the paragraph holding visible character `visible`, at most
// `end`; in a table (when `whole`), the end of the paragraph after it.
int paragraphEnd(const QTextDocument &document, const Ranges &hidden, int visible, int end, bool whole)
{
    if (visible >= end)
        return end;
    int position = documentPosition(hidden, visible);
    if (QTextTable *table = whole ? outerTable(document, position) : nullptr)
        position = table->lastPosition() + 1;
    QTextBlock block = document.findBlock(position);
    return std::min(end, visiblePosition(hidden, block.position() + block.length() - 1));
}

// What a copy takes over from the document besides its text.
void copySettings(const QTextDocument &document, QTextDocument &copy)
{
    copy.setDefaultFont(document.defaultFont());
    copy.setDefaultTextOption(document.defaultTextOption());
    copy.setIndentWidth(document.indentWidth());
    copy.rootFrame()->setFrameFormat(document.rootFrame()->frameFormat());
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat()) {
                QUrl name(format.toImageFormat().name());
                copy.addResource(QTextDocument::ImageResource, name,
                                 document.resource(QTextDocument::ImageResource, name));
            }
}

// The visible characters [from, to) of the document as a document of their
// own: with its formats (the first paragraph's too) or as plain text in
// `plainFont`.
std::unique_ptr<QTextDocument> visibleCopy(const QTextDocument &document, const Ranges &hidden, int from, int to,
                                           bool formatted, const QFont &plainFont)
{
    int start = documentPosition(hidden, from);
    int stop = documentPosition(hidden, to);
    auto copy = std::make_unique<QTextDocument>();
    copy->setUndoRedoEnabled(false);
    if (formatted) {
        // A cursor that only reads.
        QTextCursor range(const_cast<QTextDocument *>(&document));
        range.setPosition(start);
        range.setPosition(stop, QTextCursor::KeepAnchor);
        QTextCursor into(copy.get());
        into.insertFragment(QTextDocumentFragment(range));
        QTextBlock first = document.findBlock(start);
        into.setPosition(0);
        into.setBlockFormat(first.blockFormat());
        into.setBlockCharFormat(first.charFormat());
        copySettings(document, *copy);
    } else {
        copy->setDefaultFont(plainFont);
        copy->setPlainText(document.toPlainText().mid(start, stop - start));
    }
    QTextCursor cursor(copy.get());
    for (auto range = hidden.rbegin(); range != hidden.rend(); ++range) {
        if (range->first < start || range->first >= stop)
            continue;
        cursor.setPosition(range->first - start);
        cursor.setPosition(range->first - start + range->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return copy;
}

void clearIndents(QTextDocument &document)
{
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(0);
        format.setRightMargin(0);
        format.setTextIndent(0);
        QTextCursor(block).setBlockFormat(format);
    }
    edit.endEditBlock();
}

// The page's first paragraph stands at the top of its page already: a page
// break before it would leave the page empty.
void dropFirstPageBreak(QTextDocument &copy)
{
    QTextBlock first = copy.begin();
    QTextBlockFormat format = first.blockFormat();
    if (!(format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        return;
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(first).setBlockFormat(format);
}

// Where a page starts: `first` itself, or in a table the start of the row
// that holds it, with the table whole in the copy (its rows above taken out
// there, but for the header rows).
struct PageStart {
    int position = 0;             // in the document
    QTextTable *table = nullptr;  // the outermost table of `position`, when laid out as a table
    int row = 0;
};

PageStart pageStart(const QTextDocument &document, int first, bool formatted)
{
    QTextTable *table = formatted ? outerTable(document, first) : nullptr;
    if (!table)
        return {first};
    int row = table->cellAt(first).row();
    return {rowStart(*table, row), table, row};
}

// The copy of a page that starts in a table begins with the whole table
// and an empty paragraph before it (a table cannot come first): the
// paragraph takes no room and the rows above the page's first row go. The
// copy's position of that row's start.
int startInTable(QTextDocument &copy, const PageStart &start)
{
    QTextCursor lead(copy.begin());
    QTextBlockFormat none;
    none.setLineHeight(0, QTextBlockFormat::FixedHeight);
    lead.setBlockFormat(none);
    auto *table = qobject_cast<QTextTable *>(copy.rootFrame()->childFrames().value(0));
    if (!table)
        return 0;
    int header = std::min(table->format().headerRowCount(), start.row);
    if (start.row > header)
        table->removeRows(header, start.row - header);
    int first = rowStart(*table, header);
    return first >= 0 ? first : 0;
}

// The first position after `from` whose line lies on the second page of
// the paginated copy; in a table the start of that line's row (or of the
// next row, so that a page goes on); 0 when all fits on the first page.
int secondPage(const QTextDocument &copy, int from)
{
    qreal height = copy.pageSize().height();
    for (QTextBlock block = copy.findBlock(from); block.isValid(); block = block.next()) {
        QRectF box = copy.documentLayout()->blockBoundingRect(block);
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            int position = block.position() + line.textStart();
            if (position <= from || box.top() + line.rect().bottom() <= height)
                continue;
            QTextTable *table = outerTable(copy, position);
            if (!table)
                return position;
            int row = table->cellAt(position).row();
            int start = rowStart(*table, row);
            return start > from ? start : nextRowStart(*table, row);
        }
    }
    return 0;
}

// Takes out of the copy what lies from `next` on, so that no text of the
// following pages reaches the printer: the rows of a table from its row on.
void cutAt(QTextDocument &copy, int next)
{
    QTextCursor rest(&copy);
    QTextTable *table = outerTable(copy, next);
    int cut = table ? table->lastPosition() + 1 : next;
    rest.setPosition(cut);
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    rest.removeSelectedText();
    if (!table)
        return;
    int row = table->cellAt(next).row();
    if (row > 0)
        table->removeRows(row, table->rows() - row);
    else
        table->removeRows(0, table->rows());
}

}  // namespace

int printPage(const QTextDocument &document, QPainter &painter, const QRect &area, bool formatted, int first,
              const QFont &plainFont)
{
    if (!painter.isActive() || area.width() <= 0 || area.height() <= 0 || first < 0)
        return 0;
    // Hidden text is not printed; positions in and out count it all the same.
    DocumentScan &scan = DocumentScan::of(document);
    const Ranges &hidden = scan.hidden;
    int end = scan.end;
    PageStart start = pageStart(document, std::min(first, document.characterCount() - 1), formatted);
    int firstVisible = visiblePosition(hidden, start.position);
    if (firstVisible >= end)
        return 0;
    int copyFrom = start.table ? visiblePosition(hidden, start.table->firstPosition() - 1) : firstVisible;

    // The page is laid out from a copy of whole paragraphs (and tables) from
    // its first character on, grown until the page is full or the text
    // ends: a page costs its own text, not all that follows it. The copy is
    // paginated, so that no line and no table row runs over the page's end.
    std::unique_ptr<QTextDocument> copy;
    int anchor = 0;  // the copy's position of the page's first character
    int next = 0;
    for (int64_t part = std::max(kFirstPart, scan.lastPage + scan.lastPage / 4);; part *= 4) {
        int to = paragraphEnd(document, hidden, firstVisible + static_cast<int>(std::min<int64_t>(part, end - firstVisible)),
                              end, formatted);
        copy = visibleCopy(document, hidden, copyFrom, to, formatted, plainFont);
        clearIndents(*copy);
        dropFirstPageBreak(*copy);
        anchor = start.table ? startInTable(*copy, start) : 0;
        copy->documentLayout()->setPaintDevice(painter.device());
        copy->setDocumentMargin(0);
        copy->setPageSize(QSizeF(area.width(), area.height()));
        next = secondPage(*copy, anchor);
        if (next > 0 || to == end)
            break;
    }
    if (next > 0)
        cutAt(*copy, next);

    painter.save();
    painter.translate(area.topLeft());
    QRectF clip(0, 0, area.width(), area.height());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
    if (next > 0)
        scan.lastPage = next - anchor;
    return next > 0 ? documentPosition(hidden, firstVisible + next - anchor) : 0;
}

}  // namespace scribo
