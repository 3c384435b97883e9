// The parts of the editor that need no window: limits, packed halves, item
// markers, the stream scrambling and the start-up switches.
#include "library/changes/limits.h"
#include "library/notify.h"
#include "library/start_up.h"
#include "library/streams.h"
#include "library/text_lines.h"

#include <gtest/gtest.h>

namespace scribo {
namespace {

using changes::Limits;
using changes::limitWarning;

TEST(Limits, MaximumLengthNeedsBothLimits)
{
    // The expectations fit (|first| + 2) × second + 2, for example (77 + 2) × 10 + 2 = 792 and (10
    // + 2) × 2 + 2 = 26. The sign of the first value does not matter, and a zero in either value
    // gives 0.
    EXPECT_EQ((Limits{77, 10}.maxLength()), 792);
    EXPECT_EQ((Limits{-77, 10}.maxLength()), 792);
    EXPECT_EQ((Limits{0, 10}.maxLength()), 0);
    EXPECT_EQ((Limits{77, 0}.maxLength()), 0);
    // Here the magnitude of INT32_MIN counts as INT32_MAX, and the product is formed in 64 bits
    // without overflow.
    EXPECT_EQ((Limits{INT32_MIN, INT32_MAX}.maxLength()), int64_t(INT32_MAX) * (int64_t(INT32_MAX) + 2) + 2);
}

TEST(Limits, SetEditorParameterPacksMagnitudeSignAndLines)
{
    // The low bits hold the magnitude, 0x8000 marks a negative first value, and the second value
    // sits in the upper 16 bits.
    EXPECT_EQ((Limits{-20, 10}.setEditorParam()), 20 + 0x8000 + (10 << 16));
    EXPECT_EQ((Limits{77, 10}.setEditorParam()), 77 + (10 << 16));
    // A second value above 0xFFFF is clamped to 0xFFFF in the upper half.
    EXPECT_EQ((Limits{5, 100000}.setEditorParam()), static_cast<int32_t>(5 + (0xFFFFu << 16)));
}

TEST(Limits, HardLineLimitAllowsItemLinesFourteenMore)
{
    // Only a negative first value sets a hard line limit. Item markers add 14 characters, so a
    // line with markers may be 20 + 14 = 34 long. A positive first value gives 0.
    Limits limits{-20, 0};
    EXPECT_EQ(limits.lineLimit("plain"), 20);
    EXPECT_EQ(limits.lineLimit(" <[8000]Name[8000]>"), 34);
    EXPECT_EQ((Limits{20, 0}.lineLimit("plain")), 0);
}

TEST(Limits, ShortLinesGiveSlackAndLineCountCounts)
{
    Limits limits{10, 2};  // maximum 26
    QString full(10, 'x');
    EXPECT_FALSE(limits.exceeded(24, {full, full}));
    EXPECT_TRUE(limits.exceeded(26, {full, full}));
    EXPECT_FALSE(limits.exceeded(26, {"x", full}));  // 10 - 1 + 2 of slack
    // Three lines exceed a limit of two lines, even when the length is only 6.
    EXPECT_TRUE(limits.exceeded(6, {"a", "b", "c"}));
}

TEST(Limits, WarningTextTakesTheLimit)
{
    // The '#' is replaced by the number, or the number is appended when no '#' is present. In both
    // cases six spaces follow.
    EXPECT_EQ(limitWarning("Maximum number of lines is #!", 10), "Maximum number of lines is 10!      ");
    EXPECT_EQ(limitWarning("Lines: ", 7), "Lines: 7      ");
}

TEST(PackedHalves, SaturateEachHalf)
{
    // Each half is clamped to the range 0 to 0xFFFF, so 70000 becomes 0xFFFF and -1 becomes 0.
    EXPECT_EQ(packHalves(3, 4), 0x00030004);
    EXPECT_EQ(packHalves(70000, 70000), static_cast<int32_t>(0xFFFFFFFF));
    EXPECT_EQ(packHalves(-1, 5), 5);
}

TEST(Markers, ItemLineShowsItsVisibleForm)
{
    // Only a complete pair of markers is removed. A lone bracket or an unclosed "<[" stays as
    // written.
    EXPECT_EQ(withoutMarkers(" <[8000]Name[8000]>: value"), " Name: value");
    EXPECT_EQ(withoutMarkers("no markers [x] here"), "no markers [x] here");
    EXPECT_EQ(withoutMarkers("open <[only"), "open <[only");
}

TEST(Scramble, TwiceGivesTheDataBackAndFramesIt)
{
    QByteArray data("Report text \x01\xFF", 14);
    QByteArray scrambled = scramble(data, 0x37, 5);
    // The scrambled data is framed by one 0xFF byte at each end. Byte 1 is the first data byte
    // XORed with the key itself.
    ASSERT_EQ(scrambled.size(), data.size() + 2);
    EXPECT_EQ(static_cast<uint8_t>(scrambled.front()), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(scrambled.back()), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(scrambled[1]), static_cast<uint8_t>('R' ^ 0x37));
    EXPECT_EQ(static_cast<uint8_t>(scrambled[7]), static_cast<uint8_t>(' ' ^ (0x37 + 1)));  // byte 6, key 0x37 + 6 mod 5
    EXPECT_EQ(scramble(scrambled, 0x37, 5), data);
    // A single 0xFF byte does not count as a frame, so it is scrambled and framed into 3 bytes.
    EXPECT_EQ(scramble(QByteArray(1, '\xFF'), 0, 1).size(), 3);  // one 0xFF byte is plain data
}

TEST(StartUp, LastStyleSwitchCountsAndShowMessageBeginsAParameter)
{
    struct Case {
        QStringList arguments;
        bool newStyle, showMessages;
    };
    const Case cases[] = {
        {{"host"}, true, false},
        {{"host", "/VISTA0"}, false, false},
        {{"host", "/vista0", "/VISTA1"}, true, false},
        {{"host", "/VISTA1", "/VISTA0", "/showmsgY"}, false, true},
        {{"host", "x/SHOWMSGy"}, true, false},
        {{"host", "/path:/home/anna/showmsg/"}, true, false},
        {{"host", "/VISTA2"}, true, false},
    };
    // The last /VISTA switch wins, case is ignored, and an unknown digit or no switch leaves
    // newStyle true. /showmsg counts only at the start of an argument.
    for (const Case &c : cases) {
        StartUpSwitches switches = readSwitches(c.arguments);
        EXPECT_EQ(switches.newStyle, c.newStyle) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(switches.showMessages, c.showMessages) << c.arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace scribo
