// The picture area: one surface that shows the current picture (fitted or
// at true size, possibly inverted), the foil over it in its colour at its
// opacity, and on top the marks layer with the item's marks and curves.
//
// Drags with the left button draw marks or curves into the item's
// `MarkTable` and `CurveBlock` in picture coordinates; a drag towards the
// upper left clears them. The full picture is decoded once per item; the
// fitted copy is kept per panel size, so a resize only scales.
#pragma once

#include "picture/marks.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace imagora {

struct Foil {
    bool on = true;
    int level = 0;                  // opacity, 0 transparent .. 255 opaque
    QColor colour{128, 128, 128};
};

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // A new picture (null for none) and the blocks its marks live in; the
    // blocks must outlive the view's use of them (null: no marks). `shown`
    // may bring the picture already scaled to shownSize(picture.size()).
    void setPicture(QImage picture, MarkTable *marks, CurveBlock *curves, QImage shown = {});
    // The size a picture of `picture` size is shown at now; empty when it
    // is shown unscaled.
    QSize shownSize(QSize picture) const;
    // The next frame of a video in place of the picture: same marks, not
    // inverted.
    void showFrame(QImage frame);
    void setPlaceholder(const QString &text);
    const QImage &picture() const { return picture_; }

    void setTrueSize(bool on);
    bool trueSize() const { return trueSize_; }
    // Inverts the shown picture in place; again inverts it back.
    void invert();
    bool inverted() const { return inverted_; }

    void setFoil(const Foil &foil);
    const Foil &foil() const { return foil_; }
    void setMarksOn(bool on);        // drawing and showing marks
    bool marksOn() const { return marksOn_; }
    void setMarksShown(bool shown);  // the marks layer visible while marks are on
    bool marksShown() const { return marksShown_; }

    void setShape(MarkShape shape) { shape_ = shape; }
    MarkShape shape() const { return shape_; }
    void setPenColour(uint32_t colour) { penColour_ = colour; }
    uint32_t penColour() const { return penColour_; }
    void setPenWidth(int width);
    int penWidth() const { return penWidth_; }

    // Empties the item's marks and curves.
    void clearMarks();
    // Builds the marks layer again from the blocks.
    void redrawMarks();

    // Where the picture panel lies in this widget.
    QRect screen() const;
    // The picture coordinates of a point of this widget.
    QPoint pictureAt(QPoint widgetPoint) const;

    // Called after marks or curves changed by the user.
    std::function<void()> marksChanged;
    // Called with a line for the log.
    std::function<void(const QString &)> logLine;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const QImage &shownPicture();
    QRect rubberRect() const;
    void finishMark(QPoint end);

    QImage picture_;
    QImage fitted_;               // picture_ scaled to the fitted panel size of fitted_.size()
    QImage layer_;
    QString placeholder_;
    MarkTable *marks_ = nullptr;
    CurveBlock *curves_ = nullptr;
    bool trueSize_ = false;
    bool inverted_ = false;
    bool marksOn_ = true;
    bool marksShown_ = true;
    Foil foil_;
    MarkShape shape_ = MarkShape::Rectangle;
    uint32_t penColour_ = 0x0000FF;
    int penWidth_ = 1;

    bool dragging_ = false;
    bool stroking_ = false;
    QPoint start_;                // panel coordinates
    QPoint now_;
};

}  // namespace imagora
