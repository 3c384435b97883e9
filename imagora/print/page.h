// The printed page of an item, drawn onto the painter of a paged device
// (a printer at its job resolution).
//
// Page units: one centimetre is the device's horizontal (x) or vertical (y)
// dots per inch divided by 2.54, counted from the top left of the printable
// area. The page holds
//  - the header box (x 1..19 cm, y 1.5..2.7 cm): name and birth number with
//    their labels (a label is left out when its value is empty), the
//    examination, the record time, the logo and the version label;
//  - the picture area (x 1..19 cm, y 3.6..17.1 cm): the picture fitted or at
//    its true screen size (cut evenly around its centre to the area),
//    inverted and with the foil blended over on request, the marks clipped
//    to the area and mapped like the picture;
//  - the caption and one page of the report below the picture area
//    (from 2 cm below it to 26.5 cm);
//  - the footer box (y 26.8..27.5 cm) with its text centred below it.
// A document prints page by page into x 1..19 cm, y 3.6..26.5 cm, every page
// with its own header box; the composer starts the pages itself (the text
// printer never does), so no page is left blank.
#pragma once

#include "picture/foil.h"
#include "picture/marks.h"
#include "picture/measure_marks.h"
#include "picture/overlay.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPagedPaintDevice;

namespace imagora {

struct PrintHeader {
    QString nameLabel, name;           // texts 14 and 15 with their values
    QString birthLabel, birthNumber;
    QString examination;
    QDateTime recordTime;
    QImage logo;                       // drawn at the right above the version label
    QString version;
};

// One text of the header box: the text (shortened with "…" where it had to
// be), its font and the rectangle it is drawn in, top left aligned.
struct HeaderText {
    QString text;
    QFont font;
    QRect place;
};

// The header box's texts and logo as they are printed in `box`, measured on
// `device` in the font family `family` (the page asks for Arial, which the
// system may give as another font with other widths): the labels and values
// at the left, the logo with the version label under it at the right, the
// examination at the top and the record time at the bottom centred between
// them. A centred text that would meet the left or right column moves
// aside and is shortened, never drawn over them; so are values that would
// reach the version label.
struct HeaderLayout {
    std::vector<HeaderText> texts;
    QRect logo;
};
HeaderLayout headerLayout(const PrintHeader &header, const QRect &box, double unitX, double unitY,
                          const QPaintDevice *device, const QString &family);

// The marks of the item, copied: a job on a thread of its own must not
// depend on the item list staying as it is.
struct PrintMarks {
    MarkTable table{};
    CurveBlock curves = emptyCurves();
    int curveWidth = 1;
};

struct PrintPicture {
    QImage picture;                    // full size, as decoded (not inverted)
    bool trueSize = false;
    QSizeF screenDpi{96, 96};          // the screen the true size refers to
    bool invert = false;
    std::optional<Foil> foil;          // blended over with its opacity
    std::optional<PrintMarks> marks;   // printed when present
    QString patientBand;               // over the printed picture's top (picture/patient_band.h)
    Overlay overlay;                   // over the printed picture, below the band
    std::vector<ShownMeasure> measures;  // printed with the marks
};

// Prints one page of an editor's text into `area` (device pixels) from
// character `first`; the first character of the next page, 0 when done.
using TextPrinter = std::function<int(QPainter &painter, const QRect &area, int first)>;

struct PrintContent {
    PrintHeader header;
    std::optional<PrintPicture> picture;  // picture and video items
    TextPrinter text;                     // the report, or the whole document
    bool document = false;
    QString caption;                      // above the report
    QString footer;                       // below the footer box
    int pages = 1;                        // the pages a job prints (recordText counts a document's)
};

// Centimetres in device pixels of a paged device.
struct PageUnits {
    double x = 0, y = 0;
    QRect rect(double left, double top, double right, double bottom) const;
};
PageUnits pageUnits(const QPagedPaintDevice &device);

// Where the whole picture lies on the page: fitted into `area` keeping its
// proportions, or at its true size (picture pixels / screen dpi * device
// dpi); centred in the area either way. At true size it may be larger than
// the area; what is printed is its part inside the area.
QRect picturePlace(QSize picture, const QRect &area, bool trueSize, QSizeF screenDpi, QSizeF deviceDpi);

// The text of `content` printed ahead, page by page, as a job at `dpi`
// prints it, into recordings that any thread may play: an editor's text
// printer works only on the thread of its window, a job may run on a thread
// of its own. The recorded printer draws the page that began at `first`,
// scaled from the area it was recorded in to the area it is given, and
// gives what the text printer gave; for an unknown `first` it draws nothing
// and gives 0. Empty without a text printer.
struct RecordedText {
    TextPrinter text;
    int pages = 1;  // the document's pages; 1 for a report
};
RecordedText recordText(const PrintContent &content, int dpi);

// Draws the pages of `content` onto `painter`, active on `device`. Between
// two pages `goOn` is asked; false stops the job.
// Whether every page was drawn.
bool composePages(QPainter &painter, QPagedPaintDevice &device, const PrintContent &content,
                  const std::function<bool()> &goOn);

}  // namespace imagora
