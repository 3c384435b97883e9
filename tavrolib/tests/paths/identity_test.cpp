/*
 * Checks the names derived from the executable path, the application title, the special folders
 * and the lookup of the database program folder. C04_SetApplicationPathFile sets the executable
 * that the name functions then read. The special folders depend on what exists below R and on
 * whether init has run. The database folder lookup reports through found which source it used: the
 * default, a lettered folder, or a registered path.
 */
#include "path_fixture.h"

#include "tavrolib/c11_shell.h"
#include "tavrolib/c17_registry.h"

namespace {

using namespace tavro::test;
using ApplicationIdentity = PathSystemTest;

TEST_F(ApplicationIdentity, NamesDerivedFromTheExecutable)
{
    C04_SetApplicationPathFile("/opt/TAVRO/setup/setup.exe");
    EXPECT_EQ(text(C04_GetApplicationPath()), "/opt/TAVRO/setup/");
    EXPECT_EQ(text(C04_GetApplicationPathFileExe()), "/opt/TAVRO/setup/setup.exe");
    // Second argument 1 gives the full path and 0 gives only the file name; the given extension
    // takes the place of the executable's own.
    EXPECT_EQ(text(C04_GetApplicationFileName(nullptr, 1)), "/opt/TAVRO/setup/setup.exe");
    EXPECT_EQ(text(C04_GetApplicationFileName("sqs", 0)), "setup.sqs");
    // The modifier goes between the base name and the point.
    EXPECT_EQ(text(C04_GetApplicationFileNameModif("log", 1, "@")), "/opt/TAVRO/setup/setup@.log");
    EXPECT_EQ(text(C04_GetApplicationFileNameModif("", 1, "@x")), "/opt/TAVRO/setup/setup@x");
    // This call adds "_E" to the base name before the extension.
    EXPECT_EQ(text(C04_GetApplicationFileNameJazyk("hlp", 0)), "setup_E.hlp");
    EXPECT_EQ(text(C04_GetApplicationFileNameJazyk(nullptr, 1)), "/opt/TAVRO/setup/setup_E");
    // With a 20-character extension a 10-character modifier is refused while a 9-character one is
    // accepted, so the limit lies between those two lengths.
    EXPECT_EQ(C04_GetApplicationFileNameModif(std::string(20, 'e').c_str(), 1, std::string(10, 'm').c_str()),
              nullptr);
    EXPECT_NE(C04_GetApplicationFileNameModif(std::string(20, 'e').c_str(), 1, std::string(9, 'm').c_str()),
              nullptr);
    // An extension holding a separator gives null.
    EXPECT_EQ(C04_GetApplicationFileNameModif("a/b", 1, nullptr), nullptr);

    // What counts as an extension when "" asks for the bare base: a point only in the last path
    // part and within its last six characters.
    const struct {
        const char *path;
        const char *base;
    } cases[] = {
        {"/usr/bin/imagora", "/usr/bin/imagora"},         // a Linux program has no extension
        {"/data.d/imagora", "/data.d/imagora"},           // a point in a folder is none
        {"/x/archive.tar.gz", "/x/archive.tar"},
        {"/x/long.extension", "/x/long.extension"},       // only within the last six characters
        {"C:\\Prog\\My App.exe", "C:\\Prog\\My App"},
    };
    for (const auto &c : cases) {
        C04_SetApplicationPathFile(c.path);
        EXPECT_EQ(text(C04_GetApplicationFileName("", 1)), c.base) << c.path;
    }
    // The 301-character path is refused and the last accepted path, from the final case above,
    // stays in place.
    C04_SetApplicationPathFile(("/" + std::string(300, 'p')).c_str());
    EXPECT_EQ(text(C04_GetApplicationPathFileExe()), "C:\\Prog\\My App.exe");  // refused, kept
}

TEST_F(ApplicationIdentity, TitleFromTheCallerTheVersionBlockOrTheProgram)
{
    EXPECT_EQ(text(C04_SetApplicationTitle("Viewer")), "Viewer");
    EXPECT_EQ(text(C04_GetApplicationTitle()), "Viewer");
    // A title over 68 characters is cut to 68.
    EXPECT_EQ(text(C04_SetApplicationTitle(std::string(100, 't').c_str())), std::string(68, 't'));
    tavro::lifecycle::resetApplicationTitle();
    EXPECT_EQ(text(C04_GetApplicationTitle()), "TAVRO test paths_test");
}

using SpecialFolders = PathSystemTest;

TEST_F(SpecialFolders, VirtualStoreAndTemporaryFolder)
{
    // Folder 10 is the temporary folder and folder 2 is /opt below R; 200, 201 and 101 give empty
    // text while no VirtualStore folder exists.
    EXPECT_EQ(text(C11_GetSpecialFolders(10)), R + "/tmp/");
    EXPECT_EQ(text(C11_GetSpecialFolders(2)), R + "/opt/");
    EXPECT_EQ(text(C11_GetSpecialFolders(200)), "");
    EXPECT_EQ(text(C11_GetSpecialFolders(201)), "");
    EXPECT_EQ(text(C11_GetSpecialFolders(101)), "");

    fs::create_directories(R + "/home/.local/share/VirtualStore");
    EXPECT_EQ(text(C11_GetSpecialFolders(200)), R + "/home/.local/share/VirtualStore/");
    // Folder 201 needs the company and program that only init sets.
    EXPECT_EQ(text(C11_GetSpecialFolders(201)), "");  // no company and program yet
    init();
    EXPECT_EQ(text(C11_GetSpecialFolders(201)), R + "/home/.local/share/VirtualStore/opt/TAVRO/imagora/");
    // Once the virtual store exists, kind 12 gives a file in it; in the kind table, with no such
    // folder, it gives null.
    EXPECT_EQ(folderFile(12), R + "/home/.local/share/VirtualStore/opt/TAVRO/imagora/imagora.ini");
}

TEST_F(SpecialFolders, DatabaseProgramFolder)
{
    int32_t found = -1;
    // With 'H' and nothing on disk the default "kartex" folder is given and found is 0.
    EXPECT_EQ(text(C04_PS_GetKartexFolder('H', &found)), R + "/opt/TAVRO/kartex/");
    EXPECT_EQ(found, 0);
    fs::create_directories(R + "/opt/TAVRO/kartexv");
    // The letter 'v' is appended to the folder name; the folder exists, so found is 1.
    EXPECT_EQ(text(C04_PS_GetKartexFolder('v', &found)), R + "/opt/TAVRO/kartexv/");
    EXPECT_EQ(found, 1);

    auto registerExePath = [](const std::string &path) {
        std::string value = path;
        ASSERT_TRUE(C17_GetSetDelRegister(TAVRO_REG_WRITE, 0x208002, nullptr, value.data(), 0, nullptr, "TAVRO", 0,
                                          "kartex", 0));
    };
    registerExePath(R + "/srv/kartex");
    // A registered folder that does not exist yet is still used, with found 2; once it exists
    // found becomes 3.
    EXPECT_EQ(text(C04_PS_GetKartexFolder(0, &found)), R + "/srv/kartex/");
    EXPECT_EQ(found, 2);
    fs::create_directories(R + "/srv/kartex");
    // A null found pointer is accepted.
    EXPECT_EQ(text(C04_PS_GetKartexFolder(0, nullptr)), R + "/srv/kartex/");
    C04_PS_GetKartexFolder(0, &found);
    EXPECT_EQ(found, 3);

    registerExePath("relative/kartex");  // not a folder to trust
    // A relative registered path is ignored, so the default folder and found 0 come back.
    EXPECT_EQ(text(C04_PS_GetKartexFolder(0, &found)), R + "/opt/TAVRO/kartex/");
    EXPECT_EQ(found, 0);
}

}  // namespace
