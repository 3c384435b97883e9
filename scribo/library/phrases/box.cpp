/*
 * The box filters its line edit and, while the list is open, the popup view. It watches for cancel
 * and Enter keys and double clicks, and a timer samples the cursor position. hidePopup uses all of
 * these to decide whether closing the list counts as a choice.
 */
#include "library/phrases/box.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace scribo::phrases {

namespace {

bool isCancel(const QKeyEvent *key)
{
    // Ctrl+D cancels in the same way as Escape.
    return key->key() == Qt::Key_Escape || (key->key() == Qt::Key_D && key->modifiers() & Qt::ControlModifier);
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

PhraseBox::PhraseBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("PhraseComboBox"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    tracking_ = new QTimer(this);
    tracking_->setObjectName(QStringLiteral("PhraseTracking"));
    tracking_->setInterval(100);
    connect(tracking_, &QTimer::timeout, this, &PhraseBox::track);
    lineEdit()->installEventFilter(this);
}

void PhraseBox::showPopup()
{
    if (count() == 0)  // an empty list does not open
        return;
    // State left from the previous opening is reset, so an Escape pressed while the list was
    // closed does not block the next choice.
    escPressed_ = false;
    lastPosition_ = QPoint(-1, -1);
    // The view's own minimum width is kept here and restored on close, because the open list may
    // be widened.
    closedWidth_ = view()->minimumWidth();
    if (openWidth)
        view()->setMinimumWidth(std::max(openWidth(), width()));
    QComboBox::showPopup();
    // Installed again so that it sees Escape and Enter before the list does.
    view()->removeEventFilter(this);
    view()->installEventFilter(this);
    QWidget *popup = view()->window();
    // The popup's screen rectangle, against which the last cursor position is tested when the list
    // closes.
    openList_ = QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size());
    tracking_->start();
}

void PhraseBox::hidePopup()
{
    // A running timer marks a list opened through showPopup; a close without it chooses nothing.
    bool wasOpen = tracking_->isActive();
    tracking_->stop();
    // The highlighted row is read before the base class closes the list.
    int row = view()->currentIndex().row();
    QComboBox::hidePopup();
    view()->setMinimumWidth(closedWidth_);
    if (!wasOpen)
        return;
    bool choose = !escPressed_ && openList_.contains(lastPosition_) && count() > 0 && row >= 0;
    if (!choose)
        return;
    setCurrentIndex(row);
    if (chosen)
        chosen(row);
}

void PhraseBox::track()
{
    lastPosition_ = QCursor::pos();
}

bool PhraseBox::eventFilter(QObject *watched, QEvent *event)
{
    // The open list takes Enter and Escape already as shortcut overrides.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isCancel(key)) {
            escPressed_ = true;
            if (tracking_->isActive()) {
                hidePopup();
                return true;
            }
        } else if (isEnter(key) && tracking_->isActive()) {
            // Enter moves the recorded position to the centre of the list, so the choice test in
            // hidePopup passes even when the mouse is outside.
            lastPosition_ = openList_.center();
        }
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        int index = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            setCurrentIndex(index);
            if (chosen)
                chosen(index);
        }
        // The double click is consumed whether or not the text matched, so the line edit never
        // sees it.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace scribo::phrases
