// The player of video items in the picture area. Its two states are those
// of the loop button: looping plays the frames at the stream's rate and
// starts again at the first frame, with invert and copy disabled; frame by
// frame shows the scroll bar (0 .. length - 1) and the frame it points at.
// Every frame shown is the picture of the view, so invert, copy, marks (in
// the video's dimensions) and printing act on the frame on screen.
#pragma once

#include "picture/marks.h"
#include "video/decoder.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QScrollBar;
class QToolButton;

namespace imagora {

class PictureView;

// The frames a player shows: a video file's, or those of another clip (a
// DICOM item with several frames).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual QSize size() const = 0;
    virtual int length() const = 0;
    virtual double frameRate() const = 0;
    // Frame n as a 24-bit picture; null when it cannot be made.
    virtual QImage frame(int n) = 0;
};

struct PlayerControls {
    QToolButton *repeat;   // the loop button, checkable
    QScrollBar *bar;
    QLabel *counter;
    QToolButton *invert;
    QAction *copy;
};

class VideoPlayer : public QObject {
    Q_OBJECT
public:
    // `loop` is the loop button's start state.
    VideoPlayer(PictureView *view, const PlayerControls &controls, bool loop, QObject *parent);

    enum class Shown { Playing, OpenFailed, NoFrames, NotPlayable };
    // Opens the video at `path` and shows its first frame with the item's
    // marks. Anything but `Playing` leaves the player closed; `error` says
    // why an open failed.
    Shown open(const QString &path, MarkTable *marks, CurveBlock *curves, VideoError &error);
    // The same for frames of another source.
    Shown open(std::unique_ptr<FrameSource> source, MarkTable *marks, CurveBlock *curves);
    // Shows the frame on screen again (its source draws it differently now).
    void refresh();
    // Stops and releases the video; the scroll bar goes and invert and copy
    // are enabled again.
    void close();

    bool isOpen() const { return video_ != nullptr; }
    bool looping() const;
    int position() const { return position_; }
    int length() const { return video_ ? video_->length() : 0; }
    QSize size() const { return video_ ? video_->size() : QSize(); }
    int interval() const { return timer_.interval(); }

    // Shows the item counter again: when looping starts and, with the
    // frame counter beside it, on every step frame by frame.
    std::function<void()> showItemCounter;

private:
    void setLooping(bool on);
    void tick();
    void scrolled(int frame);
    bool show(int frame);

    PictureView *view_;
    PlayerControls controls_;
    std::unique_ptr<FrameSource> video_;
    QTimer timer_;
    int position_ = 0;
};

}  // namespace imagora
