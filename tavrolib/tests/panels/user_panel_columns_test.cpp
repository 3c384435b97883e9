// The panel with four texts: text style flags and the column layout.
#include "panels/panel_fixture.h"
#include "panels/text_style.h"
#include "tavrolib/c10_panels.h"

#include <array>

namespace {

using tavro::test::onPanel;
using tavro::test::Panel;

// Bits 0–3 of the flags pick bold, italic, underline and strike-out. Bits 4–7 give a size index
// shown as index + 6 points, so 2 gives 8 and 15 gives 21. Bits 12–15 give a colour index, so 32
// is the plain 8-point black text.
TEST(TextStyle, FlagsGiveFontAndColour)
{
    struct Case {
        int32_t flags;
        bool bold, italic, underline, strikeOut;
        int points;
        QRgb colour;
    };
    const Case cases[] = {
        {32, false, false, false, false, 8, 0x000000},
        {-7, false, false, false, false, 8, 0x000000},  // negative: the default
        {0, false, false, false, false, 6, 0x000000},
        {1 | 2 << 4, true, false, false, false, 8, 0x000000},
        {2 | 6 << 4 | 1 << 12, false, true, false, false, 12, 0x000080},
        {4 | 2 << 4 | 10 << 12, false, false, true, false, 8, 0xFF0000},
        {8 | 15 << 4 | 15 << 12, false, false, false, true, 21, 0xFFFFFF},
        {15 | 4 << 4 | 7 << 12, true, true, true, true, 10, 0xC0C0C0},
        {2 << 4 | 0x0F00 | 13 << 12, false, false, false, false, 8, 0x00FFFF},  // bits 8..11 unused
        {0x10000 | 32 | 4 << 12, false, false, false, false, 8, 0x008000},     // only 16 bits count
    };
    QFont base;
    base.setBold(true);  // the flags decide, not the base font
    for (const Case &c : cases) {
        QFont font = tavro::panels::styledFont(base, c.flags);
        EXPECT_EQ(font.bold(), c.bold) << c.flags;
        EXPECT_EQ(font.italic(), c.italic) << c.flags;
        EXPECT_EQ(font.underline(), c.underline) << c.flags;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.flags;
        EXPECT_EQ(font.pointSize(), c.points) << c.flags;
        // Alpha is masked off, so only red, green and blue are compared.
        EXPECT_EQ(tavro::panels::styledColour(c.flags).rgb() & 0xFFFFFF, c.colour) << c.flags;
    }
}

struct Text {
    int32_t left, top, width;
    const char *text;
    int32_t flags;
};

// Shows the four-text panel with a single "OK" button. The zero place and size give the 427×175
// panel that the layouts below assume.
int32_t columns(const std::array<Text, 4> &t, int32_t icon)
{
    return C10_UserPanelMultiCols(0, 0, 0, 0, 0, "Columns", t[0].left, t[0].top, t[0].width, t[0].text, t[0].flags,
                                  t[1].left, t[1].top, t[1].width, t[1].text, t[1].flags, t[2].left, t[2].top,
                                  t[2].width, t[2].text, t[2].flags, t[3].left, t[3].top, t[3].width, t[3].text,
                                  t[3].flags, "OK", nullptr, nullptr, nullptr, -1, 1, icon);
}

TEST(Columns, AutomaticLayoutByTheNumberOfTexts)
{
    // 175 − 25 − 8 − 8 = 134, the bottom of the text area, 8 pixels above the buttons.
    const int bottom = 175 - 25 - 8 - 8;
    struct Case {
        int n;
        int32_t icon;
        std::array<std::pair<int, int>, 4> leftWidth;  // of the shown texts
    };
    // The area runs from 16 (64 with an icon) to 8 short of the right edge, so it is 403 or 355
    // wide. Text 1 keeps that full width. Text k of n (k ≥ 2) starts at the area's left plus
    // (k−1)·width/n and is width/n wide. For 4 texts without an icon, 403·2/4 = 201.5 puts text 3
    // at 16 + 201, and 403/4 makes it 100 wide.
    const Case cases[] = {
        {1, 0, {{{16, 403}}}},
        {2, 0, {{{16, 403}, {16 + 201, 201}}}},
        {3, 0, {{{16, 403}, {16 + 134, 134}, {16 + 268, 134}}}},
        {4, 0, {{{16, 403}, {16 + 100, 100}, {16 + 201, 100}, {16 + 302, 100}}}},
        {4, 1, {{{64, 355}, {64 + 88, 88}, {64 + 177, 88}, {64 + 266, 88}}}},
        {2, 2, {{{64, 355}, {64 + 177, 177}}}},
    };
    const char *words[4] = {"one", "two", "three", "four"};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " texts, icon " << c.icon);
        std::array<Text, 4> texts{};
        for (int i = 0; i < 4; ++i)
            texts[static_cast<std::size_t>(i)] = {-1, -1, -1, i < c.n ? words[i] : "", 32};
        onPanel([&](Panel p) {
            for (int i = 1; i <= 4; ++i) {
                bool given = i <= c.n;
                EXPECT_EQ(p.text(i)->isVisible(), given) << "text " << i;
                if (given) {
                    auto [left, width] = c.leftWidth[static_cast<std::size_t>(i - 1)];
                    EXPECT_EQ(p.text(i)->geometry(), QRect(left, 16, width, bottom - 16)) << "text " << i;
                    EXPECT_EQ(p.text(i)->text(), words[i - 1]);
                }
            }
            p.form->reject();
        });
        // The result is not checked, since the step rejects the panel.
        columns(texts, c.icon);
    }
}

TEST(Columns, PlacedTextsAndTheirStyles)
{
    // 142 is the top of the buttons.
    const int buttonsTop = 175 - 25 - 8;
    onPanel([&](Panel p) {
        // A left of its own stops the automatic layout; negative values
        // fall back to 99, 16 and the rest of the width.
        EXPECT_EQ(p.text(1)->geometry(), QRect(10, 40, 200, buttonsTop - 8 - 40));
        // 99 + 320 = 427 − 8, and the height is 142 − 8 − 16 = 118.
        EXPECT_EQ(p.text(2)->geometry(), QRect(99, 16, 427 - 99 - 8, buttonsTop - 8 - 16));
        EXPECT_FALSE(p.text(3)->isVisible());  // null text
        EXPECT_FALSE(p.text(4)->isVisible());  // empty text
        QLabel *styled = p.text(2);
        EXPECT_TRUE(styled->font().bold());
        EXPECT_EQ(styled->font().pointSize(), 14);
        // 8 << 4 is size index 8, which is 14 points, and 10 << 12 is red.
        EXPECT_EQ(styled->palette().color(QPalette::WindowText), QColor(0xFF0000));
        // Flags of −1 give the default 8 points.
        EXPECT_EQ(p.text(1)->font().pointSize(), 8);
        // GetString reads text 2 back as it was given.
        EXPECT_EQ(C10_GetString(0x8002, 1), std::string("Second"));
        p.form->reject();
    });
    columns({{{10, 40, 200, "First", -1}, {-1, -1, -1, "Second", 1 | 8 << 4 | 10 << 12}, {-1, -1, -1, nullptr, 32},
              {-1, -1, -1, "", 32}}},
            0);
}

}  // namespace
