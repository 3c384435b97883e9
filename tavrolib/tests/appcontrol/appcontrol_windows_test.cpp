// Module C02: enumerating and testing windows, activation, minimising and
// the system commands of a program.
#include "appcontrol/appcontrol_fixture.h"

#include <algorithm>
#include <set>

namespace {

using tavro::test::AppControlTest;
using namespace tavro::platform;

TEST_F(AppControlTest, EnumerationStoresAtMostItsMaximum)
{
    TavroProcess p = 0;
    TavroWindow w = 0;
    ASSERT_EQ(run(command("--pump", "enum", "--children 7"), p, w), 1);
    // The program is ready once all 8 windows exist: the main window and its 7 children.
    ASSERT_TRUE(eventually([] { return listWindows().size() == 8; }));
    TavroWindow main = C02_ApplGetHandles("enum", nullptr);

    // A marker value shows whether any entry past the maximum was written.
    constexpr TavroWindow kUntouched = 0xABCDEF;
    TavroWindow found[10];
    std::fill(std::begin(found), std::end(found), kUntouched);
    // All 8 windows match "enum*", but only 5 are stored and 5 is returned. They are distinct and
    // none is 0.
    EXPECT_EQ(C02_ApplRunWindowsEnum2(0, "enum*", nullptr, found, 5, 1), 5);
    EXPECT_EQ(std::set<TavroWindow>(found, found + 5).size(), 5u);
    EXPECT_EQ(std::count(found, found + 5, 0u), 0);
    EXPECT_EQ(found[5], kUntouched);

    // The windows owned by the main window; the unused entries are cleared.
    EXPECT_EQ(C02_ApplRunWindowsEnum2(main, nullptr, nullptr, found, 10, 1), 7);
    EXPECT_EQ(found[7], 0u);
    // The main window is not counted among the windows it owns.
    EXPECT_EQ(std::count(found, found + 7, main), 0);

    // The older C02_ApplRunWindowsEnum takes the maximum and the array last. No child title
    // contains "child", while '?' stands for one character and matches all seven.
    EXPECT_EQ(C02_ApplRunWindowsEnum(0, "ENUM.CHILD", "*child*", 1, 10, found), 0);
    EXPECT_EQ(C02_ApplRunWindowsEnum(0, "ENUM.CHILD", "title enum ?", 1, 10, found), 7);
    EXPECT_EQ(C02_ApplRunWindowsEnum(0, "*", "*", 1, 10, found), 8);
    // A null array or a zero maximum stores nothing and returns 0.
    EXPECT_EQ(C02_ApplRunWindowsEnum2(0, "*", "*", nullptr, 10, 1), 0);
    EXPECT_EQ(C02_ApplRunWindowsEnum2(0, "*", "*", found, 0, 1), 0);
}

TEST_F(AppControlTest, WindowCriteriaUseAnyCharactersAndMasks)
{
    TavroProcess p = 0;
    TavroWindow w = 0;
    ASSERT_EQ(run(command("--pump", "crit.main"), p, w), 1);
    struct Case {
        const char *classMask;
        char classAny;
        const char *titleMask;
        char titleAny;
        bool matches;
    };
    // A mask that is the any-character alone matches everything; an any-character of 0 stands for
    // 1. '*' and '?' work as masks in every case, and a mask must match the whole class. A null or
    // empty title mask matches any title.
    const Case cases[] = {
        {"*", '*', "*", '*', true},
        {"\x01", 0, "\x01", 0, true},  // any-character 0 stands for 1
        {"#", '#', nullptr, 0, true},
        {"crit*", 0, "*main", 0, true},
        {"CRIT.MAIN", 0, "title crit.main", 0, true},
        {"crit.ma?n", 0, "", 0, true},
        {"*rit.mai*", 0, "Title*", 0, true},
        {"crit", 0, "*", '*', false},
        {"other*", 0, "*", '*', false},
        {"*", '*', "*nothing", 0, false},
        {"*", 0, "#", '*', false},
    };
    // A match returns the window's process id, a miss returns 0.
    for (const Case &c : cases)
        EXPECT_EQ(C02_TestWindowCriteria(w, c.classMask, c.classAny, c.titleMask, c.titleAny, 1),
                  c.matches ? static_cast<uint32_t>(p) : 0u)
            << (c.classMask ? c.classMask : "null") << " / " << (c.titleMask ? c.titleMask : "null");

    // A handle that names no window gives 0 for both values of the last argument, and gives empty
    // strings for class and title.
    TavroWindow gone = w + 1000;
    EXPECT_EQ(C02_TestWindowCriteria(gone, "*", '*', "*", '*', 1), 0u);
    EXPECT_EQ(C02_TestWindowCriteria(gone, "*", '*', "*", '*', 0), 0u);
    EXPECT_STREQ(C02_GetWindowClassTitle(gone, 0, 0), "");
    EXPECT_STREQ(C02_GetWindowClassTitle(gone, 1, 1), "");
    EXPECT_EQ(C02_GetProcessId(0), 0u);
}

// Each test runs once for each window mode given below.
class Activation : public AppControlTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(Activation, MinimiseRestoreMaximiseAndProof)
{
    TavroProcess p = 0;
    TavroWindow w = 0;
    ASSERT_EQ(run(command(GetParam(), "activate"), p, w), 1);
    // The window must be visible before its state changes are tested.
    ASSERT_TRUE(eventually([&] { return state(w) & kWindowVisible; }));

    EXPECT_EQ(C02_ApplMinimize(w), 1);
    EXPECT_TRUE(eventually([&] { return state(w) & kWindowMinimised; }));
    // ApplActivate brings a minimised window back; ApplActivate2 with 1 maximises it.
    C02_ApplActivate(w);
    EXPECT_TRUE(eventually([&] { return !(state(w) & kWindowMinimised); }));
    C02_ApplActivate2(w, 1);
    EXPECT_TRUE(eventually([&] { return state(w) & kWindowMaximised; }));

    // Another window comes on top; proof activation brings ours back.
    CreateResult other = createWindow({"other", ""}, nullptr);
    // The new window comes first in the list, above the program's window.
    ASSERT_EQ(listWindows().front().handle, other.handle);
    C02_ApplProofActivate(w);
    EXPECT_TRUE(eventually([&] {
        uint32_t s = state(w);
        return listWindows().front().handle == w && (s & kWindowVisible) && !(s & kWindowMinimised);
    }));
    destroyWindow(other.handle);
    EXPECT_EQ(C02_ActivateLastAppl(), 1);

    // A zero handle is ignored, and minimising it returns 0.
    C02_ApplActivate(0);  // ignored
    C02_ApplProofActivate(0);
    EXPECT_EQ(C02_ApplMinimize(0), 0);
}

// The names drop the leading "--", giving pump and qt.
INSTANTIATE_TEST_SUITE_P(Modes, Activation, ::testing::Values("--pump", "--qt"),
                         [](const auto &info) { return std::string(info.param + 2); });

// The system commands of a program: its application window stands for the
// program, its main window is what the user sees.
TEST_F(AppControlTest, SystemCommandsOfAProgram)
{
    WindowHandle app = createWindow({"app", ""}, nullptr).handle;
    WindowHandle main = createWindow({"main", ""}, nullptr).handle;
    ASSERT_NE(app, 0u);
    ASSERT_NE(main, 0u);
    int32_t action = -1;
    // A message other than TAVRO_WM_SYSCOMMAND returns 0 and leaves the action untouched.
    EXPECT_EQ(C02_WmSysCommand(app, main, TAVRO_WM_SYSCOMMAND + 1, TAVRO_SC_MINIMIZE, 0, &action), 0);
    EXPECT_EQ(action, -1);

    // Minimise acts on the application window only and reports action 2.
    EXPECT_EQ(C02_WmSysCommand(app, main, TAVRO_WM_SYSCOMMAND, TAVRO_SC_MINIMIZE, 0, &action), 1);
    EXPECT_EQ(action, 2);
    EXPECT_EQ(state(app), kWindowVisible | kWindowMinimised);
    EXPECT_EQ(state(main), kWindowVisible);

    // Maximise acts on the main window and reports action 3; restore (1) leaves both windows
    // plainly visible.
    EXPECT_EQ(C02_WmSysCommand(app, main, TAVRO_WM_SYSCOMMAND, TAVRO_SC_MAXIMIZE, 0, &action), 1);
    EXPECT_EQ(action, 3);
    EXPECT_EQ(state(main), kWindowVisible | kWindowMaximised);

    EXPECT_EQ(C02_WmSysCommand(app, main, TAVRO_WM_SYSCOMMAND, TAVRO_SC_RESTORE, 0, &action), 1);
    EXPECT_EQ(action, 1);
    EXPECT_EQ(state(app), kWindowVisible);
    EXPECT_EQ(state(main), kWindowVisible);

    action = -1;
    // An unknown command returns 1 but sets no action. Close accepts a null action and destroys
    // the main window, and the application window is left for the test to destroy.
    EXPECT_EQ(C02_WmSysCommand(app, main, TAVRO_WM_SYSCOMMAND, 99, 0, &action), 1);
    EXPECT_EQ(C02_WmSysCommand(app, main, TAVRO_WM_SYSCOMMAND, TAVRO_SC_CLOSE, 0, nullptr), 1);
    EXPECT_EQ(action, -1);
    EXPECT_FALSE(windowExists(main));
    destroyWindow(app);
}

}  // namespace
