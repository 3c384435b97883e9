// A picture item (JPEG, BMP, PPM, PNG, TIFF) decoded into the picture view
// with its marks, turned and mirrored as the item's view says. A large JPEG is painted from a reduced copy first. A
// picture that cannot be decoded leaves the area blank with the item's
// name, and is logged; a JPEG is told by a beep too.
#pragma once

#include "window/presenters/item_presenter.h"

namespace imagora {

class PicturePresenter final : public ItemPresenter {
public:
    PicturePresenter(PictureArea area, PresenterVoice voice);
    QString show(Item &item, const QString &path) override;
    // The next item replaces the picture; nothing is held.
    void stop() override {}

private:
    PictureArea area_;
    PresenterVoice voice_;
};

}  // namespace imagora
