#include "picture/view.h"

#include <QMouseEvent>
#include <QPainter>

namespace imagora {

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void PictureView::setPicture(QImage picture, MarkTable *marks, CurveBlock *curves, QImage shown)
{
    picture_ = std::move(picture);
    fitted_ = !shown.isNull() && shown.size() == shownSize(picture_.size()) ? std::move(shown) : QImage();
    inverted_ = false;
    marks_ = marks;
    curves_ = curves;
    dragging_ = stroking_ = false;
    redrawMarks();
}

void PictureView::showFrame(QImage frame)
{
    const bool resized = frame.size() != picture_.size();
    picture_ = std::move(frame);
    fitted_ = QImage();
    inverted_ = false;
    if (resized)
        redrawMarks();
    update();
}

void PictureView::setPlaceholder(const QString &text)
{
    placeholder_ = text;
    update();
}

void PictureView::setTrueSize(bool on)
{
    trueSize_ = on;
    redrawMarks();
}

void PictureView::invert()
{
    if (picture_.isNull())
        return;
    // Scaling commutes with inversion, so the fitted copy is inverted too
    // rather than scaled again.
    picture_.invertPixels();
    if (!fitted_.isNull())
        fitted_.invertPixels();
    inverted_ = !inverted_;
    update();
}

void PictureView::setFoil(const Foil &foil)
{
    foil_ = foil;
    update();
}

void PictureView::setMarksOn(bool on)
{
    marksOn_ = on;
    update();
}

void PictureView::setMarksShown(bool shown)
{
    marksShown_ = shown;
    update();
}

void PictureView::setPenWidth(int width)
{
    penWidth_ = std::clamp(width, 1, 3);
    redrawMarks();
}

void PictureView::clearMarks()
{
    if (!marks_ || !curves_)
        return;
    marks_->fill(0);
    *curves_ = emptyCurves();
    redrawMarks();
}

QSize PictureView::shownSize(QSize picture) const
{
    const QSize shown = screenRect(picture, size(), trueSize_).size();
    return trueSize_ || shown == picture ? QSize() : shown;
}

QRect PictureView::screen() const { return screenRect(picture_.size(), size(), trueSize_); }

QPoint PictureView::pictureAt(QPoint widgetPoint) const
{
    const QRect s = screen();
    return toPicture(widgetPoint - s.topLeft(), picture_.size(), s.size());
}

void PictureView::redrawMarks()
{
    layer_ = QImage();
    // No layer while the item has no marks: nothing to blend over each frame.
    bool any = marks_ && curves_ && curvePairs(*curves_) > 1;
    for (int i = 0; marks_ && i < kMarkEntries && !any; ++i)
        any = markUsed(*marks_, i);
    if (any && !picture_.isNull()) {
        int skipped = 0;
        layer_ = marksLayer(*marks_, *curves_, penWidth_, picture_.size(), screen().size(), &skipped);
        if (skipped && logLine)
            logLine("Marks: " + QString::number(skipped) + " unsound entries skipped");
    }
    update();
}

const QImage &PictureView::shownPicture()
{
    const QSize size = screen().size();
    if (trueSize_ || size == picture_.size())
        return picture_;
    if (fitted_.size() != size)
        fitted_ = picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return fitted_;
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redrawMarks();
}

QRect PictureView::rubberRect() const
{
    // Before the first move the band is 8 by 8 pixels around the start.
    if (now_ == start_)
        return {start_ - QPoint(4, 4), QSize(8, 8)};
    const QRect r = QRect(start_, now_).normalized();
    return shape_ == MarkShape::Ellipse ? grownForEllipse(r) : r;
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, placeholder_);
        return;
    }
    const QRect s = screen();
    // Black around the picture only: the picture covers the rest.
    const QRegion around = QRegion(rect()) - QRegion(s);
    for (const QRect &part : around)
        p.fillRect(part, Qt::black);
    p.drawImage(s.topLeft(), shownPicture());
    if (foil_.on && foil_.level > 0) {
        QColor tint = foil_.colour;
        tint.setAlpha(foil_.level);
        p.fillRect(s, tint);
    }
    if (marksOn_ && marksShown_ && !layer_.isNull())
        p.drawImage(s.topLeft(), layer_);
    if (dragging_) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRect band = rubberRect().translated(s.topLeft());
        if (shape_ == MarkShape::Ellipse)
            p.drawEllipse(band);
        else
            p.drawRect(band);
    }
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !marksOn_ || !marks_ || !curves_ || picture_.isNull())
        return;
    const QRect s = screen();
    const QPoint at = event->position().toPoint();
    start_ = now_ = at - s.topLeft();
    if (!s.contains(at))
        return;
    if (shape_ == MarkShape::Curve) {
        stroking_ = beginStroke(*curves_, penColour_, pictureAt(at));
        return;
    }
    dragging_ = freeMark(*marks_) >= 0;
    update();
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (stroking_) {
        if (addCurvePoint(*curves_, pictureAt(at))) {
            redrawMarks();
            if (marksChanged)
                marksChanged();
        }
        return;
    }
    if (!dragging_)
        return;
    now_ = at - screen().topLeft();
    update();
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (stroking_) {
        stroking_ = false;
        if (marksChanged)
            marksChanged();
        return;
    }
    finishMark(event->position().toPoint() - screen().topLeft());
    dragging_ = false;
    update();
}

void PictureView::finishMark(QPoint end)
{
    if (!marks_ || !curves_ || picture_.isNull() || end.x() == start_.x() || end.y() == start_.y())
        return;
    if (end.x() < start_.x() && end.y() < start_.y()) {
        clearMarks();
        if (marksChanged)
            marksChanged();
        return;
    }
    const int index = freeMark(*marks_);
    if (!dragging_ || index < 0)
        return;
    now_ = end;
    const QRect r = rubberRect();
    const QSize s = screen().size();
    Mark mark;
    mark.shape = shape_ == MarkShape::Ellipse ? '4' : '0';
    mark.colour = penColour_;
    mark.width = penWidth_;
    mark.rect = QRect(toPicture(r.topLeft(), picture_.size(), s), toPicture(r.bottomRight(), picture_.size(), s));
    putMark(*marks_, index, mark);
    redrawMarks();
    if (marksChanged)
        marksChanged();
}

}  // namespace imagora
