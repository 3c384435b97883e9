// The library's own messages in the message panel: the error channel's
// dialog output, the message boxes of faults a program must see, and the
// record database's locked-record panels.
#include "core/frame/hooks.h"
#include "panels/panel_thread.h"
#include "panels/start_stop.h"
#include "records/services.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c10_panels.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t kCentred = -1000;
constexpr int32_t kFirstButtonDefault = 1;
constexpr int32_t kErrorIcon = 4;
constexpr int32_t kWarningIcon = 3;

// Passes the hook's request on unchanged in size, title, text, single button and icon; the panel's
// result is dropped.
void showInMessagePanel(const tavro::hooks::PanelRequest &request)
{
    C10_UserPanel(0, kCentred, kCentred, request.width, request.height, request.title.c_str(),
                  request.text.c_str(), request.button.c_str(), nullptr, nullptr, nullptr, -1, kFirstButtonDefault,
                  request.icon);
}

void showErrorBox(std::string_view text)
{
    // Without a usable widget thread the text goes to standard error instead; the precision form
    // prints exactly the view's bytes, since a string_view need not end in a null.
    if (tavro::panels::whyNoPanelHere()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        return;
    }
    // Every exception is caught, so reporting a fault does not throw back into its caller.
    try {
        const char *title = C04_GetApplicationTitle();
        std::string message(text);
        C10_UserPanel(0, kCentred, kCentred, 0, 0, title && *title ? title : "Error", message.c_str(), "OK",
                      nullptr, nullptr, nullptr, -1, kFirstButtonDefault, kErrorIcon);
    } catch (...) {
    }
}

int32_t lockedRecordPanel(int size, const std::string &text, bool more)
{
    struct Look {
        int32_t width, height;
        const char *first, *second;
    };
    static constexpr Look kLooks[] = {
        {350, 120, "OK", nullptr}, {370, 140, "Unlock", "Cancel"}, {390, 160, "OK", nullptr}};
    // Any size outside 0..2 uses the first look; size 1 gives Unlock and Cancel, the others a
    // single OK.
    const Look &look = kLooks[size < 0 || size > 2 ? 0 : size];
    const char *title = C04_GetApplicationTitle();
    // A missing title becomes empty here rather than "Error"; with `more` a More... caption is
    // added, and the panel's result goes back to the record layer.
    return C10_UserPanel(0, kCentred, kCentred, look.width, look.height, title ? title : "", text.c_str(), look.first,
                         look.second, nullptr, more ? "More..." : nullptr, -1, kFirstButtonDefault, kWarningIcon);
}

}  // namespace

namespace tavro::lifecycle {

void providePanelsServices()
{
    hooks::CoreServices &core = hooks::coreServices();
    core.errorBox = showErrorBox;
    core.messagePanel = showInMessagePanel;
    hooks::recordsServices().lockedRecordPanel = lockedRecordPanel;
}

}  // namespace tavro::lifecycle
