// The text area of an editor window: a QTextEdit that reports keys and
// mouse releases to its window, keeps the hard line limit and the maximum
// length while typing and pasting, gives the window its keyboard commands,
// moves from cell to cell of a table with Tab and Shift+Tab, and refuses every edit of protected text (typing, Delete, Backspace, cut,
// paste, drop, input method, undo, redo) unless protection is off.
#pragma once

#include "library/commands.h"

#include <QTextEdit>

#include <cstdint>
#include <functional>

namespace scribo {

class RichEditor : public QTextEdit {
public:
    explicit RichEditor(QWidget *parent);

    // Characters the line may hold for a typed character (0: no limit).
    std::function<int32_t(const QString &line)> lineLimit;
    // A character key: its code and RichEditorShift flags.
    std::function<void(char16_t character, uint32_t flags)> keyTyped;
    // The maximum length of the text (0: none); typing and pasting beyond it
    // is refused.
    std::function<int64_t()> maxLength;
    std::function<void(QPoint)> mouseReleased;
    std::function<void()> helpRequested;
    std::function<void()> insertToggled;
    // A keyboard command of the window.
    std::function<void(Command)> command;
    // Enter: true when the window took it (find next), so it is swallowed.
    std::function<bool()> enterTaken;
    // Escape: true when the window took it (an open find dialog closed).
    std::function<bool()> escapeTaken;
    // True while changes to protected text are allowed.
    std::function<bool()> protectionOff;

    // RichEditorShift: bit 0 Shift, 1 Alt, 2 Ctrl, 3 left, 4 right, 5 middle button, 6 double click.
    uint8_t shiftState() const { return shift_; }
    // Whether the dotted line of a refused key is shown.
    bool limitLineShown() const { return limitLine_; }
    // The x of the right edge of the formatting rectangle in viewport pixels.
    int formatRight() const;

    // Undo and redo that are taken back when they changed protected text.
    void guardedUndo();
    void guardedRedo();
    // Cut, refused with a beep when the selection holds protected text.
    void guardedCut();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rememberShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick);
    bool refusedByLimits(const QString &typed) const;
    int64_t length() const;
    // True when changing [start, end) (an insertion when equal) is refused.
    bool guarded(int start, int end) const;
    // The range an editing key would change, or nothing for other keys.
    bool refusedEdit(QKeyEvent *event);
    // Typed text next to protected text does not inherit its marks.
    void plainTypingFormat();

    uint8_t shift_ = 0;
    bool limitLine_ = false;
};

}  // namespace scribo
