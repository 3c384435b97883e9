// A video item through the video player: its first frame with the item's
// marks, playing or frame by frame. A file that cannot be shown says why and
// stays in the record.
#pragma once

#include "window/presenters/item_presenter.h"

namespace imagora {

class VideoPlayer;

class VideoPresenter final : public ItemPresenter {
public:
    VideoPresenter(PictureArea area, VideoPlayer *player, PresenterVoice voice);
    QString show(Item &item, const QString &path) override;
    // Closes the player.
    void stop() override;

private:
    // Tells the text `number` (and `detail` on a line of its own), captioned
    // with the text `caption` or the window's title, and logs it.
    void tell(int number, const char *fallback, const QString &detail = {}, int caption = 0) const;

    PictureArea area_;
    VideoPlayer *player_;
    PresenterVoice voice_;
};

}  // namespace imagora
