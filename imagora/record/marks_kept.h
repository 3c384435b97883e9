// The marks, curves and measurements the items had when the settings window opened. Its
// OK and Cancel both reload the acquisition folder, which comes back
// without marks: OK leaves them so, Cancel gives every item of a kept name
// the marks it had. Only names and marks are kept, never an item's bytes.
#pragma once

#include "record/open_record.h"

#include <vector>

namespace imagora {

class MarksKept {
public:
    void keep(const std::vector<Item> &items);
    // Clears the marks and curves of all `items`; with `giveBack`, an item
    // whose name was kept gets the kept ones (items pasted since stay clear).
    void applyTo(std::vector<Item> &items, bool giveBack) const;
    void clear() { kept_.clear(); }

private:
    struct Kept {
        QString name;
        MarkTable marks;
        CurveBlock curves;
        Measurements measures;
    };
    std::vector<Kept> kept_;
};

}  // namespace imagora
