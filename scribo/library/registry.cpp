#include "library/registry.h"

#include <algorithm>
#include <vector>

namespace scribo {

namespace {

// Allocated while editors are open and freed with the last one, so the
// library keeps no object with a destructor for its unload.
std::vector<EditForm *> *open = nullptr;

}  // namespace

void registerEditor(EditForm *form)
{
    if (!open)
        open = new std::vector<EditForm *>;
    open->push_back(form);
}

void unregisterEditor(EditForm *form)
{
    if (!open)
        return;
    open->erase(std::remove(open->begin(), open->end(), form), open->end());
    if (open->empty()) {
        delete open;
        open = nullptr;
    }
}

EditForm *findEditor(const void *handle)
{
    if (!open || !handle)
        return nullptr;
    auto found = std::find(open->begin(), open->end(), static_cast<const EditForm *>(handle));
    return found == open->end() ? nullptr : *found;
}

}  // namespace scribo
