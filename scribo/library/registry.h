// The editor windows that are open: a handle from the host is used only
// when it names one of them, so a null, closed or foreign handle does
// nothing.
#pragma once

namespace scribo {

class EditForm;

void registerEditor(EditForm *form);
void unregisterEditor(EditForm *form);
// The open editor that `handle` names, or null.
EditForm *findEditor(const void *handle);

}  // namespace scribo
