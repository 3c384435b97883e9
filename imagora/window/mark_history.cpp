#include "window/mark_history.h"

namespace imagora {

namespace {

constexpr size_t kMostSteps = 100;  // per item and direction

}  // namespace

void MarkHistory::keep(const QString &item, const MarkTable &marks, const CurveBlock &curves)
{
    Steps &steps = items_[item];
    steps.redo.clear();
    steps.undo.push_back({marks, curves});
    if (steps.undo.size() > kMostSteps)
        steps.undo.erase(steps.undo.begin());
}

bool MarkHistory::move(std::vector<Step> &from, std::vector<Step> &to, MarkTable &marks, CurveBlock &curves)
{
    if (from.empty())
        return false;
    to.push_back({marks, curves});
    marks = from.back().marks;
    curves = from.back().curves;
    from.pop_back();
    return true;
}

bool MarkHistory::undo(const QString &item, MarkTable &marks, CurveBlock &curves)
{
    Steps &steps = items_[item];
    return move(steps.undo, steps.redo, marks, curves);
}

bool MarkHistory::redo(const QString &item, MarkTable &marks, CurveBlock &curves)
{
    Steps &steps = items_[item];
    return move(steps.redo, steps.undo, marks, curves);
}

}  // namespace imagora
