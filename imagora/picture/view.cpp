/*
 * Shows one picture with fitted, true-size or stepped zoom, scroll bars, inversion, a tint, an
 * overlay, a patient band, and the marks, strokes and measurements drawn on it. size_ is known
 * before the pixels: make_ is run once by full(), and picture_, the halved copies in pyramid_ and
 * the screen-sized fitted_ all derive from it and are dropped whenever pixels, size or orientation
 * change. zoom_ of 0 means fitted, or true size when trueSize_ is set. Geometry changes end in
 * redrawMarks, which lays out the bars, clamps the scroll, relabels and rebuilds the marks layer
 * before repainting. Edits made with the mouse call marksChanging before and marksChanged after.
 */
#include "picture/view.h"

#include "picture/orientation.h"
#include "picture/patient_band.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace imagora {

namespace {

constexpr double kMinZoom = 1.0 / 16;
constexpr double kMaxZoom = 16;
constexpr int kSteps = 8;  // half powers of two from 1 to 16
// Pictures with more pixels than this are drawn unsmoothed when a zoomed part is taken straight
// from the full picture; see drawVisible.
constexpr qint64 kSmoothedPixels = 25'000'000;

// The zoom levels in order: 2^(k/2) for k = -8 .. 8.
double level(int k) { return std::pow(2.0, k / 2.0); }

}  // namespace

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers every pixel, black around the picture and the picture itself, so Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    // Index 0 is the horizontal bar and 1 the vertical one, throughout the class.
    for (int i = 0; i < 2; ++i) {
        bars_[i] = new QScrollBar(i == 0 ? Qt::Horizontal : Qt::Vertical, this);
        bars_[i]->setObjectName(i == 0 ? "PictureScrollX" : "PictureScrollY");
        bars_[i]->setFocusPolicy(Qt::NoFocus);
        bars_[i]->hide();
        connect(bars_[i], &QScrollBar::valueChanged, this, [this, i](int v) {
            // A value already held in scroll_ is ignored, so no extra layout and layer rebuild
            // happen.
            if ((i == 0 ? scroll_.x() : scroll_.y()) == v)
                return;
            (i == 0 ? scroll_.rx() : scroll_.ry()) = v;
            redrawMarks();
        });
    }
}

void PictureView::setPicture(QImage picture, MarkTable *marks, CurveBlock *curves, QImage shown, ItemView view)
{
    // A turned picture no longer matches a `shown` copy made from the unturned one, so that copy
    // is dropped.
    if (!view.plain()) {
        picture = viewed(std::move(picture), view);
        shown = QImage();
    }
    // Read before the move into the maker below, which empties `picture`.
    const QSize size = picture.size();
    place(size, [picture = std::move(picture)]() mutable { return std::move(picture); }, marks, curves,
          std::move(shown), view);
    // Runs the maker at once, so picture_ is ready on return.
    full();
}

void PictureView::setPicture(QSize size, std::function<QImage()> make, MarkTable *marks, CurveBlock *curves,
                             QImage shown)
{
    // The picture is made only when full() is first needed; the orientation is always plain here.
    place(size, std::move(make), marks, curves, std::move(shown), {});
}

void PictureView::setFullPicture(QImage picture, MarkTable *marks, CurveBlock *curves, ItemView view)
{
    // Kept before setPicture, whose call to place resets zoom, scroll and inversion.
    const QSize copy = size_;
    const double zoom = zoom_;
    const QPoint scroll = scroll_;
    const bool inverted = inverted_;
    setPicture(std::move(picture), marks, curves, {}, view);
    if (size_.isEmpty())
        return;
    // place cleared inverted_, so the inversion is applied again to the new pixels.
    if (inverted)
        invert();
    // The scale on screen stays: the zoom falls as the picture grows, the
    // panel keeps its size and with it the scroll position.
    if (zoom > 0 && !copy.isEmpty()) {
        // For example, zoom 2 on a copy 1000 pixels wide followed by a full picture 4000 wide
        // gives 2 × 1000 / 4000 = 0.5, still 2000 screen pixels across.
        zoom_ = std::clamp(zoom * copy.width() / size_.width(), kMinZoom, kMaxZoom);
        scroll_ = scroll;
        redrawMarks();
    }
    if (zoomChanged)
        zoomChanged();
}

void PictureView::place(QSize size, std::function<QImage()> make, MarkTable *marks, CurveBlock *curves, QImage shown,
                        ItemView view)
{
    view_ = view;
    // An empty size becomes a null QSize, which the rest of the class reads as no picture; make_
    // is then dropped, so full() returns a null image.
    size_ = size.isEmpty() ? QSize() : size;
    picture_ = QImage();
    make_ = size_.isEmpty() ? nullptr : std::move(make);
    pyramid_.clear();
    zoom_ = 0;
    scroll_ = {};
    // A ready copy is kept only when it has exactly the size shownSize expects; when shownSize
    // gives no size (true size, or a picture shown at its own size) no copy is kept.
    fitted_ = !shown.isNull() && shown.size() == shownSize(size_) ? std::move(shown) : QImage();
    inverted_ = false;
    marks_ = marks;
    curves_ = curves;
    dragging_ = stroking_ = false;
    tool_.cancel();
    // Without a mark table, measurements and their source go too, as setMeasurements also refuses
    // them then.
    if (!marks) {
        measures_ = nullptr;
        source_ = {};
    }
    redrawMarks();
}

void PictureView::setItemView(ItemView view)
{
    if (view == view_)
        return;
    // full() runs any pending maker first. The old view is undone before the new one is applied,
    // so turns never stack on each other.
    if (!full().isNull()) {
        picture_ = viewed(unviewed(std::move(picture_), view_), view);
        size_ = picture_.size();
    }
    view_ = view;
    // Every derived copy and the scroll depend on the orientation, so they are dropped and the
    // zoom returns to fitted.
    pyramid_.clear();
    fitted_ = QImage();
    zoom_ = 0;
    scroll_ = {};
    dragging_ = stroking_ = false;
    redrawMarks();
    if (zoomChanged)
        zoomChanged();
}

const QImage &PictureView::full() const
{
    if (make_) {
        // std::exchange clears make_ before the call, so the maker runs at most once, even when it
        // fails.
        picture_ = std::exchange(make_, nullptr)();
        // A maker that fails leaves no picture rather than one of another size.
        if (picture_.size() != size_)
            picture_ = QImage();
        else if (inverted_)
            picture_.invertPixels();
    }
    return picture_;
}

void PictureView::showFrame(QImage frame)
{
    // The marks layer depends on the picture's size and not its pixels, so it is rebuilt only when
    // the size changes.
    const bool resized = frame.size() != size_;
    picture_ = std::move(frame);
    make_ = nullptr;
    size_ = picture_.size();
    pyramid_.clear();
    fitted_ = QImage();
    // A new frame comes uninverted, so the inversion state starts again.
    inverted_ = false;
    if (resized)
        redrawMarks();
    // A region's values follow the frame on screen.
    if (measures_ && !measures_->empty())
        relabel(true);
    update();
}

void PictureView::replacePixels(QImage picture, QImage shown)
{
    // Only pixels of the same size are taken; anything else leaves the view as it was.
    if (picture.size() != size_)
        return;
    replacePixels([picture = std::move(picture)]() mutable { return std::move(picture); }, std::move(shown));
    // Makes the picture at once rather than at the next paint.
    full();
}

void PictureView::replacePixels(std::function<QImage()> make, QImage shown)
{
    if (size_.isEmpty())
        return;
    picture_ = QImage();
    make_ = std::move(make);
    pyramid_.clear();
    // Zoom, scroll and inversion stay; only the pixels and their derived copies are replaced.
    fitted_ = !shown.isNull() && shown.size() == shownSize(size_) ? std::move(shown) : QImage();
    // The copy passed in is uninverted; the made picture is inverted later, in full().
    if (inverted_ && !fitted_.isNull())
        fitted_.invertPixels();
    // Another frame of a DICOM stack comes this way: a region's values
    // follow it.
    if (measures_ && !measures_->empty())
        relabel(true);
    update();
}

bool PictureView::replaceShown(QImage shown)
{
    // Accepted only while fitted (zoom_ 0), and only when the copy has both the size shownSize
    // expects and the size of the current panel; false means it was not taken.
    if (size_.isEmpty() || zoom_ > 0 || shown.isNull() || shown.size() != shownSize(size_) ||
        shown.size() != screen().size())
        return false;
    fitted_ = std::move(shown);
    if (inverted_)
        fitted_.invertPixels();
    update();
    return true;
}

void PictureView::setPlaceholder(const QString &text)
{
    placeholder_ = text;
    update();
}

void PictureView::setPatientBand(const QString &text)
{
    if (patientBand_ == text)
        return;
    patientBand_ = text;
    update();
}

void PictureView::setTrueSize(bool on)
{
    trueSize_ = on;
    // With zoom_ reset to 0, true size shows the picture at scale 1 and fitted mode scales it to
    // the area.
    resetZoom();
}

void PictureView::resetZoom()
{
    zoom_ = 0;
    scroll_ = {};
    redrawMarks();
    if (zoomChanged)
        zoomChanged();
}

double PictureView::zoom() const
{
    if (zoom_ > 0)
        return zoom_;
    if (trueSize_ || size_.isEmpty())
        return 1;
    // The fitted scale is the panel width over the picture width: a 3200-pixel picture in an
    // 800-pixel panel gives 0.25.
    return double(screen().width()) / size_.width();
}

void PictureView::setZoom(double scale, QPoint anchor)
{
    if (size_.isEmpty())
        return;
    const QRect before = screen();
    // The picture point under the anchor, in picture pixels.
    const QPointF under = QPointF(anchor - before.topLeft()) / zoom();
    // The scale is clamped to 1/16 up to 16, the ends of the level table.
    zoom_ = std::clamp(scale, kMinZoom, kMaxZoom);
    // The panel's top-left that keeps `under` at the anchor, as a scroll
    // position; centred axes ignore it.
    scroll_ = (under * zoom_ - QPointF(anchor - area().topLeft())).toPoint();
    // Showing or hiding a bar moves the area. The second result is not clamped here; redrawMarks
    // lays out again and clamps it into range. For example, anchor at (100,100), area at the
    // origin, screen left at -50 and zoom 1 give under = (150,100); zoom 2 then gives scroll
    // (200,100), which puts that point back at x = 300 - 200 = 100.
    layoutBars();
    // The bars that came or went moved the area; once more against it.
    scroll_ = (under * zoom_ - QPointF(anchor - area().topLeft())).toPoint();
    redrawMarks();
    if (zoomChanged)
        zoomChanged();
}

void PictureView::zoomIn(QPoint anchor)
{
    const double now = zoom();
    // Takes the first level above the current zoom by more than 0.1%, so a zoom that sits on a
    // level moves on. A fitted 0.3 goes to 2^(-1.5) ≈ 0.354; at 16 no level is larger and nothing
    // happens.
    for (int k = -kSteps; k <= kSteps; ++k)
        if (level(k) > now * 1.001)
            return setZoom(level(k), anchor);
}

void PictureView::zoomOut(QPoint anchor)
{
    // The mirror of zoomIn: the first level below the current zoom by more than 0.1%.
    const double now = zoom();
    for (int k = kSteps; k >= -kSteps; --k)
        if (level(k) < now / 1.001)
            return setZoom(level(k), anchor);
}

void PictureView::scrollBy(QPoint by)
{
    // Scroll values out of range are clamped by the layout that redrawMarks runs.
    scroll_ += by;
    redrawMarks();
}

QRect PictureView::area() const
{
    QRect r = rect();
    // isVisibleTo reads the bars' own shown state, which layoutBars sets even while the widget
    // itself is hidden.
    if (bars_[0]->isVisibleTo(this))
        r.setBottom(r.bottom() - bars_[0]->sizeHint().height());
    if (bars_[1]->isVisibleTo(this))
        r.setRight(r.right() - bars_[1]->sizeHint().width());
    return r;
}

QSize PictureView::panelSize(QSize area) const
{
    if (zoom_ <= 0)
        return screenRect(size_, area, trueSize_).size();
    // Rounded to whole pixels and at least 1: 1000 pixels at 1/16 give lround(62.5) = 63.
    return QSize(std::max(1, int(std::lround(size_.width() * zoom_))),
                 std::max(1, int(std::lround(size_.height() * zoom_))));
}

void PictureView::layoutBars()
{
    const int thick[2] = {bars_[0]->sizeHint().height(), bars_[1]->sizeHint().width()};
    bool need[2] = {false, false};
    if (!size_.isEmpty()) {
        // The panel's size does not depend on the bars except when fitted,
        // and a fitted panel always fits.
        const QSize panel = panelSize(size());
        // A vertical bar narrows the area, which can make a horizontal bar needed, and the
        // reverse. For example, a 500 × 400 widget with 15-pixel bars and a 490 × 410 panel: the
        // height needs a vertical bar, and 490 > 485 then needs a horizontal one too.
        need[0] = panel.width() > width();
        need[1] = panel.height() > height();
        need[0] = need[0] || (need[1] && panel.width() > width() - thick[1]);
        need[1] = need[1] || (need[0] && panel.height() > height() - thick[0]);
    }
    const QRect r(0, 0, width() - (need[1] ? thick[1] : 0), height() - (need[0] ? thick[0] : 0));
    bars_[0]->setGeometry(0, r.height(), r.width(), thick[0]);
    bars_[1]->setGeometry(r.width(), 0, thick[1], r.height());
    const QSize panel = size_.isEmpty() ? QSize() : panelSize(r.size());
    // The scroll range per axis is how far the panel exceeds the area, zero when it fits.
    const int room[2] = {std::max(0, panel.width() - r.width()), std::max(0, panel.height() - r.height())};
    scroll_ = QPoint(std::clamp(scroll_.x(), 0, room[0]), std::clamp(scroll_.y(), 0, room[1]));
    for (int i = 0; i < 2; ++i) {
        // Blocked so that setRange and setValue do not send valueChanged back into the handler set
        // up in the constructor.
        const QSignalBlocker quiet(bars_[i]);
        bars_[i]->setRange(0, room[i]);
        bars_[i]->setPageStep(i == 0 ? r.width() : r.height());
        // A tenth of the area and at least 16 pixels, the same step the arrow keys use.
        bars_[i]->setSingleStep(std::max(16, (i == 0 ? r.width() : r.height()) / 10));
        bars_[i]->setValue(i == 0 ? scroll_.x() : scroll_.y());
        bars_[i]->setVisible(need[i]);
    }
}

void PictureView::invert()
{
    if (size_.isEmpty())
        return;
    // Scaling commutes with inversion, so the fitted copy is inverted too
    // rather than scaled again.
    // A picture not made yet is inverted when it is made.
    if (!make_)
        picture_.invertPixels();
    if (!fitted_.isNull())
        fitted_.invertPixels();
    // The halved copies are inverted in place rather than rebuilt.
    for (QImage &copy : pyramid_)
        copy.invertPixels();
    inverted_ = !inverted_;
    update();
}

void PictureView::setFoil(const Foil &foil)
{
    foil_ = foil;
    update();
}

void PictureView::setOverlay(std::function<Overlay()> overlay)
{
    overlay_ = std::move(overlay);
    update();
}

void PictureView::setOverlayShown(bool shown)
{
    overlayShown_ = shown;
    update();
}

Overlay PictureView::overlay() const
{
    // Called on every paint; a hidden or unset overlay gives an empty Overlay.
    return overlayShown_ && overlay_ ? overlay_() : Overlay{};
}

void PictureView::setKeepGrey(bool on)
{
    keepGrey_ = on;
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
    // Kept to 1 to 3 pixels; the marks layer depends on the width, so it is rebuilt.
    penWidth_ = std::clamp(width, 1, 3);
    redrawMarks();
}

void PictureView::clearMarks()
{
    if (!marks_ || !curves_)
        return;
    // marksChanging is called before the change; callers such as finishMark call marksChanged
    // after it.
    if (marksChanging)
        marksChanging();
    marks_->fill(0);
    *curves_ = emptyCurves();
    if (measures_)
        measures_->clear();
    redrawMarks();
}

void PictureView::setMeasurements(Measurements *measurements, MeasureSource source)
{
    // Measurements go with the marks: a picture without them (a JPEG's
    // coarse copy while its full picture decodes) shows none.
    measures_ = marks_ ? measurements : nullptr;
    source_ = marks_ ? std::move(source) : MeasureSource{};
    // A measurement in progress is dropped when the list it would join is replaced.
    tool_.cancel();
    relabel(true);
    update();
}

void PictureView::setMeasureWords(MeasureWords words)
{
    words_ = std::move(words);
    relabel(true);
    update();
}

void PictureView::setMeasureTool(std::optional<MeasureKind> kind)
{
    measuring_ = kind;
    if (kind)
        tool_.setKind(*kind);
    else
        tool_.cancel();
    // Between the two parts of an angle the second ray follows the pointer.
    setMouseTracking(kind == MeasureKind::Angle);
    if (kind)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    update();
}

void PictureView::relabel(bool force)
{
    if (!measures_) {
        shown_.clear();
        labelled_.clear();
        return;
    }
    // labelled_ keeps the list the labels were made from, so redrawMarks, which calls
    // relabel(false), rebuilds labels only when the list differs. A forced call also catches new
    // pixels, source or words.
    if (!force && *measures_ == labelled_)
        return;
    labelled_ = *measures_;
    shown_ = labelled(labelled_, source_, words_);
}

namespace {

// How near the pointer must come to a mark's line: six screen pixels.
constexpr int kReach = 6;

}  // namespace

bool PictureView::markNearAt(QPoint widgetPoint) const
{
    if (!marks_ || !curves_ || size_.isEmpty() || !marksOn_ || !marksShown_)
        return false;
    const QPoint at = pictureAt(widgetPoint);
    // Reach in picture pixels: at zoom 0.5 the six screen pixels cover 12 picture pixels.
    const double reach = kReach / zoom();
    return markNear(*marks_, at, reach) >= 0 || strokeNear(*curves_, at, reach) >= 0 ||
           (measures_ && measureNear(*measures_, at, reach) >= 0);
}

bool PictureView::deleteMarkAt(QPoint widgetPoint)
{
    if (!markNearAt(widgetPoint))
        return false;
    const QPoint at = pictureAt(widgetPoint);
    const double reach = kReach / zoom();
    if (marksChanging)
        marksChanging();
    // A measurement is removed first, then a rectangle or ellipse, then a stroke, so only one item
    // goes per call.
    if (const int measure = measures_ ? measureNear(*measures_, at, reach) : -1; measure >= 0)
        measures_->erase(measures_->begin() + measure);
    else if (const int mark = markNear(*marks_, at, reach); mark >= 0)
        putMark(*marks_, mark, Mark{MarkShape::Curve, 0, 0, {}});
    else
        removeStroke(*curves_, strokeNear(*curves_, at, reach));
    redrawMarks();
    if (marksChanged)
        marksChanged();
    return true;
}

QSize PictureView::shownSize(QSize picture) const
{
    // Measured against the whole widget, not the area: a fitted panel always fits, so no bars take
    // room from it.
    const QSize shown = screenRect(picture, size(), trueSize_).size();
    return trueSize_ || shown == picture ? QSize() : shown;
}

// Per axis: centred when the panel is smaller than the area, else scrolled.
QRect PictureView::screen() const
{
    // Example: an 800-pixel area with a 600-pixel panel centres it at left 100; a 1200-pixel panel
    // with scroll 300 starts at -300.
    const QRect a = area();
    if (size_.isEmpty())
        return a;
    const QSize panel = panelSize(a.size());
    const int left = panel.width() <= a.width() ? (a.width() - panel.width()) / 2 : -scroll_.x();
    const int top = panel.height() <= a.height() ? (a.height() - panel.height()) / 2 : -scroll_.y();
    return {a.left() + left, a.top() + top, panel.width(), panel.height()};
}

QPoint PictureView::pictureAt(QPoint widgetPoint) const
{
    const QRect s = screen();
    // toPicture maps from panel pixels to the shown picture's pixels.
    const QPoint shown = toPicture(widgetPoint - s.topLeft(), size_, s.size());
    // A quarter turn swaps the sides back: the file's picture has the size
    // viewedSize gives for the shown one.
    return view_.plain() ? shown : fromViewed(shown, viewedSize(size_, view_), view_);
}

void PictureView::redrawMarks()
{
    layoutBars();
    relabel(false);
    layer_ = QImage();
    // No layer while the item has no marks: nothing to blend over each frame.
    bool any = marks_ && curves_ && curvePairs(*curves_) > 1;
    for (int i = 0; marks_ && i < kMarkEntries && !any; ++i)
        any = markUsed(*marks_, i);
    if (any && !size_.isEmpty()) {
        int skipped = 0;
        // Only the part of the panel that shows.
        const QRect s = screen();
        const QRect shown = s.intersected(area());
        layerAt_ = shown.topLeft();
        // Turned pictures get their marks turned alike, on copies.
        MarkTable marks = *marks_;
        CurveBlock curves = *curves_;
        viewMarks(marks, curves, viewedSize(size_, view_), view_);
        // The layer covers only the part of the panel in sight; layerAt_ is its place in the
        // widget, and `skipped` counts entries marksLayer refused.
        layer_ = marksLayer(marks, curves, penWidth_, size_, s.size(), &skipped,
                            shown.translated(-s.topLeft()));
        if (skipped && logLine)
            logLine("Marks: " + QString::number(skipped) + " unsound entries skipped");
    }
    update();
}

const QImage &PictureView::shownPicture()
{
    const QSize size = screen().size();
    // At true size, or when the panel equals the picture, the full picture is drawn without
    // scaling.
    if (trueSize_ || size == size_)
        return full();
    if (fitted_.size() != size) {
        // From the smallest halved copy still at least as large.
        int k = 0;
        // Example: a 4000 × 3000 picture in a 900 × 675 panel stops at k = 2, since 1000 × 750
        // still covers it and 500 × 375 does not; that copy is then scaled down to the panel.
        while (size_.width() >> (k + 1) >= size.width() && size_.height() >> (k + 1) >= size.height())
            ++k;
        fitted_ = reduced(k).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return fitted_;
}

const QImage &PictureView::reduced(int level)
{
    if (level <= 0)
        return full();
    // Each level halves the one before it, made only when first asked for. Below 2 pixels a side
    // it stops and returns the smallest copy, which can be a lower level than asked.
    while (int(pyramid_.size()) < level) {
        const QImage &from = pyramid_.empty() ? full() : pyramid_.back();
        if (from.width() < 2 || from.height() < 2)
            return from;
        pyramid_.push_back(from.scaled(from.width() / 2, from.height() / 2, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation));
    }
    return pyramid_[size_t(level - 1)];
}

// A zoomed picture: only the part inside the area, scaled from the halved
// copy nearest above the scale; enlarged pixels stay sharp squares.
void PictureView::drawVisible(QPainter &p, QRect s)
{
    // Nothing is drawn when no part of the panel is in the area.
    const QRect shown = s.intersected(area());
    if (shown.isEmpty())
        return;
    const double scale = zoom();
    int k = 0;
    // k grows while the scale can take one more halving: at scale 0.3, k = 1 (0.3 × 4 > 1 stops
    // it), so the half copy is drawn at a relative scale of 0.6; at scale 1 or more, k stays 0.
    while (scale * (2 << k) <= 1.0 && (size_.width() >> (k + 1)) > 0 && (size_.height() >> (k + 1)) > 0)
        ++k;
    const QImage &from = reduced(k);
    // The ratio is measured rather than assumed to be 1/2^k, since halving rounds down odd sides:
    // 1001 pixels give 500.
    const double factor = double(from.width()) / size_.width();
    // The source rectangle, in the copy's pixels, that lands on the visible part of the panel.
    const QRectF source(QPointF(shown.topLeft() - s.topLeft()) * factor / scale,
                        QSizeF(shown.size()) * factor / scale);
    // Reduced pictures are smoothed; straight from a very large picture the
    // scattered reads of smoothing cost more than a frame, so it is sampled.
    const bool large = qint64(size_.width()) * size_.height() > kSmoothedPixels;
    // Smoothing applies only when the copy is reduced on screen; from the full picture it also
    // needs a picture no larger than kSmoothedPixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale * (1 << k) < 1.0 && (k > 0 || !large));
    p.drawImage(QRectF(shown), from, source);
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redrawMarks();
    // The fitted zoom depends on the widget size, so a resize changes the scale reported through
    // zoomChanged.
    if (zoom_ <= 0 && !trueSize_ && zoomChanged)
        zoomChanged();
}

QRect PictureView::rubberRect() const
{
    // Before the first move the band is 8 by 8 pixels around the start.
    if (now_ == start_)
        return {start_ - QPoint(4, 4), QSize(8, 8)};
    // An ellipse lies inside the dragged rectangle, touching its sides.
    // Both corners inside whichever way the drag went (normalized() would
    // leave out their rows or columns when it went up or left).
    return QRect(QPoint(std::min(start_.x(), now_.x()), std::min(start_.y(), now_.y())),
                 QPoint(std::max(start_.x(), now_.x()), std::max(start_.y(), now_.y())));
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // With no picture, only the placeholder text and the band are painted.
    if (size_.isEmpty()) {
        p.fillRect(rect(), Qt::black);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, placeholder_);
        paintPatientBand(p, area(), patientBand_);
        return;
    }
    const QRect s = screen();
    // Black around the picture only: the picture covers the rest.
    const QRegion around = QRegion(rect()) - QRegion(s);
    for (const QRect &part : around)
        p.fillRect(part, Qt::black);
    // A zoomed panel, or a true-size one larger than the area, draws only its visible part;
    // otherwise the whole panel is drawn from the fitted or full picture.
    if (zoom_ > 0 || (trueSize_ && !area().contains(s)))
        drawVisible(p, s);
    else
        p.drawImage(s.topLeft(), shownPicture());
    if (foilShown()) {
        QColor tint = foil_.colour;
        // foil_.level sets the tint's alpha over the picture rectangle.
        tint.setAlpha(foil_.level);
        p.fillRect(s, tint);
    }
    if (marksOn_ && marksShown_ && !layer_.isNull())
        p.drawImage(layerAt_, layer_);
    if (marksOn_ && marksShown_ && measures_) {
        const QSize panel = s.size(), size = size_;
        // Picture pixels to widget pixels: a 1000-pixel picture on a 500-pixel panel puts x 200 at
        // s.left() + 100.
        const auto map = [&](QPointF at) {
            return QPointF(s.left() + at.x() * panel.width() / size.width(),
                           s.top() + at.y() * panel.height() / size.height());
        };
        // A copy, so the measurement being made is drawn without entering shown_.
        std::vector<ShownMeasure> all = shown_;
        if (const std::optional<Measurement> going = tool_.preview())
            all.push_back({*going, {}});
        // A turned picture has its measurements turned alike.
        all = viewedMeasures(std::move(all), viewedSize(size_, view_), view_);
        p.save();
        p.setClipRect(area());
        // Labels kept on the part of the picture in sight.
        paintMeasurements(p, all, map, QRectF(s.intersected(area())));
        p.restore();
    }
    if (dragging_) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRect band = rubberRect().translated(s.topLeft());
        if (shape_ == MarkShape::Ellipse)
            p.drawEllipse(band);
        else
            p.drawRect(band);
    }
    // The overlay starts below the band when one is shown, so it is not hidden under it.
    paintOverlay(p, area(), overlay(), patientBand_.isEmpty() ? 0 : patientBandRect(area()).height());
    // Drawn last, so it lies over the picture, the marks and the overlay.
    paintPatientBand(p, area(), patientBand_);
}

void PictureView::wheelEvent(QWheelEvent *event)
{
    const int turn = event->angleDelta().y();
    if (turn == 0 || size_.isEmpty())
        return;
    // Accepted before the zoom, so a turn that changes nothing still does not reach the parent.
    event->accept();
    // Without Ctrl, wheelStep may take the turn: up gives -1, down 1, and true means it was used;
    // otherwise the wheel zooms at the pointer.
    if (!(event->modifiers() & Qt::ControlModifier) && wheelStep && wheelStep(turn > 0 ? -1 : 1))
        return;
    const QPoint at = event->position().toPoint();
    turn > 0 ? zoomIn(at) : zoomOut(at);
}

void PictureView::keyPressEvent(QKeyEvent *event)
{
    // Keys zoom around the centre of the area; arrows scroll a tenth of it, at least 16 pixels.
    const QPoint centre = area().center();
    const int stepX = std::max(16, area().width() / 10);
    const int stepY = std::max(16, area().height() / 10);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn(centre);
        break;
    case Qt::Key_Minus:
        zoomOut(centre);
        break;
    case Qt::Key_Left:
        scrollBy({-stepX, 0});
        break;
    case Qt::Key_Right:
        scrollBy({stepX, 0});
        break;
    case Qt::Key_Up:
        scrollBy({0, -stepY});
        break;
    case Qt::Key_Down:
        scrollBy({0, stepY});
        break;
    case Qt::Key_Escape:
        // Escape cancels a measurement in progress; with none it goes on to the parent.
        if (!tool_.busy()) {
            QWidget::keyPressEvent(event);
            return;
        }
        tool_.cancel();
        update();
        break;
    case Qt::Key_Space:
        // Auto repeat is ignored, so holding Space sets the cursor once.
        if (!event->isAutoRepeat()) {
            spaceHeld_ = true;
            setCursor(Qt::OpenHandCursor);
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PictureView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat())
        return QWidget::keyReleaseEvent(event);
    spaceHeld_ = false;
    // During a pan the closed hand stays; mouseReleaseEvent sets the cursor when the pan ends.
    if (!panning_)
        unsetCursor();
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    // The middle button, or the left one with Space held, pans.
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_)) {
        panning_ = true;
        panFrom_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton || !marksOn_ || !marks_ || !curves_ || size_.isEmpty())
        return;
    const QRect s = screen();
    const QPoint at = event->position().toPoint();
    if (measuring()) {
        // A new measurement needs a press on the picture and room under kMostMeasurements; a tool
        // already busy may go on whatever the count.
        if (!s.contains(at) || (!tool_.busy() && int(measures_->size()) >= kMostMeasurements))
            return;
        pressAt_ = at;
        tool_.setColour(penColour_);
        tool_.press(pictureAt(at));
        update();
        return;
    }
    // Panel coordinates, set before the containment check, so finishMark sees the start of any
    // press.
    start_ = now_ = at - s.topLeft();
    if (!s.contains(at))
        return;
    if (shape_ == MarkShape::Curve) {
        const int pairs = curvePairs(*curves_);
        // No stroke starts when curvePairs gives 0 or when two more pairs would pass kCurvePairs.
        if (pairs == 0 || pairs + 2 > kCurvePairs)
            return;
        if (marksChanging)
            marksChanging();
        stroking_ = beginStroke(*curves_, penColour_, pictureAt(at));
        return;
    }
    // A drag starts only when freeMark finds an empty entry.
    dragging_ = freeMark(*marks_) >= 0;
    update();
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (panning_) {
        // The scroll moves against the pointer, so the picture follows it.
        scrollBy(panFrom_ - at);
        panFrom_ = at;
        return;
    }
    if (measuring() && tool_.busy()) {
        tool_.move(pictureAt(at));
        update();
        return;
    }
    if (stroking_) {
        // Redraws and reports only when addCurvePoint took the point.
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
    if (panning_) {
        // The release of any button ends a pan.
        panning_ = false;
        spaceHeld_ ? setCursor(Qt::OpenHandCursor) : unsetCursor();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (measuring() && tool_.busy()) {
        finishMeasure(event->position().toPoint());
        return;
    }
    if (stroking_) {
        stroking_ = false;
        if (marksChanged)
            marksChanged();
        return;
    }
    // The end point goes over in panel coordinates, like start_.
    finishMark(event->position().toPoint() - screen().topLeft());
    dragging_ = false;
    update();
}

void PictureView::finishMark(QPoint end)
{
    // A drag with no width or no height makes nothing.
    if (!marks_ || !curves_ || size_.isEmpty() || end.x() == start_.x() || end.y() == start_.y())
        return;
    // A drag up and to the left clears all marks; this happens before the free-entry check, so it
    // works with a full table.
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
    mark.shape = shape_ == MarkShape::Ellipse ? MarkShape::Ellipse : MarkShape::Rectangle;
    mark.colour = penColour_;
    mark.width = penWidth_;
    // Both corners are mapped to picture pixels, then back to the file's orientation below, as the
    // stored marks expect.
    mark.rect = QRect(toPicture(r.topLeft(), size_, s), toPicture(r.bottomRight(), size_, s));
    if (!view_.plain())
        mark.rect = fromViewed(mark.rect, viewedSize(size_, view_), view_);
    if (marksChanging)
        marksChanging();
    putMark(*marks_, index, mark);
    redrawMarks();
    if (marksChanged)
        marksChanged();
}

// A release farther than a few screen pixels from the press is a drag.
void PictureView::finishMeasure(QPoint widgetPoint)
{
    // More than 3 pixels of Manhattan distance between press and release counts as a drag.
    const bool dragged = (widgetPoint - pressAt_).manhattanLength() > 3;
    const std::optional<Measurement> made = tool_.release(pictureAt(widgetPoint), dragged);
    // The limit is checked again here as well as at the press.
    if (made && int(measures_->size()) < kMostMeasurements) {
        if (marksChanging)
            marksChanging();
        measures_->push_back(*made);
        relabel(false);
        if (marksChanged)
            marksChanged();
    }
    update();
}

}  // namespace imagora
