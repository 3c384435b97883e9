/*
 * Turns press, move and release into measurements by stepping through Idle, First, Waiting and
 * Second, with points_ holding up to four points: the first drag fills slots 0 and 1, the pointer
 * between an angle's two parts moves slot 2, and a second press starts slots 2 and 3. release
 * returns a finished measurement and goes back to Idle; preview reads the same state without
 * changing it.
 */
#include "picture/measure_tool.h"

namespace imagora {

void MeasureTool::setKind(MeasureKind kind)
{
    kind_ = kind;
    cancel();
}

void MeasureTool::cancel()
{
    stage_ = Stage::Idle;
    points_ = {};
}

void MeasureTool::press(QPoint at)
{
    // A press while an angle waits for its second part starts the second drag at `at` and keeps
    // the first drag's two points.
    if (stage_ == Stage::Waiting) {
        points_[2] = points_[3] = at;
        stage_ = Stage::Second;
        return;
    }
    // Any other press starts afresh with both first points at `at`, so a release without movement
    // finds them equal.
    points_ = {at, at, {}, {}};
    stage_ = Stage::First;
}

void MeasureTool::move(QPoint at)
{
    switch (stage_) {
    case Stage::First: points_[1] = at; break;
    case Stage::Waiting: points_[2] = at; break;
    case Stage::Second: points_[3] = at; break;
    case Stage::Idle: break;
    }
}

std::optional<Measurement> MeasureTool::release(QPoint at, bool dragged)
{
    // The release point counts as the last move, so it becomes the end of whichever part is being
    // drawn.
    move(at);
    Measurement m;
    m.colour = colour_;
    switch (stage_) {
    case Stage::Idle:
    case Stage::Waiting: return std::nullopt;
    case Stage::First:
        // A click draws nothing: a measurement needs two points apart.
        if (!dragged || points_[0] == points_[1]) {
            cancel();
            return std::nullopt;
        }
        if (kind_ == MeasureKind::Angle || kind_ == MeasureKind::LineAngle) {
            // The first drag's end seeds the second ray's end, so the Waiting preview starts as a
            // zero-length ray until the pointer moves.
            points_[2] = points_[1];
            stage_ = Stage::Waiting;
            return std::nullopt;
        }
        m.kind = kind_;
        m.points = {points_[0], points_[1], {}, {}};
        break;
    case Stage::Second:
        // A real second drag gives two separate lines (four points); a click or a zero-length drag
        // takes the press point as the end of the second ray from points_[1].
        if (dragged && points_[2] != points_[3]) {
            m.kind = MeasureKind::LineAngle;
            m.points = points_;
        } else {
            m.kind = MeasureKind::Angle;
            m.points = {points_[0], points_[1], points_[2], {}};
        }
        break;
    }
    cancel();
    return m;
}

std::optional<Measurement> MeasureTool::preview() const
{
    Measurement m;
    m.colour = colour_;
    switch (stage_) {
    case Stage::Idle: return std::nullopt;
    case Stage::First:
        // An angle's first part has only two points, so it previews as a distance.
        m.kind = kind_ == MeasureKind::Angle || kind_ == MeasureKind::LineAngle ? MeasureKind::Distance : kind_;
        m.points = {points_[0], points_[1], {}, {}};
        return m;
    case Stage::Waiting:
        m.kind = MeasureKind::Angle;
        m.points = {points_[0], points_[1], points_[2], {}};
        return m;
    case Stage::Second:
        m.kind = MeasureKind::LineAngle;
        m.points = points_;
        return m;
    }
    // Reached only for a Stage value outside the four named ones.
    return std::nullopt;
}

}  // namespace imagora
