// The picture area: one surface that shows the current picture (fitted or
// at true size, possibly inverted), the foil over it in its colour at its
// opacity, and on top the marks layer with the item's marks and curves.
//
// Drags with the left button draw marks or curves into the item's
// `MarkTable` and `CurveBlock` in picture coordinates; a drag towards the
// upper left clears them. The full picture is decoded once per item (or,
// given a maker, made only when zoom, true size, copy or print need it); the
// fitted copy is kept per panel size, so a resize only scales.
//
// With a measuring tool chosen, the left button measures instead
// (picture/measure_tool.h): distances, angles and regions go into the
// item's measurements, drawn over the marks with their labels.
//
// Zoom and pan: the wheel and + / - zoom in steps of a half power of two
// from 1/16 to 16 times, keeping the point under the cursor (or the centre)
// still; the middle button, a left drag with Space held, the scroll bars
// and the arrow keys pan. Fitted and true size are zoom levels too. Only the
// visible part is painted, scaled from the nearest of the halved copies.
#pragma once

#include "picture/foil.h"
#include "picture/marks.h"
#include "picture/measure_marks.h"
#include "picture/measure_tool.h"
#include "picture/overlay.h"
#include "record/item_view.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QScrollBar;

namespace imagora {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // A new picture (null for none) and the blocks its marks live in; the
    // blocks must outlive the view's use of them (null: no marks). `shown`
    // may bring the picture already scaled to shownSize(picture.size()).
    // `view` turns and mirrors it (picture/orientation.h); `shown` is then
    // left out, being of the unturned picture.
    void setPicture(QImage picture, MarkTable *marks, CurveBlock *curves, QImage shown = {}, ItemView view = {});
    // The full picture in place of a smaller copy of it shown meanwhile (a
    // large JPEG's coarse copy), with its marks and view as for setPicture:
    // a zoom and scroll position the user chose on the copy stay, so the
    // same part of the picture stays on the screen at the same size, and an
    // inversion stays. A null picture is set as by setPicture.
    void setFullPicture(QImage picture, MarkTable *marks, CurveBlock *curves, ItemView view);
    // The same, unturned, for a picture of `size` whose full pixels `make`
    // gives only when they are first needed (true size, zoom, copy, print,
    // a turn): a fitted picture is painted from `shown` alone. `make` must
    // give a picture of `size`; it is called at most once, on this thread.
    void setPicture(QSize size, std::function<QImage()> make, MarkTable *marks, CurveBlock *curves, QImage shown);
    // Turns and mirrors the picture on screen to `view`; the marks follow,
    // staying in the coordinates of the picture's file. The zoom starts
    // again from the true-size button's mode.
    void setItemView(ItemView view);
    ItemView itemView() const { return view_; }
    // The size a picture of `picture` size is shown at now; empty when it
    // is shown unscaled.
    QSize shownSize(QSize picture) const;
    // The next frame of a video in place of the picture: same marks, not
    // inverted.
    void showFrame(QImage frame);
    // New pixels for the picture on screen, of its size (a changed window
    // and level): zoom, scroll position, marks and inversion stay. `shown`
    // as for setPicture.
    void replacePixels(QImage picture, QImage shown = {});
    // The same, with the pixels made when first needed, as for setPicture.
    void replacePixels(std::function<QImage()> make, QImage shown);
    // Only a new shown copy, while the picture is shown fitted and scaled
    // (a window drag under way; the full picture follows with
    // replacePixels). False, and nothing changed, in any other mode.
    bool replaceShown(QImage shown);
    void setPlaceholder(const QString &text);
    // The band naming the picture's own patient (picture/patient_band.h),
    // drawn over the top of the area at every zoom and scroll position
    // until another text, or an empty one, is set; empty: no band.
    void setPatientBand(const QString &text);
    const QString &patientBand() const { return patientBand_; }
    // The texts over the picture (picture/overlay.h), asked for at each
    // drawing so that they follow the frame, window and zoom; none when
    // empty. Shown while overlays are on (F10), which they are at first.
    void setOverlay(std::function<Overlay()> overlay);
    void setOverlayShown(bool shown);
    bool overlayShown() const { return overlayShown_; }
    // The overlay as drawn now; empty when there is none or it is hidden.
    Overlay overlay() const;
    // The picture as shown: turned and mirrored as its view says; its full
    // pixels made now if they have not been yet.
    const QImage &picture() const { return full(); }
    // Whether a picture is shown (without making its full pixels).
    bool hasPicture() const { return !size_.isEmpty(); }
    // The picture's size as shown.
    QSize pictureSize() const { return size_; }

    void setTrueSize(bool on);
    bool trueSize() const { return trueSize_; }

    // The scale on screen now (1: true size).
    double zoom() const;
    // A fixed scale (clamped to 1/16 .. 16) with the picture point under
    // `anchor` (a point of this widget) kept where it is.
    void setZoom(double scale, QPoint anchor);
    // One step in or out around `anchor`.
    void zoomIn(QPoint anchor);
    void zoomOut(QPoint anchor);
    // Back to the mode of the true-size button: fitted or true size.
    void resetZoom();
    // Moves the view over the picture by `by` screen pixels.
    void scrollBy(QPoint by);
    // How far the picture is scrolled past the area's left and top edges.
    QPoint scrollPosition() const { return scroll_; }
    // The part of this widget the picture is shown in (without scroll bars).
    QRect area() const;
    QScrollBar *horizontalBar() const { return bars_[0]; }
    QScrollBar *verticalBar() const { return bars_[1]; }
    // Inverts the shown picture in place; again inverts it back.
    void invert();
    bool inverted() const { return inverted_; }

    void setFoil(const Foil &foil);
    const Foil &foil() const { return foil_; }
    // A diagnostic grey picture (DICOM greyscale) is never tinted: the foil
    // stays set but is not laid over it while this is on.
    void setKeepGrey(bool on);
    bool keepsGrey() const { return keepGrey_; }
    // Whether the foil lies over the picture now.
    bool foilShown() const { return foil_.on && foil_.level > 0 && !keepGrey_; }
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

    // The item's measurements (null: none; set after the picture, which
    // forgets them when it comes without marks, and ignored while it has
    // none) and where their values come from. They are labelled again
    // whenever they change.
    void setMeasurements(Measurements *measurements, MeasureSource source);
    void setMeasureWords(MeasureWords words);
    // The measuring tool the left button works with; nothing: it draws marks.
    void setMeasureTool(std::optional<MeasureKind> kind);
    std::optional<MeasureKind> measureTool() const { return measuring_; }
    // The measurements with their labels, as drawn now.
    const std::vector<ShownMeasure> &shownMeasures() const { return shown_; }
    const MarkTable *markTable() const { return marks_; }
    const CurveBlock *curveBlock() const { return curves_; }

    // Empties the item's marks, curves and measurements.
    void clearMarks();
    // The mark, stroke or measurement whose line passes within a few screen pixels of
    // `widgetPoint` (a point of this widget), deleted alone; whether there
    // was one. The marks are kept for an undo first.
    bool markNearAt(QPoint widgetPoint) const;
    bool deleteMarkAt(QPoint widgetPoint);
    // Builds the marks layer again from the blocks, and the measurements'
    // labels when the measurements changed.
    void redrawMarks();

    // Where the picture panel lies in this widget.
    QRect screen() const;
    // The picture coordinates of a point of this widget, in the picture's
    // file (before the view turns it).
    QPoint pictureAt(QPoint widgetPoint) const;

    // Called after marks or curves changed by the user.
    std::function<void()> marksChanged;
    // Called with a line for the log.
    std::function<void(const QString &)> logLine;
    // Called after the zoom changed.
    std::function<void()> zoomChanged;
    // A turn of the wheel without Ctrl, one step each way (-1 back, +1 on);
    // true when it was taken (a video or a picture of several frames steps
    // a frame), else the wheel zooms. Ctrl+wheel always zooms.
    std::function<bool(int step)> wheelStep;
    // Called before the user changes the marks or curves (to keep them for
    // an undo).
    std::function<void()> marksChanging;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    const QImage &shownPicture();
    void place(QSize size, std::function<QImage()> make, MarkTable *marks, CurveBlock *curves, QImage shown,
               ItemView view);
    // The full picture, made from make_ when first asked.
    const QImage &full() const;
    // The panel's size at the current zoom in an area of `area` size.
    QSize panelSize(QSize area) const;
    // Shows the scroll bars the panel needs and clamps the scroll position.
    void layoutBars();
    // The halved copy `level` (0: the picture itself), made when first asked.
    const QImage &reduced(int level);
    void drawVisible(QPainter &p, QRect s);
    QRect rubberRect() const;
    void finishMark(QPoint end);
    // The measurements' labels again; only when they changed unless `force`.
    void relabel(bool force);
    bool measuring() const { return measuring_ && measures_ && marks_; }
    void finishMeasure(QPoint widgetPoint);

    QSize size_;                  // the picture's size, known before its pixels are made
    mutable QImage picture_;      // null while make_ has not made it
    mutable std::function<QImage()> make_;
    QImage fitted_;               // picture_ scaled to the fitted panel size of fitted_.size()
    QImage layer_;
    QPoint layerAt_;              // where layer_ is drawn in this widget
    std::vector<QImage> pyramid_; // halved copies: 1/2, 1/4, ...
    double zoom_ = 0;             // 0: fitted or true size, as the mode says
    QPoint scroll_;
    QScrollBar *bars_[2] = {};
    bool spaceHeld_ = false;
    bool panning_ = false;
    QPoint panFrom_;
    QString placeholder_;
    QString patientBand_;
    std::function<Overlay()> overlay_;
    bool overlayShown_ = true;
    ItemView view_;               // how picture_ is turned from the decoded picture
    MarkTable *marks_ = nullptr;
    CurveBlock *curves_ = nullptr;
    bool trueSize_ = false;
    bool inverted_ = false;
    bool keepGrey_ = false;
    bool marksOn_ = true;
    bool marksShown_ = true;
    Foil foil_;
    MarkShape shape_ = MarkShape::Rectangle;
    uint32_t penColour_ = 0x0000FF;
    int penWidth_ = 1;

    Measurements *measures_ = nullptr;
    MeasureSource source_;
    MeasureWords words_;
    std::vector<ShownMeasure> shown_;
    Measurements labelled_;       // the measurements shown_ was made from
    std::optional<MeasureKind> measuring_;
    MeasureTool tool_;
    QPoint pressAt_;              // where the measuring button went down (widget)

    bool dragging_ = false;
    bool stroking_ = false;
    QPoint start_;                // panel coordinates
    QPoint now_;
};

}  // namespace imagora
