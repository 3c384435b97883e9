// The shared table of the session's top-level windows.
//
// One small file in the runtime folder ("windows.tbl"), read and written
// whole under an exclusive flock on it. Every process of the session sees the
// same handles, owners, classes, titles and states. An entry whose process
// has ended (or whose process id now belongs to a later process) is dropped
// whenever the table is read, so a program that dies leaves no window behind;
// its message socket is removed with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tavro::platform {

using WindowHandle = uint32_t;

// State bits of a window.
constexpr uint32_t kWindowVisible = 1u << 0;
constexpr uint32_t kWindowMinimised = 1u << 1;
constexpr uint32_t kWindowMaximised = 1u << 2;

struct WindowInfo {
    WindowHandle handle = 0;
    pid_t process = 0;
    pid_t thread = 0;
    WindowHandle parent = 0;  // the owner window, 0 for none
    uint32_t state = 0;
    uint32_t order = 0;       // a larger number lies nearer the top
    uint64_t processStart = 0;
    std::string className;    // at most kMaxClassName bytes
    std::string title;        // at most kMaxTitle bytes
};

enum class TableError { None, Full, Unusable, NotFound };

class WindowTable {
public:
    static constexpr std::size_t kCapacity = 512;
    static constexpr std::size_t kMaxClassName = 255;
    static constexpr std::size_t kMaxTitle = 510;

    // The table of the runtime folder `folder` (with a trailing '/').
    explicit WindowTable(const std::string &folder);

    // Adds `window` (class and title cut to their maximum) under a new
    // handle, on top of the order; fills in handle and order.
    TableError add(WindowInfo &window);
    TableError remove(WindowHandle handle);
    // Applies `change` to the entry; handle, process and order stay.
    TableError update(WindowHandle handle, const std::function<void(WindowInfo &)> &change);
    // Puts the window on top of the order.
    TableError raise(WindowHandle handle);

    // The live entries, top of the order first.
    std::vector<WindowInfo> list();
    std::optional<WindowInfo> find(WindowHandle handle);

private:
    std::string folder_;
};

}  // namespace tavro::platform
