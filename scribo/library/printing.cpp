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
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace scribo {

namespace {

using Ranges = std::vector<std::pair<int, int>>;  // (position, length), in order

// The first part of the text a page is laid out from, in visible characters;
// a part that does not fill the page grows fourfold.
constexpr int kFirstPart = 8192;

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

// The end of the paragraph holding visible character `visible`, at most `end`.
int paragraphEnd(const QTextDocument &document, const Ranges &hidden, int visible, int end)
{
    if (visible >= end)
        return end;
    QTextBlock block = document.findBlock(documentPosition(hidden, visible));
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

struct PageEnd {
    int next = 0;       // the first character that does not fit; 0 when all fits
    qreal bottom = 0;   // the bottom of the last line that fits
};

// The first line of the laid-out copy that does not fit into `height` ends the page.
PageEnd pageEnd(const QTextDocument &copy, qreal height)
{
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        QRectF box = copy.documentLayout()->blockBoundingRect(block);
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            bool firstLine = block == copy.begin() && i == 0;
            if (box.top() + line.rect().bottom() > height && !firstLine)
                return {block.position() + line.textStart(), box.top() + line.rect().top()};
        }
    }
    return {0, height};
}

}  // namespace

int printPage(const QTextDocument &document, QPainter &painter, const QRect &area, bool formatted, int first,
              const QFont &plainFont)
{
    if (!painter.isActive() || area.width() <= 0 || area.height() <= 0 || first < 0)
        return 0;
    // Hidden text is not printed; positions in and out count it all the same.
    Ranges hidden = hiddenRanges(document);
    int end = printedEnd(document, hidden);
    int firstVisible = visiblePosition(hidden, first);
    if (firstVisible >= end)
        return 0;

    // The page is laid out from a copy of whole paragraphs from its first
    // character on, grown until the page is full or the text ends: a page
    // costs its own text, not all that follows it.
    std::unique_ptr<QTextDocument> copy;
    PageEnd page;
    for (int64_t part = kFirstPart;; part *= 4) {
        int to = paragraphEnd(document, hidden, firstVisible + static_cast<int>(std::min<int64_t>(part, end - firstVisible)), end);
        copy = visibleCopy(document, hidden, firstVisible, to, formatted, plainFont);
        clearIndents(*copy);
        copy->documentLayout()->setPaintDevice(painter.device());
        copy->setDocumentMargin(0);
        copy->setTextWidth(area.width());
        page = pageEnd(*copy, area.height());
        if (page.next > 0 || to == end)
            break;
    }

    // What does not fit is taken out: a clip alone would leave its text in
    // the printer's output.
    if (page.next > 0) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(page.next);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    painter.save();
    painter.translate(area.topLeft());
    QRectF clip(0, 0, area.width(), page.bottom);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
    return page.next > 0 ? documentPosition(hidden, firstVisible + page.next) : 0;
}

}  // namespace scribo
