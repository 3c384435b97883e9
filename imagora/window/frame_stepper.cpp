/*
 * Drives the frame bar under the picture: a slider over one stack of (item, frame) places built by
 * FrameStack from the DICOM items' headers, a play button and a place counter. Moving through the
 * stack asks the host to select another item and show a frame. going_ marks the selections the
 * stepper causes itself, so itemShown does not rebuild the stack for them. The cine timer advances
 * one place per frame time. The single-shot rest timer tells the host, through rested, the item
 * where stepping stopped, and told_ keeps it from telling the same item twice.
 */
#include "window/frame_stepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace imagora {

FrameStepper::FrameStepper(QToolButton *repeat, StepperHost host, DicomHeaderCache &headers, Text tx,
                           QWidget *parent)
    : QObject(parent), repeat_(repeat), host_(std::move(host)), tx_(std::move(tx)), headers_(headers)
{
    bar_ = new QWidget(parent);
    bar_->setObjectName("PanelFrames");
    auto *row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 0, 4, 0);
    play_ = new QToolButton(bar_);
    play_->setObjectName("SpeedButtonCine");
    play_->setFocusPolicy(Qt::NoFocus);
    slider_ = new QSlider(Qt::Horizontal, bar_);
    slider_->setObjectName("FrameSlider");
    // The keys stay with the picture: PageUp/PageDown step the stack there.
    slider_->setFocusPolicy(Qt::NoFocus);
    // A page step of 1 makes a click in the groove move by one frame.
    slider_->setPageStep(1);
    slider_->setToolTip(tx_(752, "The frames of the picture and of its series"));
    number_ = new QLabel(bar_);
    number_->setObjectName("LabelFrame");
    // Room for the widest counter text expected, "0000/0000", plus a margin.
    number_->setMinimumWidth(number_->fontMetrics().horizontalAdvance("0000/0000") + 8);
    number_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(play_);
    row->addWidget(slider_, 1);
    row->addWidget(number_);
    bar_->hide();
    timer_.setInterval(kDefaultInterval);
    connect(&timer_, &QTimer::timeout, this, &FrameStepper::tick);
    rest_.setSingleShot(true);
    rest_.setInterval(kRestInterval);
    connect(&rest_, &QTimer::timeout, this, &FrameStepper::rest);
    connect(play_, &QToolButton::clicked, this, &FrameStepper::togglePlay);
    // showPlace sets the slider with its signals blocked, so this runs for the user's moves: they
    // stop cine first, then go to the place.
    connect(slider_, &QSlider::valueChanged, this, [this](int place) {
        stop();
        go(place);
    });
    // Down plays in a loop, up steps by hand, as on a video.
    connect(repeat_, &QToolButton::toggled, this, [this](bool down) {
        // The repeat button starts or stops play only while active().
        if (!active())
            return;
        down ? play() : stop();
    });
    play_->setText(QStringLiteral("▶"));
    play_->setToolTip(tx_(750, "Play the frames (F5)"));
}

void FrameStepper::itemGoing()
{
    // A pending rest is told now, while the item is still there, unless the stepper itself is
    // moving to another item.
    if (!going_ && rest_.isActive())
        rest();
    if (active())
        repeat_->setEnabled(false);
}

void FrameStepper::itemShown(int item, bool dicom, int frames, double frameTime)
{
    // For a change the stepper started, the stack stays as it is.
    if (going_) {
        // An item of the stack that cannot be shown ends cine there.
        if (!dicom)
            stop();
        repeat_->setEnabled(active());
        return;
    }
    // The window told this selection itself.
    timer_.stop();
    // The window already knows this item, so resting on it later tells nothing.
    told_ = item;
    if (!dicom) {
        stack_ = {};
        if (host_.stackFiles)
            host_.stackFiles({});
        showPlace();
        return;
    }
    const QStringList files = host_.dicomFiles();
    std::vector<DicomPlace> places;
    places.reserve(size_t(files.size()));
    for (const QString &file : files)
        places.push_back(file.isEmpty() ? DicomPlace{} : headers_.of(file).place);
    if (item >= 0 && item < int(places.size())) {
        // The file on screen was read whole: its frames are known, and it
        // takes part even when its header alone did not read.
        places[size_t(item)].read = true;
        places[size_t(item)].frames = std::max(1, frames);
    }
    stack_ = FrameStack::of(places, item);
    // A negative answer from placeOf becomes place 0.
    place_ = std::max(0, stack_.placeOf(item, 0));
    if (host_.stackFiles) {
        QStringList stackFiles;
        for (const StackPart &part : stack_.parts())
            stackFiles << files.value(part.item);
        host_.stackFiles(stackFiles);
    }
    // The frame time (milliseconds) is rounded and clamped to 1..10000, so 33.3 gives 33; zero or
    // less keeps kDefaultInterval.
    timer_.setInterval(frameTime > 0 ? int(std::clamp(std::lround(frameTime), 1L, 10000L)) : kDefaultInterval);
    repeat_->setEnabled(active());
    showPlace();
    // Cine starts by itself only for a stack of a single item with repeat down.
    if (active() && stack_.parts().size() == 1 && repeat_->isChecked())
        play();
}

void FrameStepper::forget()
{
    timer_.stop();
    // Told while the items are still there.
    if (rest_.isActive())
        rest();
    stack_ = {};
    place_ = 0;
    told_ = -1;
    if (host_.stackFiles)
        host_.stackFiles({});
    showPlace();
}

bool FrameStepper::step(int by)
{
    if (!active())
        return false;
    stop();
    go(place_ + by);
    return true;
}

bool FrameStepper::stepWithin(int by)
{
    // Unlike step, which leaves clamping to go, stepWithin refuses any move past either end.
    const int to = place_ + by;
    if (!active() || to < 0 || to >= length())
        return false;
    stop();
    go(to);
    return true;
}

void FrameStepper::go(int place)
{
    if (stack_.length() == 0)
        return;
    const auto [item, frame] = stack_.at(place);
    // The shown place is read before place_ changes, so both comparisons are against the old
    // place.
    const auto [shownItem, shownFrame] = stack_.at(place_);
    const bool otherItem = item != shownItem;
    place_ = std::clamp(place, 0, length() - 1);
    if (otherItem) {
        // going_ is set around selectItem, so the itemShown it causes keeps the stack.
        going_ = true;
        host_.selectItem(item);
        going_ = false;
    }
    if (otherItem || frame != shownFrame)
        host_.showFrame(frame);
    // Cine tells where it stops, not each picture it passes.
    if (!playing())
        rest_.start();
    showPlace();
}

void FrameStepper::togglePlay()
{
    playing() ? stop() : play();
}

void FrameStepper::play()
{
    if (!active() || playing())
        return;
    // Played to its end once already: again from the first frame.
    if (!repeat_->isChecked() && place_ >= length() - 1)
        go(0);
    timer_.start();
    // Where the stepping was before is no resting place.
    rest_.stop();
    showPlace();
}

void FrameStepper::stop()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    // Stopping starts the rest timer, so the place where cine stopped is told after the pause.
    rest_.start();
    showPlace();
}

void FrameStepper::rest()
{
    rest_.stop();
    const int item = stack_.at(place_).first;
    // A place without an item (negative), or the item already told, is not told again.
    if (item < 0 || item == told_)
        return;
    told_ = item;
    if (host_.rested)
        host_.rested(item);
}

void FrameStepper::tick()
{
    int next = place_ + 1;
    // At the end, cine stops without repeat or wraps to place 0 with it.
    if (next >= length()) {
        if (!repeat_->isChecked()) {
            stop();
            return;
        }
        next = 0;
    }
    go(next);
}

void FrameStepper::showPlace()
{
    bar_->setVisible(active());
    {
        const QSignalBlocker quiet(slider_);
        // The range is 0..length-1, and 0..0 for an empty stack; the blocker keeps the slider's
        // handler from running.
        slider_->setRange(0, std::max(0, length() - 1));
        slider_->setValue(place_);
    }
    number_->setText(placeText());
    play_->setText(playing() ? QStringLiteral("■") : QStringLiteral("▶"));
    play_->setToolTip(playing() ? tx_(751, "Stop (F5)") : tx_(750, "Play the frames (F5)"));
    if (host_.changed)
        host_.changed();
}

QString FrameStepper::placeText() const
{
    // The counter is one-based: place 0 of 30 reads "1/30", and an empty stack reads "1/0".
    return QString::number(place_ + 1) + "/" + QString::number(length());
}

}  // namespace imagora
