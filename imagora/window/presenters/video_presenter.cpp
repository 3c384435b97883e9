/*
 * Opens a video item in the player with its marks and curves and maps the player's outcome.
 * Playing returns the player's size as dimensions. Every other outcome is told and logged, after
 * which the view's picture is emptied and nothing is returned.
 */
#include "window/presenters/video_presenter.h"

#include "picture/view.h"
#include "video/decoder.h"
#include "video/player.h"

namespace imagora {

VideoPresenter::VideoPresenter(PictureArea area, VideoPlayer *player, PresenterVoice voice)
    : area_(area), player_(player), voice_(std::move(voice))
{
}

QString VideoPresenter::show(Item &item, const QString &path)
{
    area_.showView();
    area_.view->setPlaceholder(item.name);
    VideoError error = VideoError::None;
    // `error` is read only for `OpenFailed`.
    switch (player_->open(path, &item.marks, &item.curves, error)) {
    case VideoPlayer::Shown::Playing:
        return dimensionsText(player_->size());
    case VideoPlayer::Shown::OpenFailed:
        tell(videoErrorText(error), videoErrorFallback(error));
        break;
    case VideoPlayer::Shown::NoFrames:
        // A video without frames is reported as a bad format.
        tell(videoErrorText(VideoError::BadFormat), videoErrorFallback(VideoError::BadFormat));
        break;
    case VideoPlayer::Shown::NotPlayable:
        // Only this case adds the item's name as detail and a caption.
        tell(54, "The video cannot be played:", item.name, 55);
        break;
    }
    area_.view->setPicture({}, nullptr, nullptr);
    return {};
}

void VideoPresenter::stop()
{
    player_->close();
}

void VideoPresenter::tell(int number, const char *fallback, const QString &detail, int caption) const
{
    QString text = voice_.tx(number, fallback);
    if (!detail.isEmpty())
        text += "\n" + detail;
    voice_.log(text);
    // A caption of 0 passes an empty title.
    voice_.tell(text, caption ? voice_.tx(caption, "Warning") : QString());
}

}  // namespace imagora
