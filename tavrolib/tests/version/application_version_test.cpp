// C00_IsApplicationVersion: the own program's name and version against a
// version or a window of versions.
#include "tavrolib/c00_frame.h"

#include "support/child_process.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// a.b.c.d is the lower version and e.f.g.h the upper one. An a of -1 with an e of -1 leaves only
// the name to match. An e of -1 alone gives a single version.
struct Case {
    std::string name;
    int32_t a, b, c, d, e, f, g, h;
    TavroBool expected;
};

class ApplicationVersionTest : public ::testing::Test {
protected:
    tavro::test::TempRoot root;
};

// This program is file_version_test, version 1.5.3.7.
TEST_F(ApplicationVersionTest, OwnNameAndVersion)
{
    const std::string own = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    const Case cases[] = {
        {own, 1, 0, 0, 0, 2, 0, 0, 0, 1},
        {own, 1, 5, 3, 7, -1, 0, 0, 0, 1},
        {"FILE_VERSION_TEST", 1, 5, 3, 7, -1, 0, 0, 0, 1},
        {own, 1, 5, 3, 8, -1, 0, 0, 0, 0},
        {own, 1, 5, 3, 6, 1, 5, 3, 7, 1},
        {own, 1, 5, 3, 8, 2, 0, 0, 0, 0},
        {own, 1, 4, 0, 0, 1, 5, 3, 6, 0},
        {own, 1, 10, 0, 0, 2, 0, 0, 0, 0},
        {own, -1, 0, 0, 0, -1, 0, 0, 0, 1},
        {"other", -1, 0, 0, 0, -1, 0, 0, 0, 0},
        {"other", 1, 0, 0, 0, 2, 0, 0, 0, 0},
        {own + "x", 1, 5, 3, 7, -1, 0, 0, 0, 0},
        {"", -1, 0, 0, 0, -1, 0, 0, 0, 0},
    };
    for (const Case &t : cases)
        EXPECT_EQ(C00_IsApplicationVersion(t.name.c_str(), t.a, t.b, t.c, t.d, t.e, t.f, t.g, t.h), t.expected)
            << t.name << " " << t.a << "." << t.b << "." << t.c << "." << t.d << " .. " << t.e << "." << t.f << "."
            << t.g << "." << t.h;
}

TEST_F(ApplicationVersionTest, TheStartCallOnlyFillsTheCache)
{
    // A null name gives 0 even with both bounds open.
    EXPECT_EQ(C00_IsApplicationVersion(nullptr, -1, 0, 0, 0, -1, 0, 0, 0), 0);
}

// A second program, version 2.0.0.1, answers for itself.
TEST_F(ApplicationVersionTest, AProgramOfVersion2001)
{
    // The helper reads eight numbers per line and answers "0" or "1" from its own name and
    // version.
    tavro::test::ChildProcess helper(tavro::test::helperPath("tavro_version_helper"), {});
    ASSERT_TRUE(helper.started());
    const std::pair<const char *, const char *> cases[] = {
        {"1 0 0 0 2 0 0 0", "0"},
        {"2 0 0 1 -1 0 0 0", "1"},
        {"1 0 0 0 2 0 0 1", "1"},
        {"2 0 0 0 2 0 1 0", "1"},
    };
    for (auto [line, expected] : cases) {
        helper.sendLine(line);
        EXPECT_EQ(helper.readLine(), expected) << line;
    }
    // The helper ends with exit status 0.
    EXPECT_EQ(helper.wait(), 0);
}

}  // namespace
