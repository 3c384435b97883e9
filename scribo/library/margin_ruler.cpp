/*
 * Draws the margin markers and the end-of-line mark, and lets the user drag either marker. A press
 * picks the marker near the cursor, each move shifts it, and the release reports it through moved.
 * place sets all three positions from outside and repaints. The value labels are created hidden,
 * and showValues only sets their text.
 */
#include "library/margin_ruler.h"

#include "library/texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>

namespace scribo {

MarginRuler::MarginRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelMargins"));
    setFixedHeight(16);
    leftValue_ = new QLabel(this);
    leftValue_->setObjectName(QStringLiteral("LeftMarginValue"));
    leftValue_->hide();
    rightValue_ = new QLabel(this);
    rightValue_->setObjectName(QStringLiteral("RightMarginValue"));
    rightValue_->hide();
}

void MarginRuler::place(int left, int right, int endOfLine)
{
    left_ = left;
    right_ = right;
    endOfLine_ = endOfLine;
    update();
}

void MarginRuler::showValues(int left, int right)
{
    leftValue_->setText(localNumber(left));
    rightValue_->setText(localNumber(right));
}

void MarginRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Highlight));
    const int half = kMarkerWidth / 2;
    for (int x : {left_, right_})
        painter.drawPolygon(QPolygon({QPoint(x - half, 3), QPoint(x + half, 3), QPoint(x, 12)}));
    painter.drawText(QRect(endOfLine_, 0, 12, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("<"));
}

void MarginRuler::mousePressEvent(QMouseEvent *event)
{
    int x = event->position().toPoint().x();
    dragged_ = -1;
    // The grab zone reaches kMarkerWidth / 2 + 1 = 5 pixels on either side of a centre; where the
    // two zones overlap, the left marker wins.
    if (std::abs(x - left_) <= kMarkerWidth / 2 + 1)
        dragged_ = 0;
    else if (std::abs(x - right_) <= kMarkerWidth / 2 + 1)
        dragged_ = 1;
    if (dragged_ >= 0)
        grip_ = x - (dragged_ == 0 ? left_ : right_);
}

void MarginRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (dragged_ < 0)
        return;
    // Centres are clamped at 0 on the left but not limited on the right.
    int centre = std::max(0, event->position().toPoint().x() - grip_);
    (dragged_ == 0 ? left_ : right_) = centre;
    update();
}

void MarginRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragged_ < 0)
        return;
    // The release position is applied first, so moved reports where the button came up.
    mouseMoveEvent(event);
    int marker = dragged_;
    // Cleared before the callback, so no marker counts as held while moved runs.
    dragged_ = -1;
    if (moved)
        moved(marker, marker == 0 ? left_ : right_);
}

}  // namespace scribo
