// Undo and redo of the marks, curves, measurements and the view (turns and
// flips), per item (by file name): before every change by the user the
// item's marks and view are kept; an undo puts them back and keeps the
// undone state for a redo. A new change drops the redo steps of that item.
// Marks stay in the file's pixel coordinates, so a view put back turns them
// with it.
#pragma once

#include "record/open_record.h"

#include <QString>

#include <map>
#include <vector>

namespace imagora {

class MarkHistory {
public:
    // The marks and view of `item` as they are before a change.
    void keep(const Item &item);
    // The last kept state into the item (its present state goes to the redo
    // steps); false when there is nothing to undo.
    bool undo(Item &item);
    // The last undone state back; false when there is nothing to redo.
    bool redo(Item &item);
    // Forgets every item's steps (the item list was replaced).
    void clear() { items_.clear(); }

private:
    struct Step {
        MarkTable marks;
        CurveBlock curves;
        Measurements measures;
        ItemView view;
    };
    struct Steps {
        std::vector<Step> undo, redo;
    };
    static bool move(std::vector<Step> &from, std::vector<Step> &to, Item &item);

    std::map<QString, Steps> items_;
};

}  // namespace imagora
