/*
 * Keeps stacks of saved states per file name. keep() pushes one and clears redo. undo() and redo()
 * each swap the item's present state with the top of one stack and push it onto the other.
 */
#include "window/mark_history.h"

namespace imagora {

namespace {

constexpr size_t kMostSteps = 100;  // per item and direction

}  // namespace

void MarkHistory::keep(const Item &item)
{
    Steps &steps = items_[item.name];
    steps.redo.clear();
    steps.undo.push_back({item.marks, item.curves, item.measures, item.view});
    // Past 100 states the oldest is dropped, so the earliest change can no longer be undone.
    if (steps.undo.size() > kMostSteps)
        steps.undo.erase(steps.undo.begin());
}

bool MarkHistory::move(std::vector<Step> &from, std::vector<Step> &to, Item &item)
{
    if (from.empty())
        return false;
    to.push_back({item.marks, item.curves, std::move(item.measures), item.view});
    item.marks = from.back().marks;
    item.curves = from.back().curves;
    item.measures = std::move(from.back().measures);
    item.view = from.back().view;
    from.pop_back();
    return true;
}

bool MarkHistory::undo(Item &item)
{
    Steps &steps = items_[item.name];
    return move(steps.undo, steps.redo, item);
}

bool MarkHistory::redo(Item &item)
{
    Steps &steps = items_[item.name];
    return move(steps.redo, steps.undo, item);
}

}  // namespace imagora
