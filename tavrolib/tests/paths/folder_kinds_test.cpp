/*
 * Checks which path the path system gives for each folder kind under each mode, and how switches,
 * a mode file, explicit folders, name cleaning and length limits change it. Every test first calls
 * init, which re-runs the system's initialisation with a company, a program, a mode and an
 * optional folder, and then asks for a kind. A kind asked for before any initialisation gives
 * null. The expected paths all lie below the fixture's private root R, so nothing outside it is
 * touched.
 */
#include "path_fixture.h"

namespace {

using namespace tavro::test;
using FolderKinds = PathSystemTest;

TEST_F(FolderKinds, EveryKindUnderEveryMode)
{
    // Folder prefixes shared by many rows; each is a path below R, and a row appends the file's
    // modifier and extension to it.
    const std::string opt = "/opt/TAVRO/imagora/imagora", varlib = "/var/lib/TAVRO/imagora/imagora",
                      config = "/home/.config/TAVRO/imagora/imagora", local = "/home/.local/share/TAVRO/imagora/imagora",
                      app = "/apps/imagora/", appWithParts = "/apps/imagora/TAVRO/imagora/";
    // One row per mode and kind; a mode not listed for a kind is not checked here.
    const struct {
        int32_t mode;
        int kind;
        std::string expected;  // below the root; empty for null
    } cases[] = {
        {0, 1, opt},
        {0, 2, "/opt/TAVRO/_shared/"},
        {0, 3, "/opt/TAVRO/_service/service"},
        {0, 4, varlib + "@g.log"},
        {0, 5, config + "@u.log"},
        {0, 6, varlib + "@g.dfx"},
        {0, 7, config + "@u.dfx"},
        {0, 8, varlib + "@g.ini"},
        {0, 9, config + "@u.ini"},
        {0, 10, local + "@h.ini"},
        {0, 11, "/tmp/TAVRO/imagora/imagora@$.tmp"},
        {0, 12, ""},  // no virtual store
        {1, 4, varlib + "@g.log"},
        {1, 5, varlib + "@u.log"},
        {1, 7, varlib + "@u.dfx"},
        {1, 9, varlib + "@u.ini"},
        {1, 10, varlib + "@h.ini"},
        {2, 4, config + "@g.log"},
        {2, 6, config + "@g.dfx"},
        {2, 8, config + "@g.ini"},
        {2, 9, config + "@u.ini"},
        {2, 10, config + "@h.ini"},
        {3, 4, local + "@g.log"},
        {3, 9, local + "@u.ini"},
        {3, 11, "/tmp/TAVRO/imagora/imagora@$.tmp"},
        {4, 1, app + "imagora"},
        {4, 2, app},
        {4, 3, app + "service"},
        {4, 9, app + "imagora@u.ini"},
        {4, 10, app + "imagora@h.ini"},
        {4, 11, "/tmp/imagora@$.tmp"},
        {5, 1, appWithParts + "imagora"},
        {5, 4, appWithParts + "imagora@g.log"},
        {5, 9, appWithParts + "imagora@u.ini"},
        {5, 11, "/tmp/TAVRO/imagora/imagora@$.tmp"},
        {7, 9, config + "@u.ini"},  // an unknown mode leaves the table as it is
    };
    // init runs before every row, so each row sees only its own mode and never the one left by the
    // row before.
    for (const auto &c : cases) {
        init("TAVRO", "imagora", c.mode);
        // folderFile asks with second argument 1, which gives the full file, not only the folder;
        // an empty expected value stands for a null return, as for kind 12 under mode 0.
        EXPECT_EQ(folderFile(c.kind), c.expected.empty() ? "<null>" : R + c.expected)
            << "mode " << c.mode << " kind " << c.kind;
    }
}

TEST_F(FolderKinds, FoldersNamesModifiersAndExtensions)
{
    init();
    const std::string folder = R + "/home/.config/TAVRO/imagora/";
    // Second argument 0 gives only the folder, ending in a slash, with no file name.
    EXPECT_EQ(text(C04_PS_GetFolderFile(9, 0, 0, nullptr, nullptr, nullptr)), folder);
    EXPECT_EQ(folderFile(9, "hostEdDll"), folder + "hostEdDll@u.ini");
    // A null name falls back to the program name; the modifier "log" is joined directly, with no
    // "@", and the extension follows a point.
    EXPECT_EQ(folderFile(5, nullptr, "log", "$err"), folder + "imagoralog.$err");
    // An empty modifier and an empty extension leave the bare name, with no point.
    EXPECT_EQ(folderFile(9, "plain", "", ""), folder + "plain");
    EXPECT_EQ(folderFile(2, "common.dat"), R + "/opt/TAVRO/_shared/common.dat");
    // Kind 0 returns a number in place of a pointer: 12, the highest kind the table above uses.
    EXPECT_EQ(reinterpret_cast<intptr_t>(C04_PS_GetFolderFile(0, 1, 0, nullptr, nullptr, nullptr)), 12);
    for (int kind : {-1, 13, 100})
        EXPECT_EQ(folderFile(kind), "<null>") << kind;
}

TEST_F(FolderKinds, ModifierGoesIntoTheUserCompany)
{
    init();
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");

    // The modifier switch is read by startIniPathModifier, and init runs again before the checks
    // that follow.
    C00_CmdLineInit("/@inimod:test", 0);
    tavro::lifecycle::startIniPathModifier();
    init();
    // Only the user kinds 9 and 10 get the company "TAVRO_test".
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO_test/imagora/imagora@u.ini");
    EXPECT_EQ(folderFile(10), R + "/home/.local/share/TAVRO_test/imagora/imagora@h.ini");
    EXPECT_EQ(folderFile(8), R + "/var/lib/TAVRO/imagora/imagora@g.ini");  // common kinds keep the company
    // Under mode 1 kind 9 lies below /var/lib, where the company keeps its name.
    init("TAVRO", "imagora", 1);
    EXPECT_EQ(folderFile(9), R + "/var/lib/TAVRO/imagora/imagora@u.ini");
}

TEST_F(FolderKinds, SwitchesOverrideModeAndFolder)
{
    // "/psia:*" makes the application folder the program folder for kind 1; kind 9 is unchanged.
    C00_CmdLineInit("/psia:* /x", 0);
    init("TAVRO", "imagora", C04_PS_MODE_FROM_SWITCHES);
    EXPECT_EQ(folderFile(1), appFolder + "imagora");
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");

    C00_CmdLineInit("/psim:1", 0);
    init("TAVRO", "imagora", C04_PS_MODE_FROM_SWITCHES);
    EXPECT_EQ(folderFile(9), R + "/var/lib/TAVRO/imagora/imagora@u.ini");

    // A quoted folder switch together with mode 4 puts kind 9 straight into that folder.
    C00_CmdLineInit(("/psia:\"" + R + "/elsewhere\" /psim:4").c_str(), 0);
    init("TAVRO", "imagora", C04_PS_MODE_FROM_SWITCHES);
    EXPECT_EQ(folderFile(9), R + "/elsewhere/imagora@u.ini");

    // Without the mode bit the switches are not read.
    init("TAVRO", "imagora", 0);
    EXPECT_EQ(folderFile(1), R + "/opt/TAVRO/imagora/imagora");

    // A value that is no number keeps the mode.
    C00_CmdLineInit("/psim:x1", 0);
    // "x1" is not a number, so mode 2 from the given bits stays and kind 8 lands below .config, as
    // in the mode 2 rows of the table.
    init("TAVRO", "imagora", C04_PS_MODE_FROM_SWITCHES | 2);
    EXPECT_EQ(folderFile(8), R + "/home/.config/TAVRO/imagora/imagora@g.ini");
}

TEST_F(FolderKinds, ModeFromTheProgramsModeFile)
{
    writeFile(appFolder + "imagora@ps.dfx", "[PS]\r\npsmode=1\r\n");
    init("TAVRO", "imagora", C04_PS_MODE_FROM_FILE);
    EXPECT_EQ(folderFile(9), R + "/var/lib/TAVRO/imagora/imagora@u.ini");

    // Content without the expected section and key leaves the mode bits passed in, here 2.
    writeFile(appFolder + "imagora@ps.dfx", "\x01\xff garbage");
    init("TAVRO", "imagora", C04_PS_MODE_FROM_FILE | 2);
    EXPECT_EQ(folderFile(8), R + "/home/.config/TAVRO/imagora/imagora@g.ini");
}

TEST_F(FolderKinds, ExplicitFoldersMustBeAbsoluteWithoutParentSteps)
{
    // An explicit folder replaces only kind 1; kind 9 keeps its usual place.
    init("TAVRO", "imagora", 0, (R + "/own").c_str());
    EXPECT_EQ(folderFile(1), R + "/own/imagora");
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");

    // A relative path, a "./" start and a ".." step are each refused: kind 1 gives null and the
    // other kinds still work.
    for (const std::string &refused : {std::string("relative/dir"), std::string("./here"), R + "/own/../../etc"}) {
        init("TAVRO", "imagora", 0, refused.c_str());
        EXPECT_EQ(folderFile(1), "<null>") << refused;
        EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini") << refused;
    }

    // Windows forms are absolute as text, but name no place here.
    init("TAVRO", "imagora", 0, "C:\\Prog\\");
    EXPECT_EQ(folderFile(1), "C:\\Prog\\imagora");
    // The Windows form is accepted as text, but creating it fails and nothing appears on disk in
    // either spelling.
    EXPECT_EQ(C04_PS_ManageFolderFile(1, 1, 0, nullptr, nullptr, nullptr, C04_PS_CREATE), nullptr);
    EXPECT_FALSE(fs::exists("C:\\Prog\\"));
    EXPECT_FALSE(fs::exists("C:/Prog"));
}

TEST_F(FolderKinds, NamesFromOutsideStayInTheirFolder)
{
    // Company and program names are cleaned.
    init("TA:V/RO", "ima\\ge.ra");
    // ':', '/', '\\' and '.' are dropped from the names, so "ima\\ge.ra" becomes "imagera".
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagera/imagera@u.ini");

    // Names that clean to nothing give no folder.
    for (const char *name : {"..", "/", "", static_cast<const char *>(nullptr)}) {
        init(name, "imagora");
        EXPECT_EQ(folderFile(9), "<null>");
        init("TAVRO", name);
        EXPECT_EQ(folderFile(4), "<null>");
    }

    // File names, modifiers and extensions cannot leave the folder.
    init();
    // Separators or a lone ".." in the name, modifier or extension give null; ".." inside a longer
    // name is kept.
    EXPECT_EQ(folderFile(9, "../../x"), "<null>");
    EXPECT_EQ(folderFile(9, "a", "/b"), "<null>");
    EXPECT_EQ(folderFile(9, "a", nullptr, "x\\y"), "<null>");
    EXPECT_EQ(folderFile(9, "..", "", ""), "<null>");
    EXPECT_EQ(folderFile(9, "a..b", "", ""), R + "/home/.config/TAVRO/imagora/a..b");
}

TEST_F(FolderKinds, OverLongNamesAreCutAndLongPathsRefused)
{
    std::string longName(500, 'c');
    // Each 500-character name is cut to 100 characters for the folder.
    init(longName.c_str(), longName.c_str());
    const std::string company(100, 'c');
    EXPECT_EQ(text(C04_PS_GetFolderFile(9, 0, 0, nullptr, nullptr, nullptr)),
              R + "/home/.config/" + company + "/" + company + "/");
    EXPECT_EQ(folderFile(9), "<null>");  // the file would reach 260 characters
    // A 300-character file name is refused on its own.
    EXPECT_EQ(folderFile(9, std::string(300, 'n').c_str()), "<null>");
}

TEST_F(FolderKinds, NothingBeforeTheFirstInitialisation)
{
    // The fixture never calls init here, so every kind from 1 to 12 is still unset.
    for (int kind = 1; kind <= 12; ++kind)
        EXPECT_EQ(folderFile(kind), "<null>") << kind;
}

}  // namespace
