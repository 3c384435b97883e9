#include "library/printing.h"

#include "rtf/document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace scribo {

namespace {

std::unique_ptr<QTextDocument> printCopy(const QTextDocument &document, bool formatted, const QFont &plainFont)
{
    if (formatted)
        return std::unique_ptr<QTextDocument>(document.clone());
    auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(plainFont);
    copy->setPlainText(document.toPlainText());
    return copy;
}

// The end of the printed range: before the trailing characters of code 32 or below.
int printedEnd(const QTextDocument &document)
{
    QString text = document.toRawText();
    int end = static_cast<int>(text.size());
    while (end > 0 && text.at(end - 1).unicode() <= 32)
        --end;
    return end;
}

// The hidden text (\v) of a document as (position, length), in order.
std::vector<std::pair<int, int>> hiddenRanges(const QTextDocument &document)
{
    std::vector<std::pair<int, int>> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(rtf::kHiddenProperty))
                ranges.emplace_back(it.fragment().position(), it.fragment().length());
    return ranges;
}

// Position `position` of the document counted in visible characters only.
int visiblePosition(const std::vector<std::pair<int, int>> &hidden, int position)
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
int documentPosition(const std::vector<std::pair<int, int>> &hidden, int visible)
{
    int position = visible;
    for (auto [start, length] : hidden) {
        if (start > position)
            break;
        position += length;
    }
    return position;
}

void removeRanges(QTextDocument &document, const std::vector<std::pair<int, int>> &ranges)
{
    QTextCursor cursor(&document);
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        cursor.setPosition(range->first);
        cursor.setPosition(range->first + range->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

void clearIndents(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(0);
        format.setRightMargin(0);
        format.setTextIndent(0);
        QTextCursor(block).setBlockFormat(format);
    }
}

}  // namespace

int printPage(const QTextDocument &document, QPainter &painter, const QRect &area, bool formatted, int first,
              const QFont &plainFont)
{
    if (!painter.isActive() || area.width() <= 0 || area.height() <= 0 || first < 0)
        return 0;
    // Hidden text is not printed; positions in and out count it all the same.
    std::unique_ptr<QTextDocument> copy = printCopy(document, formatted, plainFont);
    std::vector<std::pair<int, int>> hidden = hiddenRanges(document);
    removeRanges(*copy, hidden);
    int end = printedEnd(*copy);
    int firstVisible = visiblePosition(hidden, first);
    if (firstVisible >= end)
        return 0;
    QTextCursor cursor(copy.get());
    cursor.setPosition(end);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    cursor.setPosition(firstVisible, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    clearIndents(*copy);

    copy->documentLayout()->setPaintDevice(painter.device());
    copy->setDocumentMargin(0);
    copy->setTextWidth(area.width());

    // The first line that does not fit ends the page.
    int next = 0;
    qreal pageBottom = area.height();
    for (QTextBlock block = copy->begin(); block.isValid() && next == 0; block = block.next()) {
        QRectF box = copy->documentLayout()->blockBoundingRect(block);
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            qreal bottom = box.top() + line.rect().bottom();
            bool firstLine = block == copy->begin() && i == 0;
            if (bottom > area.height() && !firstLine) {
                next = block.position() + line.textStart();
                pageBottom = box.top() + line.rect().top();
                break;
            }
        }
    }

    // What does not fit is taken out: a clip alone would leave its text in
    // the printer's output.
    if (next > 0) {
        cursor.setPosition(next);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    painter.save();
    painter.translate(area.topLeft());
    QRectF clip(0, 0, area.width(), pageBottom);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
    return next > 0 ? documentPosition(hidden, firstVisible + next) : 0;
}

}  // namespace scribo
