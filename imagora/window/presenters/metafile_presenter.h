// A metafile item (WMF, EMF) played by our metafile player into the picture
// view with its marks; the log learns how many records were skipped. A
// metafile that cannot be played leaves the area blank with the item's
// name, and is logged.
#pragma once

#include "window/presenters/item_presenter.h"

namespace imagora {

class MetafilePresenter final : public ItemPresenter {
public:
    MetafilePresenter(PictureArea area, PresenterVoice voice);
    QString show(Item &item, const QString &path) override;
    // The next item replaces the picture; nothing is held.
    void stop() override {}

private:
    PictureArea area_;
    PresenterVoice voice_;
};

}  // namespace imagora
