#include "library/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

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
    std::unique_ptr<QTextDocument> copy = printCopy(document, formatted, plainFont);
    int end = printedEnd(*copy);
    if (first >= end)
        return 0;
    QTextCursor cursor(copy.get());
    cursor.setPosition(end);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    cursor.setPosition(first, QTextCursor::KeepAnchor);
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
    return next > 0 ? first + next : 0;
}

}  // namespace scribo
