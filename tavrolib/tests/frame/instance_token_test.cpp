#include "support/child_process.h"
#include "support/temp_root.h"
#include "tavrolib/c00_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tavro::test::ChildProcess;
using tavro::test::helperPath;

class InstanceToken : public ::testing::Test {
protected:
    tavro::test::TempRoot root;

    // A second program that started the library; `ask` sends it a command.
    std::string ask(ChildProcess &child, const std::string &command)
    {
        child.sendLine(command);
        return child.readLine();
    }
};

TEST_F(InstanceToken, ClaimIsSeenByAnotherProcess)
{
    ChildProcess other(helperPath("tavro_frame_helper"), {});
    ASSERT_TRUE(other.started());
    EXPECT_EQ(ask(other, "claim TOKEN_A"), "0");
    EXPECT_EQ(ask(other, "test TOKEN_A"), "1");

    EXPECT_EQ(C00_TestApplicationRunning("TOKEN_A"), 1);
    EXPECT_EQ(C00_ApplicationIsRunning("TOKEN_A", 0), 1);
    EXPECT_EQ(C00_TestApplicationRunning("TOKEN_B"), 0);
}

TEST_F(InstanceToken, ReleasedWhenTheHolderEnds)
{
    {
        ChildProcess other(helperPath("tavro_frame_helper"), {});
        EXPECT_EQ(ask(other, "claim TOKEN_C"), "0");
        other.kill();
    }
    EXPECT_EQ(C00_TestApplicationRunning("TOKEN_C"), 0);
    EXPECT_EQ(C00_ApplicationIsRunning("TOKEN_C", 0), 0);
}

TEST_F(InstanceToken, MarkerModeCountsOnlyWhileTheMarkerExists)
{
    ChildProcess first(helperPath("tavro_frame_helper"), {});
    ChildProcess second(helperPath("tavro_frame_helper"), {});
    EXPECT_EQ(ask(first, "claim @MARKED"), "0");
    std::filesystem::path marker = std::filesystem::path(root.path()) / "tmp" / "MARKED";
    EXPECT_TRUE(std::filesystem::exists(marker));

    EXPECT_EQ(ask(second, "test @MARKED"), "1");
    EXPECT_EQ(ask(second, "claim @MARKED"), "1");

    // The first program gives the token up: its marker goes, and although
    // the token is still held, nobody counts as running any more.
    EXPECT_EQ(ask(first, "release @MARKED"), "1");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(ask(second, "test @MARKED"), "0");
    EXPECT_EQ(ask(second, "claim @MARKED"), "0");
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(InstanceToken, ProgramClaimsItsOwnIdentifierAtStart)
{
    ChildProcess other(helperPath("tavro_frame_helper"), {});
    EXPECT_EQ(ask(other, "appid"), "APPID031207_TAVRO_FRAME_HELPER");
    EXPECT_EQ(C00_TestApplicationRunning("APPID031207_TAVRO_FRAME_HELPER"), 1);
    other.wait();
    EXPECT_EQ(C00_TestApplicationRunning("APPID031207_TAVRO_FRAME_HELPER"), 0);
}

// The library claimed this program's token when it was loaded, in the
// session it started in (not a TempRoot of a fixture).
TEST(OwnInstanceToken, IsHeldByThisProgram)
{
    EXPECT_EQ(C00_TestApplicationRunning(nullptr), 1);
    EXPECT_EQ(C00_ApplicationIsRunning(nullptr, 1), 1);
}

}  // namespace
