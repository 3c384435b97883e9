// Places of windows on the screens of this session: stored places from other
// screens come back with the title bar visible, and a window opened for the
// main window goes beside it or over its picture.
#include "window/screen_place.h"

#include <gtest/gtest.h>

namespace imagora {
namespace {

TEST(ScreenPlace, StoredPlacesComeBackOntoAScreen)
{
    const QRect left(0, 0, 1280, 1000), right(1280, 0, 1920, 1080);
    const struct {
        const char *what;
        QRect wanted;
        QList<QRect> areas;
        QRect placed;
    } cases[] = {
        {"fits: unchanged", {100, 100, 800, 600}, {left}, {100, 100, 800, 600}},
        {"title bar above the screen", {100, -10, 800, 600}, {left}, {100, 24, 800, 600}},
        {"above and left of the screen", {-300, -80, 900, 650}, {left}, {0, 24, 900, 650}},
        {"beyond the bottom right", {1000, 900, 800, 600}, {left}, {480, 400, 800, 600}},
        {"larger than the screen", {0, 0, 3000, 2000}, {left}, {0, 24, 1280, 976}},
        {"on the second screen", {1500, 100, 800, 600}, {left, right}, {1500, 100, 800, 600}},
        {"a screen that is gone", {1500, 100, 800, 600}, {left}, {480, 100, 800, 600}},
        {"mostly on the second", {1200, -40, 800, 600}, {left, right}, {1280, 24, 800, 600}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keptOnScreen(c.wanted, c.areas, 24), c.placed) << c.what;
}

TEST(ScreenPlace, BesideTheMainWindowOrOverItsPicture)
{
    const QRect area(0, 0, 1920, 1080);
    const QSize report(700, 200);
    // Room on the right.
    EXPECT_EQ(besideOrOver(report, {100, 50, 900, 650}, {300, 150, 700, 500}, area, 24), QPoint(1008, 50));
    // None on the right, some on the left.
    EXPECT_EQ(besideOrOver(report, {1000, 50, 900, 650}, {1200, 150, 700, 500}, area, 24), QPoint(292, 50));
    // None either side: centred over the picture.
    EXPECT_EQ(besideOrOver(report, {200, 0, 1600, 900}, {400, 100, 1400, 700}, area, 24), QPoint(750, 350));
}

}  // namespace
}  // namespace imagora
