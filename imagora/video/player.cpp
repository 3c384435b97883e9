/*
 * Shows a video or another frame source in the picture view and keeps the loop button, scroll bar,
 * frame counter, invert and copy controls in step with it. open decodes frame 0 before showing
 * anything, sets the timer from the frame rate and hands the loop button's state to setLooping.
 * That state either runs the timer through tick or shows the scroll bar, whose moves reach
 * scrolled. Every displayed frame goes through show, which alone moves position_. close returns
 * the controls to their idle state, and each open runs it first, so a failed open leaves nothing
 * playing.
 */
#include "video/player.h"

#include "picture/view.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

namespace imagora {

VideoPlayer::VideoPlayer(PictureView *view, const PlayerControls &controls, bool loop, QObject *parent)
    : QObject(parent), view_(view), controls_(controls)
{
    controls_.repeat->setCheckable(true);
    // The toggled connection is made only afterwards, so the start state runs no setLooping, and
    // the button stays disabled until a video opens.
    controls_.repeat->setChecked(loop);
    controls_.repeat->setEnabled(false);
    controls_.bar->setOrientation(Qt::Horizontal);
    controls_.bar->hide();
    connect(controls_.repeat, &QToolButton::toggled, this, &VideoPlayer::setLooping);
    connect(controls_.bar, &QScrollBar::valueChanged, this, &VideoPlayer::scrolled);
    connect(&timer_, &QTimer::timeout, this, &VideoPlayer::tick);
}

bool VideoPlayer::looping() const
{
    return controls_.repeat->isChecked();
}

namespace {

// Adapts a decoded Video to FrameSource and owns it, so both open paths end in the source-based
// open.
class VideoFrames : public FrameSource {
public:
    explicit VideoFrames(std::unique_ptr<Video> video) : video_(std::move(video)) {}
    QSize size() const override { return video_->size(); }
    int length() const override { return video_->length(); }
    double frameRate() const override { return video_->frameRate(); }
    QImage frame(int n) override { return video_->frame(n); }

private:
    std::unique_ptr<Video> video_;
};

}  // namespace

VideoPlayer::Shown VideoPlayer::open(const QString &path, MarkTable *marks, CurveBlock *curves, VideoError &error)
{
    close();
    std::unique_ptr<Video> video = Video::open(path, error);
    if (!video)
        return Shown::OpenFailed;
    return open(std::make_unique<VideoFrames>(std::move(video)), marks, curves);
}

VideoPlayer::Shown VideoPlayer::open(std::unique_ptr<FrameSource> video, MarkTable *marks, CurveBlock *curves)
{
    close();
    // A source without frames, or whose first frame fails, is dropped on return after close, so
    // the player stays closed and the result says which case it was.
    if (video->length() == 0)
        return Shown::NoFrames;
    QImage first = video->frame(0);
    if (first.isNull())
        return Shown::NotPlayable;
    video_ = std::move(video);
    position_ = 0;
    view_->setPicture(std::move(first), marks, curves);
    // The interval is 1000 ms over the rate clamped to 1..1000 fps, rounded: 25 fps gives 40 ms,
    // and 29.97 fps gives 33 ms.
    timer_.setInterval(int(std::lround(1000 / std::clamp(video_->frameRate(), 1.0, 1000.0))));
    controls_.repeat->setEnabled(true);
    {
        // Blocking valueChanged keeps range and value changes from running scrolled, which would
        // decode frame 0 again and mark the counter.
        const QSignalBlocker quiet(controls_.bar);
        controls_.bar->setRange(0, video_->length() - 1);
        controls_.bar->setPageStep(1);
        controls_.bar->setValue(0);
    }
    // Applies the button's current state to the new video, either starting the timer or showing
    // the bar.
    setLooping(looping());
    return Shown::Playing;
}

void VideoPlayer::close()
{
    timer_.stop();
    video_.reset();
    controls_.repeat->setEnabled(false);
    controls_.bar->hide();
    controls_.invert->setEnabled(true);
    controls_.copy->setEnabled(true);
    controls_.counter->setStyleSheet({});
    if (showItemCounter)
        showItemCounter();
}

void VideoPlayer::setLooping(bool on)
{
    if (!video_)
        return;
    controls_.invert->setEnabled(!on);
    controls_.copy->setEnabled(!on);
    controls_.bar->setVisible(!on);
    if (on) {
        controls_.counter->setStyleSheet({});
        timer_.start();
    } else {
        timer_.stop();
        // The frame on screen stays as the still; the scroll bar points at it.
        const QSignalBlocker quiet(controls_.bar);
        controls_.bar->setValue(position_);
    }
    if (showItemCounter)
        showItemCounter();
}

void VideoPlayer::tick()
{
    // The timer runs only while a video is open, because close stops it before releasing the
    // source. With length 3 and position 2 the next frame is 0; if the next frame fails, frame 0
    // is tried unless it was already frame 0.
    const int next = position_ + 1 < video_->length() ? position_ + 1 : 0;
    if (show(next) || (next != 0 && show(0)))
        return;
    timer_.stop();  // not even the first frame decodes any more
}

void VideoPlayer::scrolled(int frame)
{
    if (!video_ || looping())
        return;
    show(frame);
    // The dotted border marks frame-by-frame stepping; setLooping(true) and close clear it.
    controls_.counter->setStyleSheet("border: 1px dotted gray;");
    if (showItemCounter)
        showItemCounter();
}

void VideoPlayer::refresh()
{
    if (video_)
        show(position_);
}

bool VideoPlayer::show(int frame)
{
    // On failure, position_ and the picture on screen stay at the last frame that decoded.
    QImage picture = video_->frame(frame);
    if (picture.isNull())
        return false;
    position_ = frame;
    view_->showFrame(std::move(picture));
    return true;
}

}  // namespace imagora
