/*
 * Subclasses QTextEdit so that every path that changes text (key presses, input method, paste,
 * drop, cut, undo and redo) first checks the changed range through guarded, which consults the
 * protectionOff callback and then touchesProtected. Key presses run in a fixed order: record
 * modifiers and buttons, handle F1, Insert, window commands, undo and redo, host-taken Enter and
 * Escape, and table Tab, then check limits and protection, and only then pass the key to
 * QTextEdit. Each host callback is an optional std::function that is tested before it is called. A
 * key refused by the limits sets limitLine_, and paintEvent then draws a dotted line at
 * formatRight.
 */
#include "library/rich_editor.h"

#include "library/protection.h"
#include "library/tables/table_edit.h"
#include "rtf/document.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>
#include <utility>

namespace scribo {

namespace {

using Range = std::pair<int, int>;

// The range that an editing key changes, for the cursor `at`; in overwrite
// mode a typed character takes the place of the next one in its paragraph.
std::optional<Range> editRange(QKeyEvent *event, QTextCursor at, bool overwrite)
{
    // at is a copy, so moving it leaves the editor's cursor alone. With a selection, the key acts
    // on that selection; otherwise one move extends the cursor and the span it covers is returned.
    auto selectionOr = [&](QTextCursor::MoveOperation move) -> Range {
        if (!at.hasSelection())
            at.movePosition(move, QTextCursor::KeepAnchor);
        return {at.selectionStart(), at.selectionEnd()};
    };
    // With no selection, the range is empty, so guarded treats the cut as an insertion at the
    // cursor.
    if (event == QKeySequence::Cut)
        return Range{at.selectionStart(), at.selectionEnd()};
    if (event == QKeySequence::Delete)
        return selectionOr(QTextCursor::NextCharacter);
    // Backspace is matched by key rather than by key sequence; from position 5 it gives the range
    // [4, 5).
    if (event->key() == Qt::Key_Backspace)
        return selectionOr(QTextCursor::PreviousCharacter);
    if (event == QKeySequence::DeleteEndOfWord)
        return selectionOr(QTextCursor::NextWord);
    if (event == QKeySequence::DeleteStartOfWord)
        return selectionOr(QTextCursor::StartOfWord);
    if (event == QKeySequence::DeleteEndOfLine)
        return selectionOr(QTextCursor::EndOfBlock);
    // Takes the cursor's whole paragraph, whatever the selection.
    if (event == QKeySequence::DeleteCompleteLine) {
        at.movePosition(QTextCursor::StartOfBlock);
        at.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return Range{at.selectionStart(), at.selectionEnd()};
    }
    // Only a printable character, a carriage return or a tab counts as typing; other keys, and
    // Ctrl or Alt combinations, give no range and are not checked.
    QString typed = event->text();
    bool character = !typed.isEmpty() && (typed.at(0).unicode() >= 0x20 || typed == QLatin1String("\r") ||
                                          typed == QLatin1String("\t"));
    if (!character || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return std::nullopt;
    // In overwrite mode the typed character replaces the next one, so at position 7 the range is
    // [7, 8). Enter, a selection or the paragraph end make it an insertion over the selection or
    // at the cursor instead.
    if (overwrite && typed != QLatin1String("\r") && !at.hasSelection() && !at.atBlockEnd())
        return Range{at.position(), at.position() + 1};
    return Range{at.selectionStart(), at.selectionEnd()};
}

}  // namespace

RichEditor::RichEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Tab stays input instead of moving focus, which keyPressEvent needs for moving between table
    // cells.
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int RichEditor::formatRight() const
{
    // With a fixed pixel wrap width, the edge is shifted by the horizontal scroll: a width of 600
    // scrolled by 50 gives 550. Otherwise the edge is the viewport's last pixel column.
    if (lineWrapMode() == FixedPixelWidth)
        return lineWrapColumnOrWidth() - horizontalScrollBar()->value();
    return viewport()->width() - 1;
}

void RichEditor::rememberShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    // Rebuilt from scratch on each key and mouse event, so shift_ holds only the latest state.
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

int64_t RichEditor::length() const
{
    // Counts each paragraph break as two characters. For "ab" and "c", characterCount is 5 (one
    // separator per block), so 5 - 1 + (2 - 1) gives 5.
    return document()->characterCount() - 1 + (document()->blockCount() - 1);
}

// A printable character that would make the line longer than its hard
// limit, or the text longer than its maximum length.
bool RichEditor::refusedByLimits(const QString &typed) const
{
    QTextCursor cursor = textCursor();
    // growth is the net change in length. With 3 characters selected it is 1 - 3 = -2, and
    // overwriting an existing character gives 0; neither can break a limit.
    int growth = 1 - static_cast<int>(cursor.selectedText().size());
    if (overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
        growth = 0;
    if (growth <= 0)
        return false;
    // A line break does not lengthen its line, so only the maximum length applies to it, and there
    // it counts two, as in length().
    bool lineBreak = typed == QLatin1String("\r");
    if (!lineBreak && lineLimit) {
        // The host sets the limit from the paragraph text; with a limit of 80, a line of 80
        // characters refuses one more.
        int32_t limit = lineLimit(cursor.block().text());
        if (limit > 0 && cursor.block().text().size() + growth > limit)
            return true;
    }
    if (maxLength) {
        int64_t maximum = maxLength();
        if (maximum > 0 && length() + (lineBreak ? 2 : growth) > maximum)
            return true;
    }
    return false;
}

bool RichEditor::guarded(int start, int end) const
{
    // An unset callback means protection applies; when changes are allowed, the document is not
    // scanned.
    if (protectionOff && protectionOff())
        return false;
    return touchesProtected(*document(), start, end);
}

void RichEditor::plainTypingFormat()
{
    QTextCharFormat format = textCursor().charFormat();
    // The format is replaced only when it carries a protected or hidden mark, so ordinary typing
    // keeps its format.
    if (!format.hasProperty(rtf::kProtectedProperty) && !format.hasProperty(rtf::kHiddenProperty))
        return;
    clearProtection(format);
    setCurrentCharFormat(format);
}

bool RichEditor::refusedEdit(QKeyEvent *event)
{
    std::optional<Range> range = editRange(event, textCursor(), overwriteMode());
    // A key with no edit range, such as navigation, is never refused here.
    if (!range || !guarded(range->first, range->second))
        return false;
    QApplication::beep();
    return true;
}

void RichEditor::guardedUndo()
{
    // The protected runs are compared before and after. If they differ while protection is on,
    // redo puts the step back, leaving only the beep.
    QString before = protectedText(*document());
    undo();
    if (!(protectionOff && protectionOff()) && protectedText(*document()) != before) {
        redo();
        QApplication::beep();
    }
}

void RichEditor::guardedCut()
{
    QTextCursor selection = textCursor();
    // Without a selection, start equals end, so the cut is refused only between two protected
    // characters.
    if (guarded(selection.selectionStart(), selection.selectionEnd())) {
        QApplication::beep();
        return;
    }
    cut();
}

void RichEditor::guardedRedo()
{
    // A redo that changed the protected runs is undone again.
    QString before = protectedText(*document());
    redo();
    if (!(protectionOff && protectionOff()) && protectedText(*document()) != before) {
        undo();
        QApplication::beep();
    }
}

// The window's commands come as key presses, not as the text area's own
// shortcuts.
bool RichEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override keeps QTextEdit from handling these shortcuts itself, so they
        // arrive in keyPressEvent, where undo and redo take the guarded path.
        if (commandOf(*key) || key == QKeySequence::Undo || key == QKeySequence::Redo) {
            event->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void RichEditor::keyPressEvent(QKeyEvent *event)
{
    // Recorded before any early return, so shiftState matches this key even when a branch below
    // handles it.
    rememberShift(event->modifiers(), QApplication::mouseButtons(), false);
    if (event->key() == Qt::Key_F1) {
        if (helpRequested)
            helpRequested();
        return;
    }
    // Only a bare Insert toggles the mode; with modifiers, the key falls through to the later
    // checks and QTextEdit.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        if (insertToggled)
            insertToggled();
        return;
    }
    // A command is consumed even when no command callback is set.
    if (std::optional<Command> given = commandOf(*event)) {
        if (command)
            command(*given);
        return;
    }
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        event == QKeySequence::Undo ? guardedUndo() : guardedRedo();
        return;
    }
    // Enter and Escape reach the text only when their callback is missing or returns false.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && enterTaken && enterTaken())
        return;
    if (event->key() == Qt::Key_Escape && escapeTaken && escapeTaken())
        return;
    // Tab and Shift+Tab go from cell to cell in a table.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QTextCursor cursor = textCursor();
        // Done moves to the next or previous cell, and other in-table outcomes beep. Outside a
        // table, Tab falls through and is typed as a tab character.
        tables::Outcome moved = tables::nextCell(cursor, event->key() == Qt::Key_Backtab);
        if (moved == tables::Outcome::Done)
            setTextCursor(cursor);
        else if (moved != tables::Outcome::NotInTable)
            QApplication::beep();
        if (moved != tables::Outcome::NotInTable)
            return;
    }
    QString typed = event->text();
    bool character = !typed.isEmpty() && (typed.at(0).unicode() >= 0x20 || typed == QLatin1String("\r") ||
                                          typed == QLatin1String("\t") || typed == QLatin1String("\b"));
    bool editing = character && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Backspace counts as editing, but it is kept out of the limits check because it never
    // lengthens the text.
    bool refused = editing && typed != QLatin1String("\b") && refusedByLimits(typed);
    // The viewport repaints only when the refused state changes: the dotted line appears after a
    // refused key and goes with the next accepted one.
    if (limitLine_ != refused) {
        limitLine_ = refused;
        viewport()->update();
    }
    if (refused)
        QApplication::beep();
    else if (!refusedEdit(event)) {
        if (editing)
            plainTypingFormat();
        // In overwrite mode the text edit takes out the next character and
        // then inserts the typed one; one edit block makes that one change
        // (one notification, one undo step). Typing in insert mode stays
        // outside, so that its keys merge into one undo step as usual.
        QTextCursor change = textCursor();
        bool overwriting = editing && overwriteMode();
        if (overwriting)
            change.beginEditBlock();
        QTextEdit::keyPressEvent(event);
        if (overwriting)
            change.endEditBlock();
    }
    // The report runs for every key with text, refused ones included. Shift, Alt, Ctrl and the
    // left button each move to their own hex digit, so Shift+Ctrl (0x05) gives 0x0101.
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

void RichEditor::inputMethodEvent(QInputMethodEvent *event)
{
    QTextCursor cursor = textCursor();
    // The range covers the selection plus the replaced span. With the cursor at 10,
    // replacementStart -2 and length 2, the range is [8, 10).
    int start = cursor.selectionStart() + std::min(event->replacementStart(), 0);
    int end = std::max(cursor.selectionEnd(), cursor.position() + event->replacementStart() + event->replacementLength());
    // A preedit-only update that commits nothing, replaces nothing and has no selection is let
    // through, even inside protected text.
    bool changes = !event->commitString().isEmpty() || event->replacementLength() > 0 || cursor.hasSelection();
    if (changes && guarded(start, end)) {
        event->accept();
        QApplication::beep();
        return;
    }
    plainTypingFormat();
    QTextEdit::inputMethodEvent(event);
}

// Paste and drop: not into protected text, and only as much as the maximum
// length leaves room for.
void RichEditor::insertFromMimeData(const QMimeData *source)
{
    QTextCursor cursor = textCursor();
    // A null source is refused with a beep as well.
    if (!source || guarded(cursor.selectionStart(), cursor.selectionEnd())) {
        QApplication::beep();
        return;
    }
    int64_t maximum = maxLength ? maxLength() : 0;
    // Without a maximum, the paste goes through unchanged, rich formatting included.
    if (maximum <= 0) {
        plainTypingFormat();
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // The selection is replaced, so it is subtracted first: maximum 100 and length 95 with 5
    // selected give room 10.
    int64_t room = maximum - (length() - (cursor.selectionEnd() - cursor.selectionStart()));
    QString text = source->text();
    // CR LF is folded to a single newline first, so each break counts two only once.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    int64_t needed = text.size() + text.count(QLatin1Char('\n'));  // a line break counts two
    if (needed <= room) {
        plainTypingFormat();
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QString fitting;
    // Characters are taken in order until one does not fit: a break needing 2 with room 1 ends the
    // copy. The part that fits goes in as plain text.
    for (QChar c : text) {
        int64_t size = c == QLatin1Char('\n') ? 2 : 1;
        if (size > room)
            break;
        room -= size;
        fitting += c;
    }
    QApplication::beep();
    plainTypingFormat();
    textCursor().insertText(fitting);
}

// A drop lands only outside protected text, and a move does not take
// protected text away.
void RichEditor::dropEvent(QDropEvent *event)
{
    // The drop point must not be inside protected text. A move within this editor also removes the
    // dragged selection, so that selection is checked too; a copy leaves it in place.
    int at = cursorForPosition(event->position().toPoint()).position();
    QTextCursor dragged = textCursor();
    bool movesOwn = event->source() == this || event->source() == viewport();
    if (guarded(at, at) ||
        (movesOwn && event->dropAction() == Qt::MoveAction && guarded(dragged.selectionStart(), dragged.selectionEnd()))) {
        event->ignore();
        QApplication::beep();
        return;
    }
    QTextEdit::dropEvent(event);
}

void RichEditor::mousePressEvent(QMouseEvent *event)
{
    rememberShift(event->modifiers(), event->buttons(), false);
    QTextEdit::mousePressEvent(event);
}

void RichEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double-click bit is set only here and is cleared by the next event.
    rememberShift(event->modifiers(), event->buttons(), true);
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichEditor::mouseReleaseEvent(QMouseEvent *event)
{
    rememberShift(event->modifiers(), event->buttons(), false);
    QTextEdit::mouseReleaseEvent(event);
    QPoint at = event->position().toPoint();
    // Releases at negative viewport coordinates, such as after a drag out to the left or above,
    // are not reported.
    if (at.x() >= 0 && at.y() >= 0 && mouseReleased)
        mouseReleased(at);
}

void RichEditor::paintEvent(QPaintEvent *event)
{
    // Painted after QTextEdit, so the line lies on top of the text.
    QTextEdit::paintEvent(event);
    if (!limitLine_)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    int x = formatRight();
    painter.drawLine(x, 0, x, viewport()->height());
}

}  // namespace scribo
