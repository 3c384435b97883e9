// The code page <-> UTF-8 boundary: the conversion table, the escape of what
// the code page cannot hold, and the promise that a system name always
// comes back as the same bytes.
#include "platform/system_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavro::platform;

namespace {

struct Case {
    const char *what;
    std::string library;  // windows-1250
    std::string system;   // UTF-8 or raw bytes on disk
};

// Test output names the case, not its bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.what;
}

const Case kCases[] = {
    {"ascii", "report 1.txt", "report 1.txt"},
    {"czech inside", "Zpr\xE1va \xE8.1.txt", "Zpráva č.1.txt"},
    {"czech first and last", "\xC8\xE1j\x9E", "Čájž"},
    {"every czech letter", "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E",
     "áčďéěíňóřšťúůýž"},
    {"capitals", "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E", "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"},
    {"outside the code page", "?E4?B8?AD?E6?96?87.txt", "中文.txt"},
    {"mixed", "Dvo\xF8\xE1k ?E2?86?92 \x80", "Dvořák → €"},
    {"invalid utf-8 (old bytes)", "Zpr?E1va ?E8.1.txt", "Zpr\xE1va \xE8.1.txt"},
    {"truncated sequence at the end", "a?C5", "a\xC5"},
    {"overlong form", "?C0?AF", "\xC0\xAF"},
    {"surrogate", "?ED?A0?80", "\xED\xA0\x80"},
    {"a question mark alone", "why?.txt", "why?.txt"},
    {"a question mark before hex digits", "a?3F41b", "a?41b"},
    {"a question mark before lower-case hex", "a?ab", "a?ab"},
};

class SystemTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(SystemTextTest, ConvertsBothWays)
{
    const Case &c = GetParam();
    EXPECT_EQ(fromSystem(c.system), c.library) << c.what;
    EXPECT_EQ(toSystem(c.library), c.system) << c.what;
    EXPECT_STREQ(onSystem(c.library).c_str(), c.system.c_str()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Names, SystemTextTest, ::testing::ValuesIn(kCases));

// Whatever bytes a name on disk holds, the library's form of it leads back
// to exactly those bytes: all one- and two-byte names, and the three-byte
// names around the escape character.
TEST(SystemTextRoundTrip, EverySystemNameComesBackUnchanged)
{
    for (int a = 1; a < 256; ++a) {
        std::string one(1, static_cast<char>(a));
        ASSERT_EQ(toSystem(fromSystem(one)), one) << a;
        for (int b = 1; b < 256; ++b) {
            std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(toSystem(fromSystem(two)), two) << a << ' ' << b;
            std::string three{'?', static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(toSystem(fromSystem(three)), three) << a << ' ' << b;
        }
    }
}

// Two different system names never become the same library name.
TEST(SystemTextRoundTrip, DifferentSystemNamesStayDifferent)
{
    const std::string names[] = {"Zpráva", "Zpr\xE1va", "Zpr?E1va", "Zpr?3FE1va", "中", "?E4?B8?AD"};
    for (const std::string &a : names) {
        for (const std::string &b : names) {
            if (a != b)
                EXPECT_NE(fromSystem(a), fromSystem(b)) << a << " / " << b;
        }
    }
}

// The conversion follows the library's code page.
TEST(SystemTextEncoding, FollowsTheCodePage)
{
    ASSERT_TRUE(setSystemTextEncoding("CP852"));
    EXPECT_EQ(fromSystem("á"), "\xA0");
    EXPECT_EQ(toSystem("\xA0"), "á");
    ASSERT_TRUE(setSystemTextEncoding("UTF-8"));
    EXPECT_EQ(fromSystem("Zpráva 中"), "Zpráva 中");
    EXPECT_EQ(fromSystem("Zpr\xE1va"), "Zpr?E1va");
    EXPECT_FALSE(setSystemTextEncoding("NO-SUCH-CODE-PAGE"));
    ASSERT_TRUE(setSystemTextEncoding("CP1250"));
    EXPECT_EQ(fromSystem("á"), "\xE1");
}

}  // namespace
