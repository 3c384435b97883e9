/*
 * Runs the helper's "cmdline" command and checks the line it echoes: empty words and words with
 * blanks or tabs come back in double quotes, which start after a "/p:" or "-o=" prefix, while a
 * word holding its own quote stays bare.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>

namespace {

using tavro::test::ChildProcess;
using tavro::test::helperPath;

TEST(Self, CommandLineQuotesWordsWithBlanksAndEmptyWords)
{
    const std::string helper = helperPath("tavro_platform_helper");
    ChildProcess child(helper, {"cmdline", "plain", "two words", "", "tab\there", "a\"b c", "/p:x y", "-o=a b", "last"});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.readLine(), helper + " cmdline plain \"two words\" \"\" \"tab\there\" a\"b c /p:\"x y\" -o=\"a b\" last");
    EXPECT_EQ(child.readLine(), helper);
    EXPECT_EQ(child.wait(), 0);
}

}  // namespace
