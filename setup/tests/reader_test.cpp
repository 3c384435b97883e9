// The statement reader: terminators, quotes, comments, labels, braces, the
// fixed-size areas and the arguments beyond the hundredth. Each case hands
// its first statement of an unknown command to the host, where its parts are
// read.
#include "script_fixture.h"

#include <string>
#include <vector>

namespace tavro::setup::test {
namespace {

struct ReaderCase {
    const char *text;
    const char *name;
    std::vector<std::string> args;
    std::vector<bool> quoted;
};

class ReaderTest : public ScriptTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTest, FirstHandedStatement)
{
    const ReaderCase &c = GetParam();
    ASSERT_TRUE(open(c.text));
    const char *name = script.run();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, c.name);
    ASSERT_EQ(script.argCount(), static_cast<int32_t>(c.args.size()));
    for (size_t n = 0; n < c.args.size(); ++n) {
        bool quoted = false;
        EXPECT_EQ(script.argRaw(static_cast<int32_t>(n), &quoted), c.args[n]) << "argument " << n;
        if (n < c.quoted.size()) {
            EXPECT_EQ(quoted, c.quoted[n]) << "argument " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ReaderTest,
    ::testing::Values(
        ReaderCase{"X(a,b)", "X", {"a", "b"}, {false, false}},
        ReaderCase{"X(a, b)", "X", {"a", " b"}, {}},
        ReaderCase{"X(\"a,b\",c)", "X", {"a,b", "c"}, {true, false}},
        ReaderCase{"X()", "X", {}, {}},
        ReaderCase{"X(\"\")", "X", {""}, {true}},
        ReaderCase{"  X ( a )", "X", {" a "}, {}},
        ReaderCase{"X(a,,c)", "X", {"a", "", "c"}, {}},
        ReaderCase{"X(\"a\"b,c)", "X", {"ab", "c"}, {true, false}},
        ReaderCase{"X(a\"(\",b)", "X", {"a(", "b"}, {true, false}},
        ReaderCase{"X(a\tb)", "X", {"ab"}, {}},
        ReaderCase{"X(a\nb)", "X", {"ab"}, {}},  // a lone LF is no terminator
        ReaderCase{"\r\n;;\r\nX(1)", "X", {"1"}, {}},
        ReaderCase{"// X(1)\r\nY(2)", "Y", {"2"}, {}},
        ReaderCase{"/* X(1)\r\nY(2) */\r\nZ(3)", "Z", {"3"}, {}},
        ReaderCase{"X(1) // comment\r\n", "X", {"1"}, {}},
        ReaderCase{"X(a;b)\r\nY()", "Y", {}, {}},            // ';' ends the statement, b) is discarded
        ReaderCase{"X(\"a;b\")\r\nY()", "Y", {}, {}},        // also inside quotes
        ReaderCase{"X((a))\r\nY(1)", "Y", {"1"}, {}},        // nested parentheses
        ReaderCase{"X\r\nlabel:\r\n{\r\n}\r\nY(1)", "Y", {"1"}, {}},
        ReaderCase{"X(a)Y(b)", "X", {"a"}, {}},
        ReaderCase{"X(a\r\n,b)\r\nY(c)", "Y", {"c"}, {}}),  // CR LF inside the list ends it
    [](const ::testing::TestParamInfo<ReaderCase> &info) { return "Case" + std::to_string(info.index); });

TEST_F(ReaderTest, NextStatementOnTheSameLine)
{
    ASSERT_TRUE(open("X(a)Y(b)"));
    EXPECT_STREQ(script.run(), "X");
    EXPECT_STREQ(script.run(), "Y");
    EXPECT_STREQ(script.argRaw(0, nullptr), "b");
    EXPECT_STREQ(script.run(), "");
}

TEST_F(ReaderTest, RawTextKeepsQuotesAndOutOfRangeIsEmpty)
{
    ASSERT_TRUE(open("X(\"a b\",c)"));
    ASSERT_STREQ(script.run(), "X");
    EXPECT_STREQ(script.argRaw(-1, nullptr), "\"a b\",c");
    bool quoted = true;
    EXPECT_STREQ(script.argRaw(2, &quoted), "");
    EXPECT_FALSE(quoted);
    EXPECT_STREQ(script.argText(5), "");
    EXPECT_EQ(script.argInt(5), 0);
}

TEST_F(ReaderTest, ArgumentsBeyondTheHundredthAreDropped)
{
    std::string text = "X(";
    for (int n = 0; n < 150; ++n)
        text += (n ? "," : "") + std::to_string(n);
    ASSERT_TRUE(open(text + ")"));
    ASSERT_STREQ(script.run(), "X");
    EXPECT_EQ(script.argCount(), 100);
    EXPECT_STREQ(script.argRaw(99, nullptr), "99");
}

// Statements beyond the fixed areas are cut: the name at 529 characters, the
// raw text at 1,033, the split arguments at 1,035 bytes; nothing is written
// outside them (the sanitizer build checks).
TEST_F(ReaderTest, OversizedStatementsAreCut)
{
    std::string name(700, 'N');
    std::string longArg(3000, 'a');
    ASSERT_TRUE(open(name + "(" + longArg + ",b," + longArg + ")\r\nX(" + std::string(2000, ',') + ")"));
    ASSERT_NE(script.run(), nullptr);
    EXPECT_EQ(std::string(script.commandName()), std::string(529, 'N'));
    EXPECT_EQ(std::string(script.argRaw(-1, nullptr)).size(), 1033u);
    EXPECT_EQ(std::string(script.argRaw(0, nullptr)).size(), 1035u);
    EXPECT_EQ(script.argCount(), 3);
    EXPECT_STREQ(script.argRaw(1, nullptr), "");
    ASSERT_STREQ(script.run(), "X");
    EXPECT_EQ(script.argCount(), 100);
}

TEST_F(ReaderTest, TheLastFiveBytesAreNoScriptText)
{
    // The closing parenthesis of the last statement lies in the last 5 bytes.
    ASSERT_TRUE(openRaw("SetInt(Int_00,1)\r\nSetInt(Int_01,2)"));
    EXPECT_STREQ(script.run(), "");
    EXPECT_EQ(i("Int_00"), 1);
    EXPECT_EQ(i("Int_01"), 0);
    ASSERT_TRUE(openRaw("SetInt(Int_00,1)\r\nSetInt(Int_01,2)12345"));
    script.run();
    EXPECT_EQ(i("Int_01"), 2);
}

TEST_F(ReaderTest, ShortBuffersOpenNoScript)
{
    EXPECT_FALSE(script.open("X()12", 5, 64, 64));
    EXPECT_FALSE(script.isOpen());
    EXPECT_TRUE(script.open("X()123", 6, 64, 64));  // one byte of script text
    EXPECT_STREQ(script.run(), "");
    EXPECT_TRUE(script.open("X()12345", 8, 64, 64));
    EXPECT_STREQ(script.run(), "X");
    EXPECT_FALSE(script.open(nullptr, 100, 1, 1));
    EXPECT_STREQ(script.run(), "");
}

}  // namespace
}  // namespace tavro::setup::test
