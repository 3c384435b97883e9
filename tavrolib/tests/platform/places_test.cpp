/*
 * Tests specialFolder(), which maps folder numbers to paths ending in a slash, and returns empty
 * text for numbers without a place. While the test root is in effect, every place lies under it,
 * whatever HOME, XDG or TMPDIR say. A user-dirs.dirs file in the config folder can rename the user
 * folders. Without the root, the XDG variables are used when their values are usable. The
 * temporary folder is a per-user, owner-only folder inside TMPDIR, and a planted link there is
 * passed over.
 */
#include "platform/places.h"
#include "support/scoped_env.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tavro::platform::specialFolder;

class SpecialFolders : public ::testing::Test {
protected:
    tavro::test::TempRoot root;
    tavro::test::ScopedEnv env;

    // Writes the XDG user-dirs file into `configHome`.
    static void writeUserDirs(const fs::path &configHome, const std::string &text)
    {
        fs::create_directories(configHome);
        // The file is named user-dirs.dirs and is written in the given config folder.
        std::ofstream(configHome / "user-dirs.dirs") << text;
    }
};

TEST_F(SpecialFolders, EveryPlaceLiesUnderTheRoot)
{
    // The environment outside the root must not leak in.
    env.set("HOME", "/nowhere/home");
    env.set("XDG_CONFIG_HOME", "/nowhere/config");
    env.set("XDG_DATA_HOME", "/nowhere/data");
    env.set("XDG_CACHE_HOME", "/nowhere/cache");
    // Even a TMPDIR of / is ignored while the root is in effect.
    env.set("TMPDIR", "/");

    const struct {
        int number;
        const char *suffix;
    } cases[] = {
        {0, "/"},
        {1, "/etc/"},
        {2, "/opt/"},
        {3, "/usr/lib/"},
        {10, "/tmp/"},
        {100, "/home/.config/"},
        {103, "/home/.local/"},
        {104, "/home/.local/share/"},
        {105, "/home/.cache/"},
        {107, "/home/Pictures/"},
        {108, "/home/Music/"},
        {109, "/home/Videos/"},
        {1001, "/home/Desktop/"},
        {1002, "/home/.local/share/applications/"},
        {1003, "/home/.local/share/applications/"},
        {1004, "/home/.config/autostart/"},
        {1006, "/home/Documents/"},
        {1007, "/home/Templates/"},
        {1099, "/home/.local/share/Trash/"},
        {2004, "/usr/share/fonts/"},
        {4002, "/opt/"},
        {4100, "/var/lib/"},
        {5002, "/usr/share/applications/"},
        {5003, "/usr/share/applications/"},
        {5004, "/etc/xdg/autostart/"},
    };
    // Several numbers share a folder, such as 1002 and 1003, and each answer ends in a slash.
    for (const auto &c : cases)
        EXPECT_EQ(specialFolder(c.number), root.path() + c.suffix) << "folder " << c.number;
    // Asking for the temporary folder also creates it.
    EXPECT_TRUE(fs::is_directory(root.path() + "/tmp"));
}

TEST_F(SpecialFolders, NumbersWithoutAPlaceGiveEmptyText)
{
    // Numbers between or beyond the known ones, including negatives, give empty text.
    for (int number : {-1, 4, 11, 101, 102, 106, 110, 111, 200, 201, 1005, 1008, 2001, 2003, 2005, 2006,
                       2007, 4102, 4107, 4108, 4109, 5001, 5006, 5007, 5100, 99999})
        EXPECT_EQ(specialFolder(number), "") << "folder " << number;
}

TEST_F(SpecialFolders, UserDirsFileNamesTheUserFolders)
{
    // The file tests a comment line, leading blanks, escaped quotes, a relative value, a repeated
    // key and $HOME alone.
    writeUserDirs(root.path() + "/home/.config",
                  "# written by the desktop\n"
                  "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                  "  XDG_DOCUMENTS_DIR=\"/data/docs/\"\n"
                  "XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n"
                  "XDG_PICTURES_DIR=\"relative/pictures\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME/old\"\n"
                  "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n"
                  "XDG_TEMPLATES_DIR=\"$HOME/\"\n");
    const std::string home = root.path() + "/home/";
    EXPECT_EQ(specialFolder(1001), home + "Schreibtisch/");
    EXPECT_EQ(specialFolder(1006), root.path() + "/data/docs/");  // absolute, kept under the root
    EXPECT_EQ(specialFolder(108), home + "My \"Music\"/");
    EXPECT_EQ(specialFolder(107), home + "Pictures/");  // invalid value: the usual folder
    EXPECT_EQ(specialFolder(109), home + "Filme/");     // the last line wins
    // $HOME with nothing after it names the home folder itself.
    EXPECT_EQ(specialFolder(1007), home);
}

TEST_F(SpecialFolders, WithoutRootTheXdgVariablesAreHonoured)
{
    const std::string base = root.path();
    // Without the root, absolute system folders are used as they are.
    env.unset("TAVRO_ROOT");
    env.set("HOME", base + "/h");
    env.set("XDG_CONFIG_HOME", base + "/cfg");
    env.set("XDG_DATA_HOME", base + "/data/");
    env.set("XDG_CACHE_HOME", base + "/cache");
    fs::create_directories(base + "/t");
    env.set("TMPDIR", base + "/t");
    writeUserDirs(base + "/cfg", "XDG_DESKTOP_DIR=\"/elsewhere/desk\"\n");

    EXPECT_EQ(specialFolder(0), "/");
    EXPECT_EQ(specialFolder(2), "/opt/");
    EXPECT_EQ(specialFolder(4100), "/var/lib/");
    // The temporary folder is a folder named tavro-<effective uid> in TMPDIR, with tmp inside it.
    EXPECT_EQ(specialFolder(10), base + "/t/tavro-" + std::to_string(geteuid()) + "/tmp/");
    EXPECT_EQ(specialFolder(100), base + "/cfg/");
    EXPECT_EQ(specialFolder(1004), base + "/cfg/autostart/");
    // A trailing slash in the variable is not doubled.
    EXPECT_EQ(specialFolder(104), base + "/data/");
    // Trash is derived from the data folder, and autostart from the config folder.
    EXPECT_EQ(specialFolder(1099), base + "/data/Trash/");
    EXPECT_EQ(specialFolder(105), base + "/cache/");
    // An absolute user-dirs value is used as it stands when no root is in effect.
    EXPECT_EQ(specialFolder(1001), "/elsewhere/desk/");
    EXPECT_EQ(specialFolder(1006), base + "/h/Documents/");
}

TEST_F(SpecialFolders, WithoutRootUnusableVariablesFallBack)
{
    const std::string base = root.path();
    env.unset("TAVRO_ROOT");
    env.set("HOME", base + "/h");
    env.set("XDG_CONFIG_HOME", "relative/cfg");  // only absolute values count
    env.unset("XDG_DATA_HOME");
    // An empty value counts as unset.
    env.set("XDG_CACHE_HOME", "");
    env.set("TMPDIR", base + "/missing");

    EXPECT_EQ(specialFolder(100), base + "/h/.config/");
    EXPECT_EQ(specialFolder(104), base + "/h/.local/share/");
    EXPECT_EQ(specialFolder(105), base + "/h/.cache/");
    // A TMPDIR naming a missing folder falls back to /tmp/.
    EXPECT_EQ(tavro::platform::temporaryBase(), "/tmp/");
}

// Every user of a workstation shares $TMPDIR: the temporary folder is a
// private folder of the user's own there, and a name another user took
// first (or planted as a link) is never used.
TEST_F(SpecialFolders, TemporaryFolderIsTheUsersOwn)
{
    const std::string shared = root.path() + "/shared";
    fs::create_directory(shared);
    // A sticky folder open to everyone, as a shared temporary folder usually is.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    env.unset("TAVRO_ROOT");
    env.set("TMPDIR", shared);
    const std::string user = shared + "/tavro-" + std::to_string(geteuid());

    EXPECT_EQ(specialFolder(10), user + "/tmp/");
    for (const std::string &folder : {user, user + "/tmp"})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;

    // Left open to others by hand: closed again.
    fs::permissions(user, fs::perms::all);
    EXPECT_EQ(specialFolder(10), user + "/tmp/");
    EXPECT_EQ(fs::status(user).permissions(), fs::perms::owner_all);

    // Planted as a link to a folder of someone else's choosing.
    fs::remove_all(user);
    const std::string target = root.path() + "/target";
    fs::create_directory(target);
    fs::create_directory_symlink(target, user);
    const std::string own = specialFolder(10);
    // The link is not followed: a fresh folder whose name starts with the user folder's name and a
    // dash is made instead.
    EXPECT_TRUE(own.starts_with(user + "-")) << own;
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
    // Nothing was created in the link's target.
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_EQ(specialFolder(10), own) << "one folder for the whole program";
}

}  // namespace
