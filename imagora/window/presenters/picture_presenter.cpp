#include "window/presenters/picture_presenter.h"

#include "picture/decode.h"
#include "picture/view.h"

#include <QApplication>
#include <QFileInfo>

namespace imagora {

PicturePresenter::PicturePresenter(PictureArea area, PresenterVoice voice) : area_(area), voice_(std::move(voice)) {}

QString PicturePresenter::show(Item &item, const QString &path)
{
    area_.showView();
    PictureView *view = area_.view;
    QImage shown;
    QString missingPackage;
    QImage picture = decodePicture(path, {.shownSize = [view](QSize size) { return view->shownSize(size); },
                                          .shown = &shown,
                                          .log = voice_.log,
                                          // A large JPEG is painted from its reduced copy
                                          // first; its marks come with the full picture.
                                          .preview =
                                              [view, &item](const QImage &copy) {
                                                  view->setPicture(copy, nullptr, nullptr, {}, item.view);
                                                  view->repaint();
                                              },
                                          .missingPackage = &missingPackage});
    if (picture.isNull()) {
        voice_.log("cannot decode " + item.name);
        // Only a JPEG that cannot be decoded is told by sound; other kinds
        // just leave the area blank.
        const QString suffix = QFileInfo(item.name).suffix().toUpper();
        if (suffix == "JPG" || suffix == "JPEG")
            QApplication::beep();
    }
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

}  // namespace imagora
