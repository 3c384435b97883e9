// Edge cases of the language as small scripts and the variables afterwards:
// argument evaluation, SetInt and Calc, "if" with its condition forms and
// skipping, "goto", functions, the interpreter state and the variable
// tables.
#include "script_fixture.h"

#include "tavrolib/c00_frame.h"

#include <cctype>
#include <climits>
#include <string>
#include <vector>

namespace tavro::setup::test {
namespace {

// One integer the script must leave behind, read by name through the fixture's i() after the run.
struct Expect {
    const char *name;
    int32_t value;
};

// One parameter of EdgeCaseTest: a titled script whose lines end in CRLF, and the integers and
// texts expected afterwards. strs defaults to empty, so most cases list only integers.
struct EdgeCase {
    const char *title;
    const char *text;
    std::vector<Expect> ints;
    std::vector<std::pair<const char *, const char *>> strs = {};
};

class EdgeCaseTest : public ScriptTest, public ::testing::WithParamInterface<EdgeCase> {};

// The title and the variable name go into each failure message, so a broken expectation can be
// traced to its case among the many.
TEST_P(EdgeCaseTest, VariablesAfterwards)
{
    const EdgeCase &c = GetParam();
    run(c.text);
    for (const Expect &e : c.ints)
        EXPECT_EQ(i(e.name), e.value) << c.title << ": " << e.name;
    for (const auto &[name, value] : c.strs)
        EXPECT_EQ(s(name), value) << c.title << ": " << name;
}

// Each case is one script run once from the start. Together they pin rules such as these: an empty
// argument or an unknown name reads as 0 or as empty text. Signs stack, so "-+-7" gives 7. Calc
// wraps in 32 bits and does not trap on a zero divisor. A Calc with a wrong argument count changes
// nothing. A false "if" skips exactly one statement or one braced block. A goto whose label is
// missing ends the run.
INSTANTIATE_TEST_SUITE_P(
    Language, EdgeCaseTest,
    ::testing::Values(
        EdgeCase{"SetInt", "SetInt(Int_00,5)\r\nSetInt(Int_01, 5)\r\nSetInt(Int_02,-+-7)\r\nSetInt(Int_03,)",
                 {{"Int_00", 5}, {"Int_01", 5}, {"Int_02", 7}, {"Int_03", 0}}},
        EdgeCase{"SetInt from a variable", "SetInt(Int_00,9)\r\nSetInt(Int_01,Int_00)\r\nSetInt(Int_02,Nobody)",
                 {{"Int_01", 9}, {"Int_02", 0}}},
        EdgeCase{"integer rule", "StrAddNum(Int_00,Str_00, 5)\r\nStrAddNum(Int_01,Str_01,5x)\r\nStrAddNum(Int_02,Str_02,-12)",
                 {{"Int_00", 1}}, {{"Str_00", "0"}, {"Str_01", "5"}, {"Str_02", "-12"}}},
        EdgeCase{"text rule", "SetString(Str_00,\"lit\")\r\nSetString(Str_01,Str_00)\r\nSetString(Str_02,Nobody)\r\n"
                              "SetString(Str_03,plain)",
                 {}, {{"Str_00", "lit"}, {"Str_01", "lit"}, {"Str_02", ""}, {"Str_03", ""}}},
        EdgeCase{"Calc", "SetInt(Int_01,4)\r\nSetInt(Int_00,1)\r\nCalc(Int_00,+=,Int_01,*,3)\r\nCalc(Int_02,=,7,/,0)\r\n"
                         "Calc(Int_03,=,-7,/,0)\r\nCalc(Int_04,=,7,%,0)\r\nCalc(Int_05,=,-7,%,3)\r\nCalc(Int_06,=,7,/,-2)",
                 {{"Int_00", 13}, {"Int_02", 2147483646}, {"Int_03", -2147483646}, {"Int_04", 0}, {"Int_05", -1},
                  {"Int_06", -3}}},
        EdgeCase{"Calc overflow wraps", "Calc(Int_00,=,2147483647,+,1)\r\nCalc(Int_01,=,65536,*,65536)\r\n"
                                        "Calc(Int_02,=,-2147483648,/,-1)\r\nCalc(Int_03,=,-2147483648,%,-1)",
                 {{"Int_00", INT32_MIN}, {"Int_01", 0}, {"Int_02", INT32_MIN}, {"Int_03", 0}}},
        EdgeCase{"Calc assignments", "SetInt(Int_00,5)\r\nCalc(Int_00,<<=,3)\r\nSetInt(Int_01,-64)\r\nCalc(Int_01,>>=,2)\r\n"
                                     "SetInt(Int_02,-9)\r\nCalc(Int_02,/=,0)\r\nSetInt(Int_03,6)\r\nCalc(Int_03,^=,3)\r\n"
                                     "SetInt(Int_04,7)\r\nCalc(Int_04,%=,0)\r\nCalc(Int_05,=,12,&,10)\r\nCalc(Int_06,=,1,?,2)",
                 {{"Int_00", 40}, {"Int_01", -16}, {"Int_02", -2147483646}, {"Int_03", 5}, {"Int_04", 0},
                  {"Int_05", 8}, {"Int_06", 1}}},
        EdgeCase{"Calc needs three or five arguments", "SetInt(Int_00,3)\r\nCalc(Int_00,=,1,+)\r\nCalc(Int_00,=)",
                 {{"Int_00", 3}}},
        EdgeCase{"if forms", "SetInt(Int_00,3)\r\nif(Int_00==3)\r\nSetInt(Int_01,1)\r\nif(Int_00,==,3)\r\nSetInt(Int_02,1)\r\n"
                             "if(!,Int_00)\r\nSetInt(Int_03,1)\r\nif(!Int_00)\r\nSetInt(Int_04,1)\r\nif(Int_00)\r\nSetInt(Int_05,1)\r\n"
                             "if(Int_00<=2)\r\nSetInt(Int_06,1)\r\nif(Int_00&2)\r\nSetInt(Int_07,1)\r\nif(0||Int_00)\r\nSetInt(Int_08,1)\r\n"
                             "if(Int_00,<>,3)\r\nSetInt(Int_09,1)\r\nif(!,Int_10)\r\nSetInt(Int_10,1)",
                 {{"Int_01", 1}, {"Int_02", 1}, {"Int_03", 0}, {"Int_04", 0}, {"Int_05", 1}, {"Int_06", 0},
                  {"Int_07", 1}, {"Int_08", 1}, {"Int_09", 0}, {"Int_10", 1}}},
        EdgeCase{"false if skips a block with nested braces and ifs",
                 "if(0)\r\n{\r\nSetInt(Int_00,1)\r\n{\r\nSetInt(Int_01,1)\r\n}\r\nif(1)\r\nSetInt(Int_02,1)\r\n}\r\nSetInt(Int_03,1)",
                 {{"Int_00", 0}, {"Int_01", 0}, {"Int_02", 0}, {"Int_03", 1}}},
        EdgeCase{"quoted and commented braces do not count",
                 "if(0)\r\n{\r\nSetString(Str_00,\"}\")\r\n// }\r\nSetInt(Int_00,1)\r\n}\r\nSetInt(Int_01,1)",
                 {{"Int_00", 0}, {"Int_01", 1}}},
        EdgeCase{"true if runs the block", "if(1)\r\n{\r\nSetInt(Int_00,1)\r\n}\r\nSetInt(Int_01,1)",
                 {{"Int_00", 1}, {"Int_01", 1}}},
        EdgeCase{"if followed by if skips only that if", "if(0)\r\nif(1)\r\nSetInt(Int_00,1)\r\nSetInt(Int_01,1)",
                 {{"Int_00", 1}, {"Int_01", 1}}},
        EdgeCase{"false if skips comment lines before its statement",
                 "if(0)\r\n// note\r\n\r\nSetInt(Int_00,1)\r\nSetInt(Int_01,1)", {{"Int_00", 0}, {"Int_01", 1}}},
        EdgeCase{"goto a label on its own line",
                 "goto(done)\r\nSetInt(Int_00,1)\r\n  done:\r\nSetInt(Int_01,1)", {{"Int_00", 0}, {"Int_01", 1}}},
        EdgeCase{"goto whose first label occurrence is no target ends the run",
                 "SetString(Str_00,\"x\")  done:\r\ngoto(done)\r\nSetInt(Int_00,1)\r\ndone:\r\nSetInt(Int_01,1)",
                 {{"Int_00", 0}, {"Int_01", 0}}},
        EdgeCase{"goto to a missing label ends the run", "goto(nowhere)\r\nSetInt(Int_00,1)", {{"Int_00", 0}}},
        EdgeCase{"a loop", "loop:\r\nCalc(Int_00,+=,1)\r\nif(Int_00<100)\r\ngoto(loop)\r\nSetInt(Int_01,Int_00)",
                 {{"Int_01", 100}}},
        EdgeCase{"return ends the run", "SetInt(Int_00,1)\r\nreturn()\r\nSetInt(Int_01,1)", {{"Int_00", 1}, {"Int_01", 0}}},
        EdgeCase{"a name that is not a variable is not written", "SetInt(Nobody,1)\r\nSetString(Nothing,\"x\")", {}},
        EdgeCase{"strings are cut to the capacity",
                 "SetString(Str_00,\"0123456789\")\r\nStrAdd(Int_00,Str_00,Str_00)\r\nStrAdd(Int_01,Str_01,\"abcdef\",3)",
                 {{"Int_00", 20}, {"Int_01", 3}}, {{"Str_00", "01234567890123456789"}, {"Str_01", "abc"}}}),
    [](const ::testing::TestParamInfo<EdgeCase> &info) {
        // Builds the gtest name for a case from its title by turning every character that is not a
        // letter or digit into an underscore, so "Calc overflow wraps" becomes
        // "Calc_overflow_wraps". Titles must stay distinct after this, because gtest refuses
        // duplicate parameter names.
        std::string name;
        // The cast to unsigned char is needed because std::isalnum has undefined behaviour for
        // negative char values.
        for (const char *p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A function has no end of its own. Running from InstallControls, its statements run and the next
// "#function" line does not stop them. The run then returns "Next". Init never runs, so Int_00
// stays 0. The second run returns null and leaves Int_03 at 0.
TEST_F(ScriptTest, FunctionsRunOnIntoTheNextOne)
{
    ASSERT_TRUE(open("#function(Init)\r\nSetInt(Int_00,1)\r\nreturn()\r\n#function(InstallControls)\r\n"
                     "SetInt(Int_01,1)\r\n#function(Next)\r\nSetInt(Int_02,1)\r\nReturn()\r\nSetInt(Int_03,1)"));
    EXPECT_TRUE(script.hasFunctions());
    ASSERT_TRUE(script.findFunction("Install"));  // compared over the length of the name
    EXPECT_STREQ(script.run(), "Next");
    EXPECT_EQ(script.run(), nullptr);
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(i("Int_01"), 1);
    EXPECT_EQ(i("Int_02"), 1);
    EXPECT_EQ(i("Int_03"), 0);
    // A name that no function starts with is not found. An empty name counts as found and leaves
    // the position where it was.
    EXPECT_FALSE(script.findFunction("Missing"));
    int64_t before = script.position();
    EXPECT_TRUE(script.findFunction(""));
    EXPECT_EQ(script.position(), before);
}

// Command names are compared with case. "RETURN" and "setint" are not the built-ins, so each run
// stops and returns the name exactly as written. The last run returns "" at the end of the text.
// Lowercase "int_00" is a different variable, so Int_00 stays 0.
TEST_F(ScriptTest, CommandNamesDistinguishCase)
{
    run("return()\r\n");
    ASSERT_TRUE(open("RETURN()\r\nsetint(Int_00,1)\r\nSetInt(int_00,1)"));
    EXPECT_STREQ(script.run(), "RETURN");
    EXPECT_STREQ(script.run(), "setint");
    EXPECT_STREQ(script.run(), "");
    EXPECT_EQ(i("Int_00"), 0);
}

// In state 2 the run returns null before the first statement, so Int_00 is never set. In state 1
// the run works normally. The state reads 0 once the run has returned "X".
TEST_F(ScriptTest, StateTwoEndsEveryRunAndStateOneIsReset)
{
    ASSERT_TRUE(open("SetInt(Int_00,1)\r\nX()\r\nSetInt(Int_01,1)"));
    script.setState(2);
    EXPECT_EQ(script.run(), nullptr);
    EXPECT_EQ(i("Int_00"), 0);
    script.setState(1);
    EXPECT_STREQ(script.run(), "X");
    EXPECT_EQ(script.state(), 0);
    EXPECT_STREQ(script.run(), "");
    EXPECT_EQ(i("Int_01"), 1);
}

// The goto loop never ends by itself. With a limit of 10000 statements the run gives up and
// returns "" instead of hanging the test.
TEST_F(ScriptTest, StatementLimitEndsEndlessLoops)
{
    ASSERT_TRUE(open("loop:\r\ngoto(loop)"));
    script.setStatementLimit(10000);
    EXPECT_STREQ(script.run(), "");
}

// Here the tables take only two integers and two strings, as the -1 from the third defineInt
// shows.
TEST_F(ScriptTest, VariablesBoundToTheHostAndOwnedByTheTable)
{
    ASSERT_TRUE(script.open("X()12345", 8, 2, 2));
    int32_t cell = 7;
    char text[11] = "host";
    // Binding a host cell returns its index and leaves the host's 7 in place. The initial 99
    // applies only to a variable the table owns, as "Owned" shows with its 5.
    EXPECT_EQ(script.defineInt("Bound", &cell, false, 99), 0);
    EXPECT_EQ(cell, 7);
    EXPECT_EQ(script.defineInt("Owned", nullptr, false, 5), 1);
    EXPECT_EQ(script.getInt("Owned"), 5);
    EXPECT_EQ(script.defineInt("Third", nullptr, true, 1), -1);  // beyond the capacity
    EXPECT_EQ(script.defineStr("Text", text, 10, nullptr), 0);
    EXPECT_STREQ(script.getStr("Text"), "host");
    // A duplicate name is refused with -1 before anything is stored.
    EXPECT_EQ(script.defineStr("Text", nullptr, 5, "x"), -1);  // the name exists
    // An owned string gets the capacity given, so the initial text is cut to "abc".
    EXPECT_EQ(script.defineStr("Small", nullptr, 3, "abcdef"), 1);
    EXPECT_STREQ(script.getStr("Small"), "abc");
    EXPECT_EQ(script.strCapacity("Small"), 3);
    script.setInt("Bound", 42);
    EXPECT_EQ(cell, 42);
    // The bound buffer has 11 bytes for a capacity of 10, which leaves room for the terminator.
    // Writing 13 characters keeps only the first 10.
    script.setStr("Text", "0123456789ABC");
    EXPECT_STREQ(text, "0123456789");
    script.setInt("bound", 1);  // case distinguished
    EXPECT_EQ(cell, 42);
    EXPECT_EQ(script.getInt("Missing"), 0);
    EXPECT_EQ(script.getStr("Missing"), nullptr);
    EXPECT_EQ(script.strCapacity("Missing"), 0);
    // Closing drops the table but not the host's memory. The cell keeps 42, while lookups by name
    // now give 0.
    script.close();
    EXPECT_EQ(cell, 42);
    EXPECT_EQ(script.getInt("Bound"), 0);
}

TEST_F(ScriptTest, LanguageTextArguments)
{
    // A quoted "@12" is plain text and is not checked here. An unquoted "@x" resolves like "@0":
    // it is an unknown variable, so the text is empty.
    run("SetString(Str_00,@0)\r\nSetString(Str_01,\"@12\")\r\nSetString(Str_02,@x)");
    EXPECT_EQ(s("Str_00"), "");  // "@0" names no text: the variable "@0" does not exist
    EXPECT_EQ(s("Str_02"), "");
}

// A command that is handed over is returned by name and is not executed, so SetInt leaves Int_00
// at 0. Handing over the file family does the same for IsFile. StrAddNum is in neither, so it runs
// and sets Int_01 to 1.
TEST_F(ScriptTest, TakeOversHandCommandsToTheHost)
{
    ASSERT_TRUE(open("SetInt(Int_00,1)\r\nStrAddNum(Int_01,Str_00,5)\r\nIsFile(Int_02,\"/\")"));
    script.handOver("SetInt");
    script.handOverFamilies(kFamilyFiles);
    EXPECT_STREQ(script.run(), "SetInt");
    EXPECT_STREQ(script.run(), "IsFile");
    EXPECT_STREQ(script.run(), "");
    EXPECT_EQ(i("Int_00"), 0);
    EXPECT_EQ(i("Int_01"), 1);
}

// The terminate flag is global to the process. It is cleared with 0 before and after the run so
// other tests do not inherit it. As used here, an argument of -1 reads the flag.
TEST_F(ScriptTest, ExitApplicationSetsTheTerminateFlagAndGoesToTheHost)
{
    C00_ApplicationTerminateFlag(0);
    run("ExitApplication()\r\nSetInt(Int_00,1)");
    EXPECT_TRUE(C00_ApplicationTerminateFlag(-1));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], "ExitApplication");
    EXPECT_EQ(i("Int_00"), 1);  // the test's loop went on after the hand-over
    C00_ApplicationTerminateFlag(0);
}

}  // namespace
}  // namespace tavro::setup::test
