#include "library/rich_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace scribo {

RichEditor::RichEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int RichEditor::formatRight() const
{
    if (lineWrapMode() == FixedPixelWidth)
        return lineWrapColumnOrWidth() - horizontalScrollBar()->value();
    return viewport()->width() - 1;
}

void RichEditor::rememberShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    shift_ = 0;
    if (modifiers & Qt::ShiftModifier)
        shift_ |= 0x01;
    if (modifiers & Qt::AltModifier)
        shift_ |= 0x02;
    if (modifiers & Qt::ControlModifier)
        shift_ |= 0x04;
    if (buttons & Qt::LeftButton)
        shift_ |= 0x08;
    if (buttons & Qt::RightButton)
        shift_ |= 0x10;
    if (buttons & Qt::MiddleButton)
        shift_ |= 0x20;
    if (doubleClick)
        shift_ |= 0x40;
}

// A printable character that would make the line longer than its hard
// limit, or the text longer than its maximum length.
bool RichEditor::refusedByLimits(const QString &typed) const
{
    QTextCursor cursor = textCursor();
    int growth = 1 - static_cast<int>(cursor.selectedText().size());
    if (overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
        growth = 0;
    if (growth <= 0)
        return false;
    bool lineBreak = typed == QLatin1String("\r");
    if (!lineBreak && lineLimit) {
        int32_t limit = lineLimit(cursor.block().text());
        if (limit > 0 && cursor.block().text().size() + growth > limit)
            return true;
    }
    if (maxLength) {
        int64_t maximum = maxLength();
        int64_t length = document()->characterCount() - 1 + (document()->blockCount() - 1);
        if (maximum > 0 && length + (lineBreak ? 2 : growth) > maximum)
            return true;
    }
    return false;
}

void RichEditor::keyPressEvent(QKeyEvent *event)
{
    rememberShift(event->modifiers(), QApplication::mouseButtons(), false);
    if (event->key() == Qt::Key_F1) {
        if (helpRequested)
            helpRequested();
        return;
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        if (insertToggled)
            insertToggled();
        return;
    }
    QString typed = event->text();
    bool character = !typed.isEmpty() && (typed.at(0).unicode() >= 0x20 || typed == QLatin1String("\r") ||
                                          typed == QLatin1String("\t") || typed == QLatin1String("\b"));
    bool editing = character && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    bool refused = editing && typed != QLatin1String("\b") && refusedByLimits(typed);
    if (limitLine_ != refused) {
        limitLine_ = refused;
        viewport()->update();
    }
    if (refused)
        QApplication::beep();
    else
        QTextEdit::keyPressEvent(event);
    if (!typed.isEmpty() && keyTyped) {
        uint32_t flags = (shift_ & 0x01 ? 0x0001 : 0) | (shift_ & 0x02 ? 0x0010 : 0) | (shift_ & 0x04 ? 0x0100 : 0) |
                         (shift_ & 0x08 ? 0x1000 : 0);
        keyTyped(typed.at(0).unicode(), flags);
    }
}

void RichEditor::keyReleaseEvent(QKeyEvent *event)
{
    rememberShift(event->modifiers(), QApplication::mouseButtons(), false);
    QTextEdit::keyReleaseEvent(event);
}

void RichEditor::mousePressEvent(QMouseEvent *event)
{
    rememberShift(event->modifiers(), event->buttons(), false);
    QTextEdit::mousePressEvent(event);
}

void RichEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    rememberShift(event->modifiers(), event->buttons(), true);
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichEditor::mouseReleaseEvent(QMouseEvent *event)
{
    rememberShift(event->modifiers(), event->buttons(), false);
    QTextEdit::mouseReleaseEvent(event);
    QPoint at = event->position().toPoint();
    if (at.x() >= 0 && at.y() >= 0 && mouseReleased)
        mouseReleased(at);
}

void RichEditor::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!limitLine_)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    int x = formatRight();
    painter.drawLine(x, 0, x, viewport()->height());
}

}  // namespace scribo
