// Steps the stack of frames of the DICOM item on screen (dicom/dicom_series.h):
// the frames of a multi-frame file and the items of its series, with the
// wheel, PageUp/PageDown, the frame slider under the picture ("n/N") and
// cine, which plays the stack at the file's rate.
//
// The loop button acts as it does on a video: pressed down, cine plays and
// starts again at the first frame after the last; released, the stack is
// stepped by hand. F5 starts and stops cine; with the loop button up it
// stops at the last frame. A clip alone (one file of several frames) plays
// by itself when shown with the loop button down, as a video does; a series
// of items waits for F5 or the loop button.
//
// The stepper reaches the window only through `StepperHost`: a frame of
// another item of the stack is shown by selecting that item, then its frame.
// Such a step is no selection of the user's: the window shows the item
// without its log line of a selection, and the stepper tells it where the
// stepping rests instead: the item on screen once `kRestInterval` passed
// without a step since the last step or since cine stopped, or before
// another item is selected the usual way. Cine over a long series thus
// writes one line, not one per picture.
#pragma once

#include "dicom/dicom_series.h"
#include "dicom/header_cache.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QLabel;
class QSlider;
class QToolButton;
class QWidget;

namespace imagora {

struct StepperHost {
    // The file of each item of the record, in its order; empty for an item
    // that is no DICOM file.
    std::function<QStringList()> dicomFiles;
    // Selects and shows item `item` (its first frame) as a step within the
    // stack: without the log line of a user's selection.
    std::function<void(int item)> selectItem;
    // The stepping rests on item `item`: the log line of its selection.
    std::function<void(int item)> rested;
    // The files of the items of the stack now shown; none after an item
    // without a stack and when the record's items change.
    std::function<void(const QStringList &files)> stackFiles;
    // Shows frame `frame` of the item on screen.
    std::function<void(int frame)> showFrame;
    // Called after the place in the stack or the play state changed.
    std::function<void()> changed;
};

class FrameStepper : public QObject {
    Q_OBJECT
public:
    using Text = std::function<QString(int, const char *)>;
    // `repeat` is the loop button, shared with the video player; the places
    // of the items in their series come from `headers`.
    FrameStepper(QToolButton *repeat, StepperHost host, DicomHeaderCache &headers, Text tx, QWidget *parent);

    // The row under the picture: the play button, the slider and "n/N".
    QWidget *bar() const { return bar_; }

    // Before another item is shown: the loop button rests unless the next
    // item takes it (a video, or a stack again). Before an item the user
    // selected, the item the stepping rested on is told first.
    void itemGoing();
    // After item `item` was shown: a DICOM item with `frames` frames and
    // the file's time between frames (0: not given) takes its stack; any
    // other item (`dicom` false) leaves the stack empty.
    void itemShown(int item, bool dicom, int frames, double frameTime);
    // The record's items change: stops, tells where the stepping rested and
    // forgets the stack.
    void forget();

    // Whether a stack of more than one frame is shown.
    bool active() const { return stack_.length() > 1; }
    int place() const { return place_; }
    int length() const { return stack_.length(); }
    const FrameStack &stack() const { return stack_; }

    // One step each way (-1 back, +1 on), stopping cine; at the stack's end
    // the place stays. False when no stack is shown.
    bool step(int by);
    // The same, but false at the stack's end in that direction, when the
    // caller goes on to the neighbouring item (PageUp/PageDown).
    bool stepWithin(int by);
    // Goes to `place`, clamped into the stack.
    void go(int place);

    // F5: starts cine, or stops it.
    void togglePlay();
    void stop();
    bool playing() const { return timer_.isActive(); }
    // Milliseconds between frames in cine.
    int interval() const { return timer_.interval(); }

    // Without a rate in the file: 10 frames a second.
    static constexpr int kDefaultInterval = 100;
    // How long the stack stays on one item before that item counts as the
    // user's selection.
    static constexpr int kRestInterval = 500;
    // Whether the item on screen is yet to be told as where the stepping
    // rests.
    bool restPending() const { return rest_.isActive(); }

private:
    void play();
    void tick();
    void showPlace();
    QString placeText() const;
    // The stepping rests: the item on screen is told unless it was already.
    void rest();

    QToolButton *repeat_;
    StepperHost host_;
    Text tx_;
    QWidget *bar_ = nullptr;
    QToolButton *play_ = nullptr;
    QSlider *slider_ = nullptr;
    QLabel *number_ = nullptr;
    DicomHeaderCache &headers_;
    QTimer timer_;
    QTimer rest_;                   // runs from the last step until the stepping counts as resting
    FrameStack stack_;
    int place_ = 0;
    bool going_ = false;            // an item of the stack is being shown by go()
    int told_ = -1;                 // the item last told as selected (by the window or by rest())
};

}  // namespace imagora
