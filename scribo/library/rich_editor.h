// The text area of an editor window: a QTextEdit that reports keys and
// mouse releases to its window and keeps the hard line limit while typing.
#pragma once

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
    // The maximum length of the text (0: none); typing beyond it is refused.
    std::function<int64_t()> maxLength;
    std::function<void(QPoint)> mouseReleased;
    std::function<void()> helpRequested;
    std::function<void()> insertToggled;

    // RichEditorShift: bit 0 Shift, 1 Alt, 2 Ctrl, 3 left, 4 right, 5 middle button, 6 double click.
    uint8_t shiftState() const { return shift_; }
    // Whether the dotted line of a refused key is shown.
    bool limitLineShown() const { return limitLine_; }
    // The x of the right edge of the formatting rectangle in viewport pixels.
    int formatRight() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rememberShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick);
    bool refusedByLimits(const QString &typed) const;

    uint8_t shift_ = 0;
    bool limitLine_ = false;
};

}  // namespace scribo
