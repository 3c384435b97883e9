// A picture item (JPEG, BMP, PPM, PNG, TIFF) decoded into the picture view
// with its marks, turned and mirrored as the item's view says. A large
// JPEG is painted from a reduced copy first, while its full picture
// decodes on a worker; the next item drops that decode. A
// picture that cannot be decoded leaves the area blank with the item's
// name, and is logged; a JPEG is told by a beep too.
#pragma once

#include "window/presenters/item_presenter.h"

#include <memory>

namespace imagora {

class JpegInBackground;

class PicturePresenter final : public ItemPresenter {
public:
    PicturePresenter(PictureArea area, PresenterVoice voice);
    ~PicturePresenter() override;
    PicturePresenter(PicturePresenter &&) = delete;
    QString show(Item &item, const QString &path) override;
    // Drops a full decode still under way: its picture never reaches the
    // view.
    void stop() override;
    void settle() override;

private:
    void complete(Item &item, QImage picture);
    void failed(const Item &item);

    PictureArea area_;
    PresenterVoice voice_;
    std::unique_ptr<JpegInBackground> background_;
};

}  // namespace imagora
