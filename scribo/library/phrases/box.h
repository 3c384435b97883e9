// The phrase list (PhraseComboBox): an editable drop-down list that inserts
// a phrase only when the user chose one. While the list is open a timer of
// 100 ms records the mouse position; when the list closes, the selected
// phrase is chosen only if Escape (or Ctrl+D) was not pressed, the last
// recorded position lies in the open list, and the list is not empty. Enter
// counts as a position in the list. A double click on the box chooses the
// entry equal to the typed text.
#pragma once

#include <QComboBox>
#include <QPoint>
#include <QRect>

#include <functional>

class QTimer;

namespace scribo::phrases {

class PhraseBox : public QComboBox {
public:
    explicit PhraseBox(QWidget *parent);

    // A phrase was chosen: its index in the list.
    std::function<void(int index)> chosen;
    // The open list may take this width (the window's client width minus
    // the box's left edge).
    std::function<int()> openWidth;

    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void track();

    QTimer *tracking_ = nullptr;
    QRect openList_;             // screen rectangle of the open list
    QPoint lastPosition_{-1, -1};  // last recorded mouse position; -1, -1 unknown
    bool escPressed_ = false;
    int closedWidth_ = 0;
};

}  // namespace scribo::phrases
