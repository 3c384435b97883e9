// The printed page of the main window's current item: the header from the
// patient, the examination and the record time; a picture decoded again
// from its file, or the still a video shows; the report, or the document
// as a whole, its pages recorded here. The print options come from the
// settings.
#include "window/viewer_window.h"

#include "dicom/dicom_view.h"
#include "picture/decode.h"
#include "picture/orientation.h"
#include "picture/view.h"
#include "print/dialog.h"
#include "window/presenters/item_presenter.h"

#include <QPainter>
#include <QScreen>

namespace imagora {

namespace {

// The logo at the right of the header box: the suite's name on a teal
// banner, 0.22 times as high as wide like its place on the page.
QImage printLogo()
{
    QImage logo(400, 88, QImage::Format_RGB32);
    logo.fill(QColor(0, 128, 128));
    QPainter p(&logo);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(60);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("TAVRO"));
    return logo;
}

}  // namespace

std::optional<PrintContent> ViewerWindow::printContent() const
{
    const Item *shown = record_.currentItem();
    if (!shown)
        return std::nullopt;
    const Item &item = *shown;
    const Settings &settings = startup_.settings;
    PrintContent page;
    page.header = {tx(14, "Name:"), patientText(), tx(15, "Birth number:"), record_.birthNumber(), examination(),
                   record_.recordTime(), printLogo(), versionText()};
    page.caption = tx(6, "Report");
    page.footer = tx(87, "Printed by TAVRO Imagora");
    page.document = item.kind == ItemKind::Document;
    const EditorHandle editor = page.document ? editors_.document() : editors_.report();
    page.text = [this, editor](QPainter &painter, const QRect &area, int first) {
        return int(api_.PrintEditor(editor, &painter, area.left(), area.top(), area.left() + area.width(),
                                    area.top() + area.height(), 1, first));
    };
    // The editors answer on this thread only; the job, on its own thread,
    // gets their pages recorded.
    const RecordedText recorded = recordText(page, kPrintResolution);
    page.text = recorded.text;
    page.pages = recorded.pages;
    if (page.document)
        return page;

    PrintPicture picture;
    // A picture is decoded again from its file; a video's still or a DICOM
    // item's current window is taken as the view holds it, without the
    // view's inversion.
    const auto shownPicture = [this] {
        QImage shown = still_->picture();
        if (still_->inverted())
            shown.invertPixels();
        return shown;
    };
    switch (item.kind) {
    case ItemKind::Picture:
    case ItemKind::Metafile:
        picture.picture = viewed(decodePicture(startup_.workFolder + "/" + item.name), item.view);
        break;
    case ItemKind::Dicom:
        picture.picture = dicom_->isOpen() ? shownPicture() : decodePicture(startup_.workFolder + "/" + item.name);
        break;
    case ItemKind::Video:
        picture.picture = shownPicture();
        break;
    case ItemKind::Document:  // printed as text above
        break;
    }
    picture.trueSize = still_->trueSize();
    if (const QScreen *shown = screen())
        picture.screenDpi = {shown->logicalDotsPerInchX(), shown->logicalDotsPerInchY()};
    picture.invert = settings.invertPrint;
    if (settings.brightPrint && !still_->keepsGrey())
        picture.foil = still_->foil();
    if (settings.maskPrint && still_->marksOn()) {
        picture.marks = PrintMarks{item.marks, item.curves, still_->penWidth()};
        // A turned picture prints turned, its marks with it.
        viewMarks(picture.marks->table, picture.marks->curves, viewedSize(picture.picture.size(), item.view),
                  item.view);
        picture.measures = viewedMeasures(still_->shownMeasures(), viewedSize(picture.picture.size(), item.view),
                                          item.view);
    }
    picture.patientBand = still_->patientBand();
    picture.overlay = still_->overlay();
    page.picture = std::move(picture);
    return page;
}

void ViewerWindow::togglePrint()
{
    if (print_->isVisible()) {
        print_->reject();
        return;
    }
    if (record_.items().empty())
        return;
    if (shownPresenter_)
        shownPresenter_->settle();
    print_->openWindow();
}

}  // namespace imagora
