// Conversion between UTF-16 and the library's code page (Windows-1250).
#include "core/text/codepage.h"

#include <gtest/gtest.h>

namespace {

using tavro::core::fromUtf16;
using tavro::core::toUtf16;

TEST(CodePage, ConvertsBothWays)
{
    struct Case {
        std::u16string wide;
        std::string narrow;
    } cases[] = {
        {u"", ""},
        {u"plain ASCII", "plain ASCII"},
        {u"Žluťoučký kůň €", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x80"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fromUtf16(c.wide), c.narrow);
        EXPECT_EQ(toUtf16(c.narrow), c.wide);
    }
}

TEST(CodePage, WhatDoesNotConvertBecomesOneQuestionMark)
{
    EXPECT_EQ(fromUtf16(u"a日b"), "a?b");
    EXPECT_EQ(fromUtf16(u"a\U0001F600b"), "a?b");    // one character, two units
    EXPECT_EQ(fromUtf16(std::u16string{u'a', 0xD800, u'b'}), "a?b");  // lone surrogate
    EXPECT_EQ(fromUtf16(std::u16string{u'a', 0xD800}), "a?");
    EXPECT_EQ(toUtf16("a\x81" "b"), u"a?b");  // 0x81 stands for no character in Windows-1250
}

TEST(CodePage, LongTextsConvertWhole)
{
    std::u16string wide(5000, u'ž');
    EXPECT_EQ(fromUtf16(wide), std::string(5000, '\x9E'));
    EXPECT_EQ(toUtf16(std::string(5000, '\x9E')), wide);
}

}  // namespace
