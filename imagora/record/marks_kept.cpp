/*
 * Saves each item's name with its marks, curves and measures, then later clears every item and,
 * when asked, restores the saved values by name; keep must run before applyTo for anything to come
 * back.
 */
#include "record/marks_kept.h"

namespace imagora {

void MarksKept::keep(const std::vector<Item> &items)
{
    kept_.clear();
    for (const Item &item : items)
        kept_.push_back({item.name, item.marks, item.curves, item.measures});
}

void MarksKept::applyTo(std::vector<Item> &items, bool giveBack) const
{
    for (Item &item : items) {
        item.marks = {};
        item.curves = emptyCurves();
        item.measures.clear();
        if (!giveBack)
            continue;
        for (const Kept &kept : kept_)
            if (kept.name == item.name) {
                item.marks = kept.marks;
                item.curves = kept.curves;
                item.measures = kept.measures;
            }
    }
}

}  // namespace imagora
