/*
 * Decodes a metafile with the shared picture decoder, which is handed the presenter's log. The
 * result goes to the view with the item's marks, curves and view.
 */
#include "window/presenters/metafile_presenter.h"

#include "picture/decode.h"
#include "picture/view.h"

namespace imagora {

MetafilePresenter::MetafilePresenter(PictureArea area, PresenterVoice voice) : area_(area), voice_(std::move(voice))
{
}

QString MetafilePresenter::show(Item &item, const QString &path)
{
    area_.showView();
    DecodeExtras extras;
    extras.log = voice_.log;
    QImage picture = decodePicture(path, extras);
    if (picture.isNull())
        voice_.log("cannot decode " + item.name);
    // A null picture gives empty dimensions but still reaches the view, so the item's name stays
    // as the placeholder.
    const QString dimensions = picture.isNull() ? QString() : dimensionsText(picture.size());
    area_.view->setPlaceholder(item.name);
    area_.view->setPicture(std::move(picture), &item.marks, &item.curves, {}, item.view);
    return dimensions;
}

}  // namespace imagora
