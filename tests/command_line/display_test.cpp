// Whether a window program may start Qt: the platforms Qt will try, in the
// order QT_QPA_PLATFORM lists them, against displays that can and cannot
// be opened. A display that is set but cannot be opened must stop the
// program with its name, unless a platform later in the list can be used.
#include "command_line.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tavro::command_line::haveDisplay;

TEST(Display, PlatformsAreTriedInTheirOrder)
{
    // No X server listens on this display number, and no compositor on
    // this socket.
    const std::string noServer = ":4747", noCompositor = "/nonexistent/wayland-47";
    const struct {
        const char *name;
        const char *platform;  // QT_QPA_PLATFORM, null: unset
        const char *display;
        const char *wayland;
        bool usable;
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, false},
        {"offscreen", "offscreen", nullptr, nullptr, true},
        {"offscreen with options", "offscreen:fontengine=freetype", nullptr, nullptr, true},
        {"a display nobody serves", nullptr, noServer.c_str(), nullptr, false},
        {"x forced without a display", "xcb", nullptr, nullptr, false},
        {"x forced on a display nobody serves", "xcb", noServer.c_str(), nullptr, false},
        {"x, then offscreen", "xcb;offscreen", noServer.c_str(), nullptr, true},
        {"wayland without a compositor", "wayland", nullptr, noCompositor.c_str(), false},
        {"wayland, then x, neither there", "wayland;xcb", noServer.c_str(), noCompositor.c_str(), false},
        {"an empty list", ";", nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tavro::test::ScopedEnv env;
        for (auto [name, value] : {std::pair{"QT_QPA_PLATFORM", c.platform}, std::pair{"DISPLAY", c.display},
                                   std::pair{"WAYLAND_DISPLAY", c.wayland}}) {
            if (value)
                env.set(name, value);
            else
                env.unset(name);
        }
        EXPECT_EQ(haveDisplay(), c.usable);
    }
}

}  // namespace
