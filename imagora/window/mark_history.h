// Undo and redo of the marks and curves, per item (by file name): before
// every change by the user the item's blocks are kept; an undo puts them
// back and keeps the undone state for a redo. A new change drops the redo
// steps of that item.
#pragma once

#include "picture/marks.h"

#include <QString>

#include <map>
#include <vector>

namespace imagora {

class MarkHistory {
public:
    // The blocks of `item` as they are before a change.
    void keep(const QString &item, const MarkTable &marks, const CurveBlock &curves);
    // The last kept state into the blocks (which go to the redo steps);
    // false when there is nothing to undo.
    bool undo(const QString &item, MarkTable &marks, CurveBlock &curves);
    // The last undone state back; false when there is nothing to redo.
    bool redo(const QString &item, MarkTable &marks, CurveBlock &curves);
    // Forgets every item's steps (the item list was replaced).
    void clear() { items_.clear(); }

private:
    struct Step {
        MarkTable marks;
        CurveBlock curves;
    };
    struct Steps {
        std::vector<Step> undo, redo;
    };
    static bool move(std::vector<Step> &from, std::vector<Step> &to, MarkTable &marks, CurveBlock &curves);

    std::map<QString, Steps> items_;
};

}  // namespace imagora
