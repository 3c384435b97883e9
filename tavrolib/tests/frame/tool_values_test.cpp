#include "core/frame/tool_values.h"

#include <gtest/gtest.h>

// This test links the compiled-in copy, which carries the tool values.
TEST(ToolValues, CompiledInCopyUsesTheToolValues)
{
    EXPECT_TRUE(tavro::tool::isToolBuild());
    EXPECT_EQ(tavro::tool::headerIdentification(1), "");
    EXPECT_EQ(tavro::tool::runningMutexName(), "THIS_MY_APP");
    EXPECT_TRUE(tavro::tool::driveAllowed(""));
    EXPECT_FALSE(tavro::tool::driveAllowed("/var/lib/tavro/db"));
}
