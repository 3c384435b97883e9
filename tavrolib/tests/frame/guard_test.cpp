// The guard of the C interface: an exception inside an exported function
// becomes the function's failure result and never reaches the caller.
#include "core/frame/guard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Guard, ExceptionsBecomeTheFailureResult)
{
    errno = 0;
    EXPECT_EQ(tavro::guarded<int>([]() -> int { throw std::bad_alloc(); }), 0);
    EXPECT_EQ(errno, ENOMEM);

    errno = 0;
    EXPECT_EQ(tavro::guarded<const char *>([]() -> const char * {
                  std::string huge;
                  huge.reserve(huge.max_size() + 1);  // std::length_error
                  return "never";
              }),
              nullptr);
    EXPECT_EQ(errno, EINVAL);

    bool reached = false;
    tavro::guarded<void>([&] {
        reached = true;
        throw std::runtime_error("inside");
    });
    EXPECT_TRUE(reached);
}

TEST(Guard, ResultsPassThroughUnchanged)
{
    EXPECT_EQ(tavro::guarded<int>([] { return 42; }), 42);
    EXPECT_EQ(tavro::guarded<std::size_t>([] { return std::vector<int>(3).size(); }), 3u);
}

}  // namespace
