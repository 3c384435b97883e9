#include "platform/places.h"
#include "support/scoped_env.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tavro::platform::runtimeFolder;
using tavro::platform::sessionKey;

mode_t modeOf(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

class RuntimeFolder : public ::testing::Test {
protected:
    tavro::test::TempRoot root;
    tavro::test::ScopedEnv env;

    // Leaves the root and points the temporary and runtime variables into it.
    void leaveRoot(const std::string &xdgRuntimeDir)
    {
        env.unset("TAVRO_ROOT");
        fs::create_directories(tmp());
        env.set("TMPDIR", tmp());
        env.set("XDG_RUNTIME_DIR", xdgRuntimeDir);
    }
    std::string tmp() const { return root.path() + "/t"; }
    std::string fallback() const { return tmp() + "/tavro-" + std::to_string(geteuid()); }
};

TEST_F(RuntimeFolder, UnderTheRootIsPrivate)
{
    env.set("XDG_RUNTIME_DIR", "/nowhere");
    const std::string expected = root.path() + "/run/tavro/";
    EXPECT_EQ(runtimeFolder(), expected);
    EXPECT_EQ(modeOf(expected), S_IFDIR | 0700);

    // A folder left open to others is closed again.
    chmod(expected.c_str(), 0755);
    EXPECT_EQ(runtimeFolder(), expected);
    EXPECT_EQ(modeOf(expected), S_IFDIR | 0700);
}

TEST_F(RuntimeFolder, XdgRuntimeDirWhenUsable)
{
    const std::string xdg = root.path() + "/xdg";
    fs::create_directory(xdg);
    chmod(xdg.c_str(), 0700);
    leaveRoot(xdg);
    EXPECT_EQ(runtimeFolder(), xdg + "/tavro/");
    EXPECT_EQ(modeOf(xdg + "/tavro"), S_IFDIR | 0700);

    for (const std::string &bad : {std::string("relative/run"), root.path() + "/missing", std::string()}) {
        env.set("XDG_RUNTIME_DIR", bad);
        EXPECT_EQ(runtimeFolder(), fallback() + "/") << bad;
    }
    env.unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtimeFolder(), fallback() + "/");
    EXPECT_EQ(modeOf(fallback()), S_IFDIR | 0700);
}

TEST_F(RuntimeFolder, PlantedFolderIsRefused)
{
    leaveRoot("");
    const std::string target = root.path() + "/target";
    fs::create_directory(target);

    fs::create_directory_symlink(target, fallback());
    EXPECT_EQ(runtimeFolder(), "");
    fs::remove(fallback());

    fs::create_directory(fallback());
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root to plant";
    ASSERT_EQ(chown(fallback().c_str(), 65534, 65534), 0);
    EXPECT_EQ(runtimeFolder(), "");
}

TEST_F(RuntimeFolder, SessionKeyTellsRootsApart)
{
    const std::string first = sessionKey();
    EXPECT_EQ(sessionKey(), first);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_FALSE(first.empty());
    {
        tavro::test::TempRoot other;
        EXPECT_NE(sessionKey(), first);
    }
    EXPECT_EQ(sessionKey(), first);
}

}  // namespace
