#include "window/presenters/picture_presenter.h"

#include "picture/decode.h"
#include "picture/view.h"
#include "window/measure_source.h"

#include <QApplication>
#include <QFileInfo>

namespace imagora {

PicturePresenter::PicturePresenter(PictureArea area, PresenterVoice voice) : area_(area), voice_(std::move(voice)) {}

PicturePresenter::~PicturePresenter() = default;

QString PicturePresenter::show(Item &item, const QString &path)
{
    area_.showView();
    PictureView *view = area_.view;
    background_.reset();
    // The last picture lets go of its memory first, for the next decode to
    // reuse (nothing is painted in between).
    view->setPicture({}, nullptr, nullptr);
    // A large JPEG is painted from a coarse copy at once; the full picture
    // and the item's marks follow when its decode on a worker is done.
    QSize size;
    background_ = openJpegInBackground(
        path, [view](QSize full) { return view->shownSize(full); },
        [view, &item](const QImage &copy) {
            view->setPicture(copy, nullptr, nullptr, {}, item.view);
            view->repaint();
        },
        &size, [this, &item](QImage picture) { complete(item, std::move(picture)); });
    if (background_) {
        view->setPlaceholder(item.name);
        return dimensionsText(size);
    }
    QImage shown;
    QString missingPackage;
    QImage picture = decodePicture(path, {.shownSize = [view](QSize size) { return view->shownSize(size); },
                                          .shown = &shown,
                                          .log = voice_.log,
                                          .missingPackage = &missingPackage});
    if (picture.isNull())
        failed(item);
    const QString dimensions = picture.isNull() ? QString() : dimensionsText(picture.size());
    // A format whose reader is not installed says which package brings it.
    const QString missing = missingPackage.isEmpty()
                                ? QString()
                                : voice_.tx(637, "This picture cannot be shown: the package %1 is not installed.")
                                      .arg(missingPackage);
    if (!missing.isEmpty())
        voice_.log(item.name + ": " + missing);
    view->setPlaceholder(missing.isEmpty() ? item.name : item.name + "\n" + missing);
    view->setPicture(std::move(picture), &item.marks, &item.curves, std::move(shown), item.view);
    return dimensions;
}

void PicturePresenter::stop()
{
    background_.reset();
}

void PicturePresenter::settle()
{
    if (background_)
        background_->finish();
}

// The full picture of a JPEG decoded in the background, in place of its
// coarse copy; an inversion, zoom and scroll made meanwhile stay. The
// finished job is let go with the next item, not here inside its own
// delivery.
void PicturePresenter::complete(Item &item, QImage picture)
{
    PictureView *view = area_.view;
    const bool decoded = !picture.isNull();
    if (!decoded)
        failed(item);
    view->setFullPicture(std::move(picture), &item.marks, &item.curves, item.view);
    // The measurements come with the marks, their values from the full picture.
    if (decoded)
        view->setMeasurements(&item.measures, measureSource(item, *view, nullptr));
}

void PicturePresenter::failed(const Item &item)
{
    voice_.log("cannot decode " + item.name);
    // Only a JPEG that cannot be decoded is told by sound; other kinds
    // just leave the area blank.
    const QString suffix = QFileInfo(item.name).suffix().toUpper();
    if (suffix == "JPG" || suffix == "JPEG")
        QApplication::beep();
}

}  // namespace imagora
