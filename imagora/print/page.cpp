/*
 * Draws a printed page, or a document's pages, onto a paged device in centimetre units taken from
 * its resolution (pageUnits, PageUnits::rect). composePages draws the header box first. A single
 * item then gets its picture, caption, one report page and footer. A document prints page by page,
 * and the composer starts each new page and redraws its header. headerLayout measures and places
 * the header texts so that centred texts stay between the left value column and the right logo
 * column. recordText runs an editor's text printer ahead of time on a recording device and returns
 * a TextPrinter that replays the stored QPictures, so a job on another thread never calls the
 * editor.
 */
#include "print/page.h"

#include "picture/patient_band.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace imagora {

namespace {

// The box corners are in device pixels, so their rounding does not grow with the resolution.
// kReportGap is the centimetres between the picture area's bottom (17.1) and the report area.
// kCaptionRise is how far above the report area the caption's top sits.
constexpr int kCornerRadius = 50;  // device pixels
constexpr double kReportGap = 2, kCaptionRise = 0.8;

QFont printFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont titleFont() { return printFont(12, true); }

// A pen of `width` centimetres in device pixels, at least 1 so a thin line stays visible: at 600
// dpi cm.x is about 236.22, so 0.02 cm gives lround(4.72) = 5 pixels and 0.01 cm gives 2.
int lineWidth(const PageUnits &cm, double width) { return std::max(1, int(std::lround(width * cm.x))); }

// `text` with its top left at `at` in `font`.
void drawTextAt(QPainter &p, QPoint at, const QFont &font, const QString &text)
{
    p.setFont(font);
    // drawText places the baseline, so the ascent measured on the painter's own device is added to
    // bring the text's top to `at`.
    p.drawText(at.x(), at.y() + QFontMetrics(font, p.device()).ascent(), text);
}

void drawHeader(QPainter &p, const PageUnits &cm, const PrintHeader &h)
{
    // The grey fill is cleared right after the box, so nothing drawn later is filled with it.
    const QRect box = cm.rect(1, 1.5, 19, 2.7);
    p.setPen(QPen(Qt::black, lineWidth(cm, 0.02)));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    p.setBrush(Qt::NoBrush);

    // The layout is measured on the printer device itself, so the widths match what prints. The
    // logo is drawn only when there is one and the version text gave its column a width.
    const HeaderLayout layout = headerLayout(h, box, cm.x, cm.y, p.device(), printFont(12, true).family());
    if (!h.logo.isNull() && layout.logo.width() > 0)
        p.drawImage(layout.logo, h.logo);
    for (const HeaderText &text : layout.texts) {
        p.setFont(text.font);
        p.drawText(text.place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.text);
    }
}

void drawFooter(QPainter &p, const PageUnits &cm, const QString &text)
{
    const QRect box = cm.rect(1, 26.8, 19, 27.5);
    p.setPen(QPen(Qt::black, lineWidth(cm, 0.02)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, kCornerRadius, kCornerRadius);
    const QFont small = printFont(8, true);
    p.setFont(small);
    // The footer text gets a band one font height tall, starting a pixel below the box and centred
    // across its width.
    p.drawText(QRect(box.left(), box.bottom() + 1, box.width(), QFontMetrics(small, p.device()).height()),
               Qt::AlignHCenter | Qt::AlignTop, text);
}

}  // namespace

HeaderLayout headerLayout(const PrintHeader &h, const QRect &box, double unitX, double unitY,
                          const QPaintDevice *device, const QString &family)
{
    const auto font = [&](double points, bool bold) {
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    };
    const QFont title = font(12, true), timeFont = font(10, false), small = font(8, true);
    // QFontMetrics takes a non-const device pointer; the lambda only builds metrics from it.
    const auto metrics = [&](const QFont &f) { return QFontMetrics(f, const_cast<QPaintDevice *>(device)); };
    const auto width = [&](const QFont &f, const QString &text) { return metrics(f).horizontalAdvance(text); };
    // The spacing from the box edges and between the columns: 0.2 cm, which is int(47.24) = 47
    // pixels at 600 dpi.
    const int gap = int(0.2 * unitX);
    HeaderLayout layout;

    // The right column: the logo as wide as the version label, 0.22 times
    // as high, and the label under it.
    const int versionWidth = width(small, h.version);
    // Sits 0.2 cm below the box top at the right. It is as wide as the version text and 0.22 times
    // that high, so a 400-pixel label gives a 400 by 88 logo.
    layout.logo = QRect(box.right() - gap - versionWidth, box.top() + int(0.2 * unitY), versionWidth,
                        int(std::lround(0.22 * versionWidth)));
    // Left and centred texts end a gap before the logo column. Without a version text that column
    // has no width, and they may reach the box's right margin.
    const int rightEnd = versionWidth > 0 ? layout.logo.left() - gap : box.right() - gap;

    // Only what fits before `right` of `text` in `f`, from `x`.
    const auto add = [&](const QFont &f, const QString &text, int x, int y, int right) {
        // An empty text adds nothing and returns width 0. A text that does not fit is elided to
        // the room left, and dropped when nothing of it fits, so the returned width tells the
        // caller whether anything was placed.
        if (text.isEmpty())
            return 0;
        const QString shown = metrics(f).elidedText(text, Qt::ElideRight, std::max(0, right - x));
        const int w = width(f, shown);
        if (!shown.isEmpty())
            layout.texts.push_back({shown, f, QRect(x, y, w, metrics(f).height())});
        return w;
    };
    if (versionWidth > 0)
        layout.texts.push_back({h.version, small, QRect(layout.logo.left(), layout.logo.bottom() + 1, versionWidth,
                                                        metrics(small).height())});

    // The left column: labels and values; a label is left out when its
    // value is empty.
    const QPoint first(box.left() + gap, box.top() + int(0.1 * unitY));
    // The second row starts half the box height less 0.15 cm below the first. At 600 dpi the box
    // is 284 pixels high, so 142 − 35.4 gives 106 pixels.
    const QPoint second = first + QPoint(0, int(box.height() / 2.0 - 0.15 * unitY));
    const QString nameLabel = h.name.isEmpty() ? QString() : h.nameLabel;
    const QString birthLabel = h.birthNumber.isEmpty() ? QString() : h.birthLabel;
    // Both values share one column, indented by the wider of the shown labels plus a gap. With
    // both labels dropped, the values start at the first position.
    const int labels = std::max(width(title, nameLabel), width(title, birthLabel));
    const int valueX = first.x() + labels + (labels > 0 ? gap : 0);
    add(title, nameLabel, first.x(), first.y(), rightEnd);
    add(title, birthLabel, second.x(), second.y(), rightEnd);
    // leftEnd becomes the right edge, plus a gap, of the widest label or value placed. Centred
    // texts may not cross it; with nothing at the left it stays at the box's left edge.
    int leftEnd = box.left();
    for (auto [text, y] : {std::pair{h.name, first.y()}, std::pair{h.birthNumber, second.y()}})
        if (const int w = add(title, text, valueX, y, rightEnd); w > 0)
            leftEnd = std::max(leftEnd, valueX + w + gap);
    leftEnd = std::max(leftEnd, labels > 0 ? first.x() + labels + gap : leftEnd);

    // The centred texts, between the columns.
    const auto centred = [&](const QFont &f, const QString &text, int y) {
        const QString shown = metrics(f).elidedText(text, Qt::ElideRight, std::max(0, rightEnd - leftEnd));
        const int w = width(f, shown);
        // The text is centred on the box, then kept between leftEnd and rightEnd − w. max() keeps
        // the upper bound at least leftEnd, so an over-wide text starts at leftEnd instead of
        // crossing into the left column.
        const int x = std::clamp(box.center().x() - w / 2, leftEnd, std::max(leftEnd, rightEnd - w));
        add(f, shown, x, y, rightEnd);
    };
    centred(title, h.examination, first.y());
    if (h.recordTime.isValid()) {
        // The date uses the default locale's long format and the time its short format; the line
        // sits 0.1 cm above the box's bottom.
        const QString time = QLocale().toString(h.recordTime.date(), QLocale::LongFormat) + " " +
                             QLocale().toString(h.recordTime.time(), QLocale::ShortFormat);
        centred(timeFont, time, box.bottom() - int(0.1 * unitY) - metrics(timeFont).height());
    }
    return layout;
}

namespace {

QImage preparedPicture(const PrintPicture &picture)
{
    // Converted to RGB32 first, so inversion and the tint work on one known format. The foil fills
    // the whole image with its level as the tint's alpha, and an off foil or level 0 leaves the
    // image as it is.
    QImage image = picture.picture.convertToFormat(QImage::Format_RGB32);
    if (picture.invert)
        image.invertPixels();
    if (picture.foil && picture.foil->on && picture.foil->level > 0) {
        QColor tint = picture.foil->colour;
        tint.setAlpha(picture.foil->level);
        QPainter blend(&image);
        blend.fillRect(image.rect(), tint);
    }
    return image;
}

void drawPictureInside(QPainter &p, QPagedPaintDevice &device, const QRect &area, const PrintPicture &picture)
{
    if (picture.picture.isNull())
        return;
    const QSize size = picture.picture.size();
    const QSizeF deviceDpi(device.logicalDpiX(), device.logicalDpiY());
    const QRect place = picturePlace(size, area, picture.trueSize, picture.screenDpi, deviceDpi);
    if (place.isEmpty())
        return;
    // The part of the picture inside the area (all of it when fitted).
    const QRect shown = place.intersected(area);
    // sx and sy turn page pixels of the placed picture back into picture pixels: a 1000-pixel-wide
    // picture placed 2000 pixels wide gives sx 0.5. Only the source part behind `shown` is drawn,
    // so a true-size picture larger than the area is cut at the area's edges.
    const double sx = double(size.width()) / place.width(), sy = double(size.height()) / place.height();
    const QRectF source((shown.left() - place.left()) * sx, (shown.top() - place.top()) * sy, shown.width() * sx,
                        shown.height() * sy);
    p.drawImage(QRectF(shown), preparedPicture(picture), source);

    if (picture.marks) {
        // Marks are in picture pixels, and map divides by sx and sy to reach the page. The clip
        // keeps the marks of a cut picture inside the area, and restore() removes the clip before
        // the overlay and band are drawn.
        p.save();
        p.setClipRect(area);
        const auto map = [&](QPoint at) {
            return QPoint(place.left() + int(std::lround(at.x() / sx)), place.top() + int(std::lround(at.y() / sy)));
        };
        // Mark sizes scale by device dpi over screen dpi, so 600 over 96 gives 6.25. Without a
        // screen dpi the scale is 1.
        const double scale = picture.screenDpi.width() > 0 ? deviceDpi.width() / picture.screenDpi.width() : 1;
        paintMarks(p, picture.marks->table, picture.marks->curves, picture.marks->curveWidth, map, scale);
        paintMeasurements(
            p, picture.measures, [&](QPointF at) { return QPointF(place.left() + at.x() / sx, place.top() + at.y() / sy); },
            QRectF(shown), scale);
        p.restore();
    }
    // Over the marks, as on the screen.
    paintOverlay(p, shown, picture.overlay,
                 picture.patientBand.isEmpty() ? 0 : patientBandRect(shown).height());
    paintPatientBand(p, shown, picture.patientBand);
}

void drawPicture(QPainter &p, QPagedPaintDevice &device, const PageUnits &cm, const PrintPicture &picture)
{
    const QRect area = cm.rect(1, 3.6, 19, 17.1);
    drawPictureInside(p, device, area, picture);
    // The frame last: a picture that fills the area does not cover it.
    p.setPen(QPen(Qt::black, lineWidth(cm, 0.01)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
}

// Where the report and a document's pages go.
QRect reportArea(const PageUnits &cm) { return cm.rect(1, 17.1 + kReportGap, 19, 26.5); }
// A document page takes the whole height from below the header box to 26.5 cm; a single item
// splits that height between picture and report.
QRect documentArea(const PageUnits &cm) { return cm.rect(1, 3.6, 19, 26.5); }

// A paged device whose painting lands in a picture: a text printer that
// asks for a paged device at the job's resolution (an A4 page without
// margins) gets one, and what it draws is kept. Nothing is written to the
// PDF sink.
struct RecorderSink {
    QBuffer sink;
};

// Bases are built in the order they are listed, so RecorderSink's buffer exists before QPdfWriter
// receives its address. The text printer sees a real A4 paged device at the job's resolution,
// while redirected() sends every stroke into `picture`.
class PageRecorder : private RecorderSink, public QPdfWriter {
public:
    explicit PageRecorder(int dpi) : QPdfWriter(&sink)
    {
        setResolution(dpi);
        setPageSize(QPageSize(QPageSize::A4));
        // Zero margins put the painter's origin at the page's top left, where pageUnits counts its
        // centimetres from.
        setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    QPicture picture;

protected:
    QPaintDevice *redirected(QPoint *offset) const override
    {
        // A zero offset records in the device's own coordinates; the const_cast is needed because
        // redirected() is const.
        if (offset)
            *offset = {};
        return const_cast<QPicture *>(&picture);
    }
};

struct RecordedPage {
    int first = 0, next = 0;  // what the text printer was given and gave
    QRect area;
    QPicture picture;
};

RecordedPage recordPage(const TextPrinter &text, int dpi, bool document, int first)
{
    PageRecorder device(dpi);
    const PageUnits cm = pageUnits(device);
    RecordedPage page;
    page.first = first;
    // Recorded in the same area composePages would give the text printer, so character positions
    // and page breaks match the real job.
    page.area = document ? documentArea(cm) : reportArea(cm);
    {
        QPainter painter(&device);
        page.next = text(painter, page.area, first);
    }
    // The painter ended at the closing brace above, which completes the recording before it is
    // copied out.
    page.picture = device.picture;
    return page;
}

// Plays `page` into `area`. A picture plays scaled by the device's
// resolution over its own; that is undone, since the page was recorded in
// the device pixels of the job's resolution.
void playPage(QPainter &painter, const RecordedPage &page, const QRect &area)
{
    const QPaintDevice *device = painter.device();
    // An empty recorded area would divide by zero in the scaling, and a device without a
    // resolution cannot take the dpi correction, so nothing is drawn.
    if (page.area.isEmpty() || !device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0)
        return;
    painter.save();
    // Read from the bottom up: the dpi correction comes first, then the recorded area's corner
    // moves to the origin, then it is scaled to the target area's size and moved to the target
    // corner. The same area at the same dpi leaves every point where it was.
    painter.translate(area.topLeft());
    painter.scale(double(area.width()) / page.area.width(), double(area.height()) / page.area.height());
    painter.translate(-page.area.topLeft());
    painter.scale(double(page.picture.logicalDpiX()) / device->logicalDpiX(),
                  double(page.picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, page.picture);
    painter.restore();
}

}  // namespace

RecordedText recordText(const PrintContent &content, int dpi)
{
    // Without a text printer nothing is recorded: text stays empty and pages stays 1.
    if (!content.text)
        return {};
    auto pages = std::make_shared<std::vector<RecordedPage>>();
    // The same pages as composePages asks for: one report, or a document
    // until the text printer does not move on.
    int first = 0;
    // Example for a document whose pages give 120, 250 and then 0: pages are recorded from 0, 120
    // and 250. The loop stops when 0 is not past 250, the same test that ends composePages.
    do {
        pages->push_back(recordPage(content.text, dpi, content.document, first));
        first = pages->back().next;
    } while (content.document && first > pages->back().first);
    RecordedText recorded;
    recorded.pages = content.document ? int(pages->size()) : 1;
    // Held through a shared pointer to const, so copies of the returned printer share one set of
    // recordings on any thread.
    recorded.text = [pages = std::shared_ptr<const std::vector<RecordedPage>>(std::move(pages))](
                        QPainter &painter, const QRect &area, int first) {
        // A linear search by starting character. A `first` that was never recorded draws nothing
        // and returns 0, which ends a document's loop.
        const auto page = std::find_if(pages->begin(), pages->end(),
                                       [first](const RecordedPage &p) { return p.first == first; });
        if (page == pages->end())
            return 0;
        playPage(painter, *page, area);
        return page->next;
    };
    return recorded;
}

QRect PageUnits::rect(double left, double top, double right, double bottom) const
{
    const auto at = [](double v, double unit) { return int(std::lround(v * unit)); };
    // Right and bottom are exclusive: each edge is rounded on its own and 1 is taken off, so
    // adjoining rectangles share no pixel. At 600 dpi, rect(1, 1.5, 19, 2.7) covers x 236..4487
    // and y 354..637.
    return QRect(QPoint(at(left, x), at(top, y)), QPoint(at(right, x) - 1, at(bottom, y) - 1));
}

PageUnits pageUnits(const QPagedPaintDevice &device)
{
    // At 600 dpi both units are 600 / 2.54 ≈ 236.22 pixels per centimetre.
    return {device.logicalDpiX() / 2.54, device.logicalDpiY() / 2.54};
}

QRect picturePlace(QSize picture, const QRect &area, bool trueSize, QSizeF screenDpi, QSizeF deviceDpi)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // Fitted, screenRect's result is moved to the area's corner.
    if (!trueSize)
        return screenRect(picture, area.size(), false).translated(area.topLeft());
    if (screenDpi.width() <= 0 || screenDpi.height() <= 0)
        return {};
    // True size: 1920 pixels at 96 dpi printed at 600 dpi give lround(1920 × 600 / 96) = 12000
    // pixels. The centring offset then goes negative when the picture is wider than the area.
    const QSize size(int(std::lround(picture.width() * deviceDpi.width() / screenDpi.width())),
                     int(std::lround(picture.height() * deviceDpi.height() / screenDpi.height())));
    return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

bool composePages(QPainter &painter, QPagedPaintDevice &device, const PrintContent &content,
                  const std::function<bool()> &goOn)
{
    const PageUnits cm = pageUnits(device);
    // The first page's header is drawn before the branch. A single item is one page, never asks
    // goOn and always reports success.
    drawHeader(painter, cm, content.header);
    if (!content.document) {
        if (content.picture)
            drawPicture(painter, device, cm, *content.picture);
        const QRect report = reportArea(cm);
        // The caption's top sits 0.8 cm above the report area, in the gap below the picture frame.
        drawTextAt(painter, {report.left(), report.top() - int(kCaptionRise * cm.y)}, titleFont(), content.caption);
        if (content.text)
            content.text(painter, report, 0);
        drawFooter(painter, cm, content.footer);
        return true;
    }
    // A document: a page at a time, each new page with its header box. A
    // text printer that does not move on ends the job instead of looping.
    const QRect pageArea = documentArea(cm);
    int first = 0;
    while (content.text) {
        // goOn is asked only when the text printer moved on, before newPage, so a stop never
        // leaves a blank page behind. A newPage that fails also fails the job.
        const int next = content.text(painter, pageArea, first);
        if (next <= first)
            break;
        if (goOn && !goOn())
            return false;
        if (!device.newPage())
            return false;
        drawHeader(painter, cm, content.header);
        first = next;
    }
    // Only the last page gets the footer, drawn whether the loop ended by the text printer or by
    // there being none.
    drawFooter(painter, cm, content.footer);
    return true;
}

}  // namespace imagora
