/*
 * Tests runtimeFolder(), sessionCandidate() and sessionKey(). Under the test root, the runtime
 * folder is run/tavro inside the root, kept at mode 0700. Otherwise sessionCandidate picks the
 * tavro subfolder of XDG_RUNTIME_DIR, or else of the /run/user folder. Either one is taken only if
 * it is absolute, exists, belongs to this user and is closed to group and others; failing both,
 * the per-user tavro-<uid> folder in TMPDIR is used. sessionKey is a stable hex text that differs
 * between roots.
 */
#include "platform/places.h"
#include "support/scoped_env.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tavro::platform::runtimeFolder;
using tavro::platform::sessionCandidate;
using tavro::platform::sessionKey;

mode_t modeOf(const std::string &path)
{
    struct stat st {};
    // lstat does not follow links, so a planted link reports as a link, not as the folder it
    // points to.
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
    // A folder in the root with `mode`, given to `owner` unless it is ours.
    std::string folder(const std::string &name, mode_t mode, uid_t owner = geteuid()) const
    {
        const std::string path = root.path() + "/" + name;
        fs::create_directory(path);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        // A gid of -1 leaves the group unchanged; handing the folder to another uid only works as
        // root.
        EXPECT_EQ(chown(path.c_str(), owner, gid_t(-1)), 0);
        return path;
    }
    std::string tmp() const { return root.path() + "/t/"; }
    std::string fallback() const { return tmp() + "tavro-" + std::to_string(geteuid()); }
};

TEST_F(RuntimeFolder, UnderTheRootIsPrivate)
{
    // Under the root, XDG_RUNTIME_DIR is ignored.
    env.set("XDG_RUNTIME_DIR", "/nowhere");
    const std::string expected = root.path() + "/run/tavro/";
    EXPECT_EQ(runtimeFolder(), expected);
    EXPECT_EQ(modeOf(expected), S_IFDIR | 0700);

    // A folder left open to others is closed again.
    chmod(expected.c_str(), 0755);
    EXPECT_EQ(runtimeFolder(), expected);
    EXPECT_EQ(modeOf(expected), S_IFDIR | 0700);
}

TEST_F(RuntimeFolder, SessionFolderOnlyWhenOursAndClosed)
{
    const std::string xdg = folder("xdg", 0700), runUser = folder("run-user", 0700);
    const std::string worldWritable = folder("open", 0777), groupWritable = folder("group", 0770);
    const std::string missing = root.path() + "/missing";
    // The cases show the order: the XDG value if usable, then the run-user folder if usable, then
    // the TMPDIR fallback. An empty XDG value is treated like an unset one, and a trailing slash
    // is not doubled.
    struct Case {
        std::optional<std::string> xdg;
        std::string runUser;
        std::string expected;
    } cases[] = {
        {xdg, runUser, xdg + "/tavro"},
        {xdg + "/", missing, xdg + "/tavro"},
        {worldWritable, runUser, runUser + "/tavro"},
        {groupWritable, runUser, runUser + "/tavro"},
        {std::string("relative/run"), runUser, runUser + "/tavro"},
        {missing, runUser, runUser + "/tavro"},
        {std::string(), runUser, runUser + "/tavro"},
        {std::nullopt, runUser, runUser + "/tavro"},
        {std::nullopt, missing, fallback()},
        {worldWritable, groupWritable, fallback()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sessionCandidate(c.xdg ? c.xdg->c_str() : nullptr, c.runUser, tmp()), c.expected)
            << (c.xdg ? *c.xdg : "(unset)") << " | " << c.runUser;
}

TEST_F(RuntimeFolder, SessionFolderOfAnotherUserIsPassedOver)
{
    // Making a folder owned by another uid needs root, so the test is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root to make";
    const std::string theirs = folder("theirs", 0700, 65534), runUser = folder("run-user", 0700);
    EXPECT_EQ(sessionCandidate(theirs.c_str(), runUser, tmp()), runUser + "/tavro");
    // When both candidates belong to another user, only the fallback remains.
    EXPECT_EQ(sessionCandidate(theirs.c_str(), theirs, tmp()), fallback());
}

TEST_F(RuntimeFolder, XdgRuntimeDirIsUsed)
{
    const std::string xdg = folder("xdg", 0700);
    leaveRoot(xdg);
    // runtimeFolder adds a trailing slash, which sessionCandidate's answers lack, and creates the
    // folder at 0700.
    EXPECT_EQ(runtimeFolder(), xdg + "/tavro/");
    EXPECT_EQ(modeOf(xdg + "/tavro"), S_IFDIR | 0700);
}

// The machine's own /run/user/UID comes before the fallback; where it is a
// session folder, the fallback cannot be reached from here.
class RuntimeFallback : public RuntimeFolder {
protected:
    void SetUp() override
    {
        leaveRoot("");
        // An empty XDG value leaves /run/user or the fallback; if this machine's /run/user folder
        // qualifies, the fallback cannot be tested.
        if (sessionCandidate(nullptr, "/run/user/" + std::to_string(geteuid()), tmp()) != fallback())
            GTEST_SKIP() << "this session has /run/user/" << geteuid() << ", which is used before the fallback";
    }
};

TEST_F(RuntimeFallback, IsMadePrivate)
{
    EXPECT_EQ(runtimeFolder(), fallback() + "/");
    EXPECT_EQ(modeOf(fallback()), S_IFDIR | 0700);
}

TEST_F(RuntimeFallback, PlantedFolderIsRefused)
{
    const std::string target = root.path() + "/target";
    fs::create_directory(target);

    fs::create_directory_symlink(target, fallback());
    // A link in place of the fallback folder gives no runtime folder at all.
    EXPECT_EQ(runtimeFolder(), "");
    fs::remove(fallback());

    fs::create_directory(fallback());
    chmod(fallback().c_str(), 0777);
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder of another user needs root to plant";
    ASSERT_EQ(chown(fallback().c_str(), 65534, 65534), 0);
    // A world-writable folder of another user is refused and its mode is not changed.
    EXPECT_EQ(runtimeFolder(), "");
    EXPECT_EQ(modeOf(fallback()), S_IFDIR | 0777) << "another user's folder is left alone";
}

TEST_F(RuntimeFolder, SessionKeyTellsRootsApart)
{
    // The key is non-empty lowercase hex, the same on every call, different while another root is
    // in effect, and the same again after that root is gone.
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
