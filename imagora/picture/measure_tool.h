// The mouse work of measuring, in picture coordinates; the picture view
// forwards its left button to it while a measuring tool is chosen
// (picture/view.h) and draws what `preview` gives.
//
// A distance or a region is one drag. An angle starts with a drag along its
// first ray or line; then a click makes the clicked point the end of the
// second ray from the first drag's end (three points), or a second drag
// draws the second line (the angle between two lines). Escape, another
// tool or another picture drops what is not finished.
#pragma once

#include "record/measurements.h"

#include <optional>

namespace imagora {

class MeasureTool {
public:
    void setKind(MeasureKind kind);
    MeasureKind kind() const { return kind_; }

    // The left button went down at `at`.
    void press(QPoint at);
    // The pointer is at `at` (with the button held, or between the two
    // parts of an angle).
    void move(QPoint at);
    // The button came up at `at`; `dragged`: the pointer went farther than
    // a click allows. The finished measurement, if this made one.
    std::optional<Measurement> release(QPoint at, bool dragged);
    void cancel();
    // A measurement is under way (the button held, or an angle half drawn).
    bool busy() const { return stage_ != Stage::Idle; }
    // What is drawn so far, as a measurement (an angle's first part shows as
    // a distance); nothing when idle.
    std::optional<Measurement> preview() const;

    void setColour(uint32_t colour) { colour_ = colour; }

private:
    enum class Stage { Idle, First, Waiting, Second };
    MeasureKind kind_ = MeasureKind::Distance;
    Stage stage_ = Stage::Idle;
    uint32_t colour_ = 0x00FFFF;
    std::array<QPoint, 4> points_{};
};

}  // namespace imagora
