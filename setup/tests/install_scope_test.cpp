// Whom an installation is for: a user who cannot write the product's
// default destination installs for themselves where the script allows it;
// root's menu entries go where every user sees them.
#include "install_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace tavro::setup::test {

namespace {

// TAVRO_INSTALL_AS for one test.
class InstallingAs {
public:
    // Sets TAVRO_INSTALL_AS for the object's lifetime, replacing any earlier value; the destructor
    // removes it, so a failed assertion that returns early still leaves the next test without it.
    explicit InstallingAs(const char *who) { setenv("TAVRO_INSTALL_AS", who, 1); }
    ~InstallingAs() { unsetenv("TAVRO_INSTALL_AS"); }
    // Copying is deleted so that only one object ever unsets the variable.
    InstallingAs(const InstallingAs &) = delete;
    InstallingAs &operator=(const InstallingAs &) = delete;
};

// One case of the destination test: the environment and the sSetApplicationProperties arguments it
// uses, and the Str_ExePath it must yield.
struct Destination {
    const char *name;
    const char *installer;  // TAVRO_INSTALL_AS, null for none
    const char *flags;      // the path flags of sSetApplicationProperties
    const char *folder;     // its data folder argument
    const char *expected;   // Str_ExePath below the root
};

// The cases change one thing at a time from a user with flags 65536 and no folder: the flags, a
// named folder, or who installs. Expected paths are relative to the test's root, so
// "/opt/TAVRO/demo/" means root.path() + "/opt/TAVRO/demo/".
const Destination kDestinations[] = {
    {"UserWithPermissionInstallsForThemselves", "user", "65536", "", "/home/.local/opt/TAVRO/demo/"},
    {"UserWithSelfContainedModeInstallsForThemselves", "user", "5", "", "/home/.local/opt/TAVRO/demo/"},
    {"UserWithoutPermissionKeepsTheDefault", "user", "0", "", "/opt/TAVRO/demo/"},
    {"UserKeepsAFolderTheScriptNames", "user", "65536", "/opt/Chosen/", "/opt/Chosen/"},
    {"RootKeepsTheDefault", "root", "65536", "", "/opt/TAVRO/demo/"},
    {"PlainRunKeepsTheDefault", nullptr, "65536", "", "/opt/TAVRO/demo/"},
};

// Lets gtest print a case by its name instead of its raw bytes in failure messages.
void PrintTo(const Destination &destination, std::ostream *out) { *out << destination.name; }

// A folder a script names, below the test's root.
class ScopeTest : public InstallTest {
protected:
    // An empty folder gives an empty string, so the script passes "" and keeps the default
    // destination; any other folder gets the root in front, so "/opt/Chosen/" becomes root.path()
    // + "/opt/Chosen/".
    std::string underRoot(const char *folder) { return *folder ? root.path() + folder : std::string(); }
};

class InstallDestination : public ScopeTest, public ::testing::WithParamInterface<Destination> {};

TEST_P(InstallDestination, GoesWhereTheInstallerMayWrite)
{
    const Destination &d = GetParam();
    // A null installer leaves the variable unset, which is the plain-run case.
    if (d.installer)
        setenv("TAVRO_INSTALL_AS", d.installer, 1);
    // The script only sets the properties; Str_ExePath is read once the run is over.
    ASSERT_TRUE(open(std::string("#function(Main)\r\nsSetApplicationProperties(") + d.flags +
                     ",\"TAVRO\",\"Demo\",\"demo\",\"" + underRoot(d.folder) + "\")\r\nreturn()"));
    ASSERT_EQ(InstallRunnerRun(runner, "Main"), 1);
    unsetenv("TAVRO_INSTALL_AS");
    EXPECT_EQ(s("Str_ExePath"), root.path() + d.expected);
}

// The last argument names each instantiated test after its case, e.g.
// Setup/InstallDestination.GoesWhereTheInstallerMayWrite/RootKeepsTheDefault.
INSTANTIATE_TEST_SUITE_P(Setup, InstallDestination, ::testing::ValuesIn(kDestinations),
                         [](const auto &info) { return std::string(info.param.name); });

// One case of the shortcut test: who installs, where the product goes, which special folder the
// script asks for by number, and the folder it must get.
struct MenuPlace {
    const char *name;
    const char *installer;
    const char *folder;  // the data folder: where the product goes
    int number;          // the special folder the script asks for
    const char *expected;  // below the root; empty: no folder
};

// Each case's name says what its number asks for. The two root menu cases differ only in the
// product folder: a product below /usr gets /usr/share/applications, one in the default place
// /usr/local/share/applications. An empty expected value means Str_01 must come back empty.
const MenuPlace kMenuPlaces[] = {
    {"RootMenuEntryForEveryUser", "root", "", 1003, "/usr/local/share/applications/"},
    {"RootMenuEntryOfAProductBelowUsr", "root", "/usr/lib/demo/", 1003, "/usr/share/applications/"},
    {"RootNoShortcutOnItsOwnDesktop", "root", "", 1001, ""},
    {"RootStartUpForEveryUser", "root", "", 1004, "/etc/xdg/autostart/"},
    {"UserMenuEntryInTheirOwnMenu", "user", "", 1003, "/home/.local/share/applications/"},
    {"UserDesktopIsTheirOwn", "user", "", 1001, "/home/Desktop/"},
};

void PrintTo(const MenuPlace &place, std::ostream *out) { *out << place.name; }

class ShortcutPlace : public ScopeTest, public ::testing::WithParamInterface<MenuPlace> {};

TEST_P(ShortcutPlace, IsWhereTheInstallationsUsersSeeIt)
{
    const MenuPlace &p = GetParam();
    // Every case names an installer, so the variable is set for each run.
    InstallingAs as(p.installer);
    ASSERT_TRUE(open(std::string("#function(Main)\r\nsSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"") +
                     underRoot(p.folder) + "\")\r\nGetSpecialFold(Str_01," + std::to_string(p.number) + ")\r\nreturn()"));
    ASSERT_EQ(InstallRunnerRun(runner, "Main"), 1);
    // An empty expected string stays empty instead of becoming the bare root path.
    const std::string expected = *p.expected ? root.path() + p.expected : std::string();
    EXPECT_EQ(s("Str_01"), expected);
}

INSTANTIATE_TEST_SUITE_P(Setup, ShortcutPlace, ::testing::ValuesIn(kMenuPlaces),
                         [](const auto &info) { return std::string(info.param.name); });

// The same shortcut is created for the menu and for the desktop; only the menu one is written,
// under the every-user menu folder, and nothing appears below the home folder.
TEST_F(InstallTest, RootsMenuEntryIsWrittenForEveryUser)
{
    InstallingAs as("root");
    run("SetString(Str_01,Str_ExePath)\r\nStrAdd(Int_RET,Str_01,\"tool\")\r\nGetSpecialFold(Str_02,1003)\r\n"
        "CreateShortcut(Str_01,Str_02,\"Demo tool\",Str_ExePath,\"A tool\",\"\",\"tavro-grantor\")\r\n"
        "GetSpecialFold(Str_02,1001)\r\n"
        "CreateShortcut(Str_01,Str_02,\"Demo tool\",Str_ExePath,\"A tool\",\"\",\"tavro-grantor\")");
    EXPECT_TRUE(std::filesystem::exists(root.path() + "/usr/local/share/applications/Demo tool.desktop"));
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/home/.local/share/applications/Demo tool.desktop"));
    // Not even the Desktop folder is created for root's desktop shortcut.
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/home/Desktop"));
}

}  // namespace

}  // namespace tavro::setup::test
