// The indicator state (history, current line, severities, colours, panel
// icons) and the messages built from numbers and counts.
#include "channel_fixture.h"
#include "platform/windows.h"

namespace {

using namespace tavro::test;
using ErrorIndicators = ChannelTest;
using ErrorCounting = ChannelTest;

TEST_F(ErrorIndicators, HistoryCurrentLineAndSeverity)
{
    open(false, 0);
    C16_ErrDefaultColors();
    C16_ErrWatch(2, "warning", 4, 0, 1, 0);  // window mask 60, mode 4: no number, no stamp
    C16_ErrWatch(4, "activity", 1, 0, 1, 0);  // level 1 is not in the mask
    C16_ErrWatch(6, "serious", 8, 0, 1, 0);
    // Level 2 is not in mask 60 (4+8+16+32), but C16_ERR_WINMSG forces it onto the indicator.
    C16_ErrWatch(8, "info", 2, C16_ERR_WINMSG, 1, 0);
    EXPECT_STREQ(C16_ErrRetStrPtr(0), "info");
    // The history puts the newest line first and ends each line with '\r'. "activity" is missing
    // because its level is not in the mask.
    EXPECT_STREQ(C16_ErrRetStrPtr(1), "info\rserious\rwarning\r");
    EXPECT_EQ(C16_ErrGetPanelIcoIndex(0), 2);  // of the last message

    uint32_t text = 0, back = 0;
    EXPECT_EQ(C16_ErrGetColors(&text, &back, 0, 1), 3);  // the highest severity: level 8
    EXPECT_EQ(text, 0x00FFFFu);
    EXPECT_EQ(back, 0x0000FFu);
    // Asking for the last message instead of the highest severity gives severity 1, for level 2.
    // The fourth argument 0 selects the other colour set.
    EXPECT_EQ(C16_ErrGetColors(&text, &back, 1, 0), 1);  // the last message: level 2, second set
    EXPECT_EQ(back, 0xFFFFFFu);

    // The reset clears the history and the current line. Without a severity, C16_ErrGetColors
    // returns -1.
    C16_ErrResetIndicators();
    EXPECT_STREQ(C16_ErrRetStrPtr(1), "");
    EXPECT_EQ(C16_ErrGetColors(&text, &back, 0, 1), -1);

    C16_ErrModeWinMsg(0, 0, 60, C16_ERR_TIME);
    // Each line is 16 characters of stamp and number plus 200 of text, and 217 with its '\r'.
    // Eight of them make 1736 characters, so the history is cut to 1000 with the newest line kept
    // first.
    for (int i = 0; i < 8; ++i)
        C16_ErrWatch(10, std::string(200, static_cast<char>('a' + i)).c_str(), 4, 0, 1, 0);
    std::string current = C16_ErrRetStrPtr(0);
    EXPECT_EQ(current, "14:30:05 [0010] " + std::string(200, 'h'));
    std::string history = C16_ErrRetStrPtr(1);
    EXPECT_EQ(history.size(), 1000u);
    EXPECT_EQ(history.substr(0, current.size() + 1), current + "\r");
    EXPECT_EQ(C16_ErrRetStrMaxLength(1), 1000);
    EXPECT_EQ(C16_ErrRetStrMaxLength(0), 300);
}

TEST_F(ErrorIndicators, SeveritiesIconsAndColours)
{
    struct {
        int32_t level, severity, icon;
    } cases[] = {{1, 0, 0}, {2, 1, 2}, {4, 2, 3}, {8, 3, 3}, {16, 4, 3}, {32, 5, 4}, {64, -1, 0}, {3, -1, 0}};
    for (const auto &c : cases) {
        int32_t max = -1;
        EXPECT_EQ(C16_ErrWMmaxError(&max, c.level), c.severity) << c.level;
        EXPECT_EQ(C16_ErrGetPanelIcoIndex(c.level), c.icon) << c.level;
        EXPECT_EQ(C16_ErrSetColors(c.level, 0x123456, 0x654321, 1), c.severity) << c.level;
    }
    int32_t max = 4;
    // The stored maximum of 4 stays, and the higher of the two is returned.
    EXPECT_EQ(C16_ErrWMmaxError(&max, 2), 4);  // never lowered
    // Level 0 returns 0 and leaves the stored maximum untouched.
    EXPECT_EQ(C16_ErrWMmaxError(&max, 0), 0);
    EXPECT_EQ(max, 4);
    EXPECT_EQ(C16_ErrWMmaxError(nullptr, 32), 5);

    uint32_t text = 0, back = 0;
    // Severity 5 of the second set returns the colours stored for level 32 in the loop above,
    // whose last argument was 1.
    EXPECT_EQ(C16_ErrGetColors2(&text, &back, 1, 5), 5);
    EXPECT_EQ(text, 0x123456u);
    EXPECT_EQ(back, 0x654321u);
    C16_ErrDefaultColors();
    const struct {
        int32_t index;
        TavroBool second;
        uint32_t text, back;
    } defaults[] = {{0, 0, 0x000000, 0xC0C0C0}, {2, 0, 0x0000FF, 0x00FFFF}, {5, 0, 0x00FFFF, 0x0000FF},
                    {3, 1, 0x000000, 0xC0C0C0}, {4, 1, 0x000000, 0xFFFFFF}, {5, 1, 0xFFFFFF, 0x000000}};
    for (const auto &d : defaults) {
        EXPECT_EQ(C16_ErrGetColors2(&text, &back, d.second, d.index), d.index);
        EXPECT_EQ(text, d.text) << d.index << " " << int(d.second);
        EXPECT_EQ(back, d.back) << d.index << " " << int(d.second);
    }
    // Index 6 and index -1 are out of range and return -1, also when both colour pointers are
    // null.
    EXPECT_EQ(C16_ErrGetColors2(&text, &back, 0, 6), -1);
    EXPECT_EQ(C16_ErrGetColors2(nullptr, nullptr, 0, -1), -1);
}

TEST_F(ErrorCounting, EveryTenthCallWithAndWithoutReset)
{
    open(true, 0);
    struct {
        TavroBool reset;
        std::vector<int> reportingCalls;
        std::vector<std::string> list;
    } cases[] = {
        {0, {1, 10, 20}, {"[0040] tick 1x", "[0040] tick 10x", "[0040] tick 20x"}},
        {1, {1, 11, 21}, {"[0040] tick 1x", "[0040] tick 10x", "[0040] tick 10x"}},
    };
    for (const auto &c : cases) {
        C16_ErrResetListString();
        int32_t counter = -1;
        std::vector<int> reported;
        // Without a reset, the counter counts every call and reports on the first and on each
        // multiple of 10. With a reset, it starts again after each report, so reports come at
        // calls 1, 11 and 21, the later two carrying "10x".
        for (int call = 1; call <= 25; ++call)
            if (C16_ErrWatchEvery(&counter, 10, c.reset, 40, "tick", 1, 0, 1, 0))
                reported.push_back(call);
        EXPECT_EQ(reported, c.reportingCalls) << int(c.reset);
        EXPECT_EQ(listLines(), c.list) << int(c.reset);
        // With the reset, calls 22 to 25 leave the counter at 4.
        EXPECT_EQ(counter, c.reset ? 4 : 25);
    }
}

TEST_F(ErrorCounting, ZeroNegativeStepsAndLongTexts)
{
    open(true, 0);
    C16_ErrResetListString();
    int32_t counter = -1;
    // Step 0 reports only the first call, but the counter goes on counting, reaching 6 after six
    // calls.
    EXPECT_EQ(C16_ErrWatchEvery(&counter, 0, 0, 2, "once", 1, 0, 1, 0), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(C16_ErrWatchEvery(&counter, 0, 0, 2, "once", 1, 0, 1, 0), 0);
    EXPECT_EQ(counter, 6);

    // A negative step leaves the counting to the caller.
    counter = -1;
    EXPECT_EQ(C16_ErrWatchEvery(&counter, -3, 0, 4, "kept", 1, 0, 1, 0), 1);  // count 0: nothing sent
    EXPECT_EQ(counter, 0);
    counter = 5;
    // With a negative step the caller's count is not changed. 5 is not a multiple of 3, so nothing
    // is reported.
    EXPECT_EQ(C16_ErrWatchEvery(&counter, -3, 0, 4, "kept", 1, 0, 1, 0), 0);
    counter = 6;
    // At 6, a multiple of 3, the message is sent as "[0004] 6x". The 280-character text does not
    // appear in the list.
    EXPECT_EQ(C16_ErrWatchEvery(&counter, -3, 0, 4, std::string(280, 'l').c_str(), 1, 0, 1, 0), 1);
    EXPECT_EQ(counter, 6);

    // A null counter reports "1x" on each call, here with the empty text.
    C16_ErrWatchEvery(nullptr, 10, 0, 6, "", 1, 0, 1, 0);
    // C16_ErrWatchNum appends the value in decimal and as eight hex digits. -1 shows as FFFFFFFF.
    C16_ErrWatchNum(8, "value ", 1, 0, 1, -1, 0);
    C16_ErrWatchNum(10, nullptr, 1, 0, 1, 255, 0);
    EXPECT_EQ(listLines(), (std::vector<std::string>{"[0002] once 1x", "[0004] 6x", "[0006] 1x",
                                                     "[0008] value -1 (FFFFFFFF hex)", "[0010] 255 (000000FF hex)"}));
}

}  // namespace

namespace {

// The window-message output posts to an indicator window of this program:
// the history as the first and the current line as the second parameter.
TEST_F(ErrorIndicators, IndicatorWindowIsToldOfEachMessage)
{
    using namespace tavro::platform;
    struct Received {
        uint32_t number = 0;
        std::string history, current;
        int count = 0;
    } received;
    // The window procedure records each message it receives. The history arrives in wParam and the
    // current line in lParam, as the comment above the test says.
    CreateResult indicator = createWindow({"Indicator", ""}, [&](WindowHandle, const Message &m) -> std::optional<int64_t> {
        received.number = m.number;
        received.history = reinterpret_cast<const char *>(static_cast<uintptr_t>(m.wParam));
        received.current = reinterpret_cast<const char *>(static_cast<intptr_t>(m.lParam));
        ++received.count;
        return 0;
    });
    ASSERT_NE(indicator.handle, 0u) << describe(indicator.error);

    open(false, 0);
    // 0xC321 is at least 1024, so this turns the output on with mask 60 and mode 4.
    C16_ErrModeWinMsg(indicator.handle, 0xC321, 60, 4);
    C16_ErrWatch(2, "warning", 4, 0, 1, 0);
    C16_ErrWatch(4, "activity", 1, 0, 1, 0);  // not in the mask: not posted
    // Posted messages reach the procedure only when they are dispatched. The level-1 message was
    // never posted, so the count is 1.
    dispatchMessages();
    EXPECT_EQ(received.count, 1);
    EXPECT_EQ(received.number, 0xC321u);
    EXPECT_EQ(received.current, "warning");
    EXPECT_EQ(received.history, "warning\r");

    C16_ErrModeWinMsg(indicator.handle, 100, 60, 4);  // numbers below 1024 switch the output off
    C16_ErrWatch(6, "serious", 8, 0, 1, 0);
    dispatchMessages();
    // With the output off, "serious" posts nothing and the count stays 1.
    EXPECT_EQ(received.count, 1);
    destroyWindow(indicator.handle);
}

}  // namespace
