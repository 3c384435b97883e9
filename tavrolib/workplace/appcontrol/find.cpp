// Module C02: finding windows by class, title, process and masks.
#include "core/text/ansi.h"
#include "core/frame/result_buffer.h"
#include "tavrolib/c00_windows.h"
#include "workplace/appcontrol/control.h"
#include "workplace/appcontrol/window_mask.h"
#include "platform/lasting.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

using tavro::appcontrol::windowHandle;
using tavro::platform::WindowInfo;

// Size of each of the two result buffers of C02_GetWindowClassTitle, one for class texts and one
// for title texts.
constexpr std::size_t kWindowTextCapacity = 308;
// C02_ProcessHWnd compares only this many windows, the first ones in the order of the window list.
constexpr std::size_t kMaxWindowsWalked = 300;

// The class and title criterion that C02_ApplSetClassTitle stores and windowByCriterion searches
// with; both empty means no criterion is set.
tavro::platform::Lasting<std::string> criterionClass;
tavro::platform::Lasting<std::string> criterionTitle;

// The top-most window whose class and title equal the given ones, letter
// case ignored; an empty text matches any.
TavroWindow findByClassTitle(std::string_view className, std::string_view title)
{
    // Goes through the window list in its order and returns the first window that fits, 0 when
    // none does; with both texts empty the first window of the list is returned.
    for (const WindowInfo &w : tavro::platform::listWindows())
        if ((className.empty() || tavro::text::equalNoCase(w.className, className))
            && (title.empty() || tavro::text::equalNoCase(w.title, title)))
            return w.handle;
    return 0;
}

bool maskMatches(const char *mask, char any, std::string_view text)
{
    // A zero `any` is taken as character 1, so the one-character test below never treats a zero
    // character as the any mask.
    if (any == 0)
        any = 1;
    std::string_view m = tavro::text::view(mask);
    // An empty mask, or a mask that is only the any character, matches every text without the
    // wildcard comparison; e.g. with `any` '*' the mask "*" matches even the empty texts of a
    // window that is gone.
    if (m.empty() || (m.size() == 1 && m[0] == any))
        return true;
    return tavro::workplace::windowMaskMatches(m, text);
}

// The window's process id when class and title match their masks, else 0.
// A window that is gone has empty texts and no process.
uint32_t criteriaMatch(const WindowInfo *w, const char *classMask, char classAny, const char *titleMask,
                       char titleAny)
{
    std::string_view className = w ? std::string_view(w->className) : std::string_view();
    std::string_view title = w ? std::string_view(w->title) : std::string_view();
    if (!maskMatches(classMask, classAny, className) || !maskMatches(titleMask, titleAny, title))
        return 0;
    // A matching window whose process id is 0 also gives 0, so callers cannot tell it from a
    // failed match.
    return w ? static_cast<uint32_t>(w->process) : 0;
}

}  // namespace

namespace tavro::appcontrol {

std::optional<TavroWindow> windowByCriterion()
{
    // Both texts empty gives nullopt, which lets start fall back to looking up a window of the
    // process; a set criterion that finds no window gives 0, not nullopt.
    if (criterionClass->empty() && criterionTitle->empty())
        return std::nullopt;
    return findByClassTitle(*criterionClass, *criterionTitle);
}

}  // namespace tavro::appcontrol

TAVRO_API TavroBool C02_ApplSetClassTitle(const char *className, const char *title, TavroBool onlyQuery)
{
    try {
        // Bit 0 of onlyQuery set leaves the stored criterion as it is, so the call only reports
        // whether one is set.
        if (!(onlyQuery & 1)) {
            *criterionClass = tavro::text::view(className);
            *criterionTitle = tavro::text::view(title);
        }
        // True when at least one of class and title is non-empty after the call.
        return !criterionClass->empty() || !criterionTitle->empty();
    } catch (...) {
        return 0;
    }
}

TAVRO_API TavroWindow C02_ApplGetHandles(const char *className, const char *title)
{
    try {
        return findByClassTitle(tavro::text::view(className), tavro::text::view(title));
    } catch (...) {
        return 0;
    }
}

TAVRO_API int32_t C00_ExistujeOkno(const char *className, const char *title)
{
    // -1 when no class is given, 1 when a window with that class and title exists, 0 when none
    // does.
    if (tavro::text::view(className).empty())
        return -1;
    return C02_ApplGetHandles(className, title) != 0 ? 1 : 0;
}

TAVRO_API TavroWindow C02_ProcessHWnd(uint32_t processId, uint32_t threadId)
{
    try {
        std::vector<WindowInfo> windows = tavro::platform::listWindows();
        // Windows past the first kMaxWindowsWalked of the list are dropped before comparing.
        windows.resize(std::min(windows.size(), kMaxWindowsWalked));
        for (const WindowInfo &w : windows)
            if (static_cast<uint32_t>(w.process) == processId && static_cast<uint32_t>(w.thread) == threadId)
                return w.handle;
        return 0;
    } catch (...) {
        return 0;
    }
}

TAVRO_API uint32_t C02_GetProcessId(TavroWindow window)
{
    try {
        auto w = tavro::platform::findWindow(windowHandle(window));
        return w ? static_cast<uint32_t>(w->process) : 0;
    } catch (...) {
        return 0;
    }
}

TAVRO_API const char *C02_GetWindowClassTitle(TavroWindow window, TavroBool title, TavroBool /*requireWindow*/)
{
    static tavro::ResultBuffer<kWindowTextCapacity> classBuffer;
    static tavro::ResultBuffer<kWindowTextCapacity> titleBuffer;
    // Class and title results live in separate static buffers, so fetching a title does not
    // overwrite a class text returned before.
    auto &buffer = (title & 1) ? titleBuffer : classBuffer;
    try {
        auto w = tavro::platform::findWindow(windowHandle(window));
        return buffer.set(!w ? std::string_view("") : (title & 1) ? w->title : w->className);
    } catch (...) {
        return buffer.set("");
    }
}

TAVRO_API uint32_t C02_TestWindowCriteria(TavroWindow window, const char *classMask, char classAny,
                                          const char *titleMask, char titleAny, TavroBool requireWindow)
{
    try {
        auto w = tavro::platform::findWindow(windowHandle(window));
        // With bit 0 of requireWindow set a window that is gone gives 0 at once; otherwise
        // criteriaMatch is asked with no window and empty texts.
        if (!w && (requireWindow & 1))
            return 0;
        return criteriaMatch(w ? &*w : nullptr, classMask, classAny, titleMask, titleAny);
    } catch (...) {
        return 0;
    }
}

TAVRO_API int32_t C02_ApplRunWindowsEnum2(TavroWindow parent, const char *classMask, const char *titleMask,
                                          TavroWindow *windows, int32_t maximum, TavroBool /*requireWindow*/)
{
    static std::atomic<bool> running{false};
    // Only one enumeration runs at a time: a call made while another is in progress returns -1 and
    // leaves the array untouched.
    if (running.exchange(true))
        return -1;
    int32_t stored = 0;
    try {
        if (windows && maximum > 0) {
            // The whole array is zeroed first, so entries past the returned count read 0.
            std::fill(windows, windows + maximum, 0);
            // A null mask becomes "*", which with '*' as the any character matches every text.
            const char *classes = classMask ? classMask : "*";
            const char *titles = titleMask ? titleMask : "*";
            tavro::platform::WindowHandle owner = windowHandle(parent);
            for (const WindowInfo &w : tavro::platform::listWindows()) {
                // With a nonzero parent only its child windows count; parent 0 takes every window
                // of the list.
                if (parent != 0 && w.parent != owner)
                    continue;
                if (criteriaMatch(&w, classes, '*', titles, '*') == 0)
                    continue;
                windows[stored++] = w.handle;
                if (stored == maximum)
                    break;
            }
        }
    } catch (...) {
    }
    // Cleared on the normal and the exception path alike, so a failure does not block later calls;
    // the count stored up to the failure is returned.
    running = false;
    return stored;
}

TAVRO_API int32_t C02_ApplRunWindowsEnum(TavroWindow parent, const char *classMask, const char *titleMask,
                                         TavroBool requireWindow, int32_t maximum, TavroWindow *windows)
{
    // The same enumeration with the arguments in another order.
    return C02_ApplRunWindowsEnum2(parent, classMask, titleMask, windows, maximum, requireWindow);
}
