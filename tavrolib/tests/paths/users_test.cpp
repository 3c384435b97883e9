/*
 * Tests the user-path machinery. This covers how stored user-path text is encoded and decoded,
 * where the first two characters are a key and two spaces mean plain text. It also covers the C04
 * calls that keep the user path in the application folder's imagora.000, and the user ini name
 * that follows that path. The rest checks user and access-mode state without an open zone, how
 * file names are built in folders, and lookups that copy files from the application folder into
 * the shared one. The Users fixture runs init() in SetUp, so every test starts with the
 * application folder as the user path.
 */
#include "path_fixture.h"

#include "tavrolib/c00_files.h"
#include "workplace/paths/user_path_file.h"

namespace {

using namespace tavro::test;
using tavro::pathsys::decodeUserPath;
using tavro::pathsys::encodeUserPath;

TEST(UserPathContent, RoundTripsForEveryPairOfCharacters)
{
    // A long path with bytes above 127 checks that the encoding keeps length and every byte value.
    std::string longPath = "/data/" + std::string(400, 'x') + "\xE9\x9A/";
    const std::pair<char, char> pairs[] = {{' ', ' '}, {'a', 'b'}, {'\xFF', '\x01'}, {' ', 'z'}};
    for (auto [first, second] : pairs) {
        for (const std::string &path : {std::string("/home/anna/"), longPath}) {
            std::string content = encodeUserPath(path, first, second);
            // The pair of key characters is stored in clear as the first two characters.
            ASSERT_EQ(content.substr(0, 2), std::string({first, second}));
            EXPECT_EQ(decodeUserPath(content), path);
            // Any pair other than two spaces scrambles the rest, so it no longer reads as the
            // path.
            if (first != ' ' || second != ' ') {
                EXPECT_NE(content.substr(2), path);
            }
        }
    }
    // A hand-written file with two leading spaces and a trailing CRLF decodes to the bare path.
    EXPECT_EQ(decodeUserPath("  /typed/by/hand/\r\n"), "/typed/by/hand/");
    // Content shorter than the two key characters cannot be decoded.
    EXPECT_EQ(decodeUserPath("x"), std::nullopt);
}

class Users : public PathSystemTest {
protected:
    void SetUp() override
    {
        PathSystemTest::SetUp();
        init();
    }
    // The user path file lives in the application folder, named after the program.
    const std::string userPathFile = appFolder + "imagora.000";
};

TEST_F(Users, UserPathFileRoundTrip)
{
    const std::pair<char, char> pairs[] = {{'\0', '\0'}, {'Q', '7'}};
    for (auto [first, second] : pairs) {
        // A zero pair is written as two spaces, giving a plain-text file; a trailing slash is
        // added to the stored folder.
        ASSERT_EQ(C04_SetUserPathToFile((R + "/users/anna").c_str(), first, second, 0), 1);
        std::string content = readFile(userPathFile);
        EXPECT_EQ(content.substr(0, 2), first ? "Q7" : "  ");
        // The text after the key equals the path only in the plain case.
        EXPECT_EQ(content.substr(2) == R + "/users/anna/", first == '\0');

        // Clearing the current user path sends C04_GetUserPath back to the application folder,
        // while the file still names anna.
        C04_SetUserPath("", 0);
        EXPECT_EQ(text(C04_GetUserPath()), appFolder);
        EXPECT_EQ(text(C04_GetUserPathFromFile()), R + "/users/anna/");
        EXPECT_EQ(text(C04_FileNameInUserPath("notes.txt")), R + "/users/anna/notes.txt");
    }
    // With the last argument 1, the test expects the folder of the given file to be stored, not
    // the file itself.
    EXPECT_EQ(C04_SetUserPathToFile((R + "/users/anna/settings.ini").c_str(), 0, 0, 1), 1);
    EXPECT_EQ(text(C04_GetUserPathFromFile()), R + "/users/anna/");
}

TEST_F(Users, ABadUserPathFileLeavesTheApplicationFolder)
{
    // With no file yet, the application folder is the answer.
    EXPECT_EQ(text(C04_GetUserPathFromFile()), appFolder);  // no file
    // Each content is rejected: too short, relative, climbing out with .., a control character, an
    // over-long name, a scrambled relative path, or 5000 slashes.
    for (std::string content : {std::string("x"), std::string("  relative/path"), "  " + R + "/a/../../etc",
                                std::string("  /a\x01" "b"), "  /" + std::string(400, 'l'),
                                encodeUserPath("no/slash", 'k', 'm'), std::string(5000, '/')}) {
        writeFile(userPathFile, content);
        EXPECT_EQ(text(C04_GetUserPathFromFile()), appFolder) << content.substr(0, 40);
    }
    // A relative path is refused, with 0 returned.
    EXPECT_EQ(C04_SetUserPathToFile("relative", 0, 0, 0), 0);
}

TEST_F(Users, UserIniFileFollowsTheUserPath)
{
    // An empty name gives the program's name with .ini in the current user path.
    C04_SetUserIniFile("");
    EXPECT_EQ(text(C04_GetUserIniFile()), appFolder + "imagora.ini");
    ASSERT_EQ(C04_SetUserPathToFile((R + "/users/anna/").c_str(), 0, 0, 0), 1);
    // After C04_UserChange, the user ini file is looked up in the stored user path.
    C04_UserChange("");
    EXPECT_EQ(text(C04_GetUserIniFile()), R + "/users/anna/imagora.ini");
    // A bare word is taken as the extension of the program's ini name.
    C04_SetUserIniFile("cfg");
    EXPECT_EQ(text(C04_GetUserIniFile()), R + "/users/anna/imagora.cfg");
    C04_SetUserIniFile("../x");
    // A name that climbs out with .. gives no file name.
    EXPECT_EQ(text(C04_GetUserIniFile()), "");
}

TEST_F(Users, WithoutAnOpenZoneThereIsNoUserAndAccessModeBit8IsSet)
{
    // With no zone open, the names given here are not kept: both getters return null and the info
    // text is empty.
    C04_UserChange("anna");
    C04_SetWorkplaceName("desk 1");
    EXPECT_EQ(C04_GetUserName(), nullptr);
    EXPECT_EQ(C04_GetWorkplaceName(), nullptr);
    EXPECT_EQ(text(C04_GetWorkplaceUserInfo("[", " - ", "]")), "");

    // The setter returns the value as given, but reading it back adds bit 8: 0x5 becomes 0x105.
    EXPECT_EQ(C04_SetUserAccessMode(0x5), 0x5);
    EXPECT_EQ(C04_GetUserAccessMode(), 0x105);
    EXPECT_EQ(C04_GetUserAccessModeFlag(8), 1);
    // Bit 31 is the sign bit, so the result is compared as the int32_t of 0x80000105.
    EXPECT_EQ(C04_SetUserAccessModeFlag(31, 1), static_cast<int32_t>(0x80000105u));
    EXPECT_EQ(C04_SetUserAccessModeFlag(0, 0), static_cast<int32_t>(0x80000104u));
    // Bit numbers outside 0 to 31 change nothing and read as 0.
    for (int32_t bit : {-1, 32, 1000}) {
        EXPECT_EQ(C04_SetUserAccessModeFlag(bit, 1), static_cast<int32_t>(0x80000104u)) << bit;
        EXPECT_EQ(C04_GetUserAccessModeFlag(bit), 0) << bit;
    }
    C04_UserChange("");
    // Changing to no user replaces the whole mode with C04_ACCESS_NO_USER.
    EXPECT_EQ(C04_GetUserAccessMode(), C04_ACCESS_NO_USER);
}

TEST_F(Users, FileNamesInFolders)
{
    // A separator is added when the folder lacks one, and a folder in backslash form keeps it.
    EXPECT_EQ(text(C04_FileNameInSomePath("/a/b", "c.txt")), "/a/b/c.txt");
    EXPECT_EQ(text(C04_FileNameInSomePath("C:\\a\\", "c.txt")), "C:\\a\\c.txt");
    EXPECT_EQ(text(C04_FileNameInSomePath("/a/b/", "sub/c.txt")), "/a/b/sub/c.txt");
    // A name with .., an empty folder, or a 298-character name after /a all give empty text.
    EXPECT_EQ(text(C04_FileNameInSomePath("/a/b", "../c.txt")), "");
    EXPECT_EQ(text(C04_FileNameInSomePath("", "c.txt")), "");
    EXPECT_EQ(text(C04_FileNameInSomePath("/a", std::string(298, 'n').c_str())), "");

    // Quotes around the name are removed.
    EXPECT_EQ(text(C04_FileNameInApplicationPath("\"my file.ini\"")), appFolder + "my file.ini");
    // Relative names go to the application folder; absolute Unix, drive and UNC names are kept as
    // given.
    EXPECT_EQ(text(C04_FileNameInAutoPath("x.mls")), appFolder + "x.mls");
    EXPECT_EQ(text(C04_FileNameInAutoPath("/etc/x.mls")), "/etc/x.mls");
    EXPECT_EQ(text(C04_FileNameInAutoPath("C:\\x.mls")), "C:\\x.mls");
    EXPECT_EQ(text(C04_FileNameInAutoPath("\\\\srv\\x.mls")), "\\\\srv\\x.mls");
    EXPECT_EQ(text(C04_FileNameInAutoPath("../x.mls")), "");
    writeFile(appFolder + "x.mls", "texts");
    EXPECT_TRUE(C00_FindFileFolder("x.mls", 0));
    // A name containing .. is not looked up.
    EXPECT_FALSE(C00_FindFileFolder("../imagora/x.mls", 0));

    // Until a shared path is set, it is the application folder.
    EXPECT_EQ(text(C04_GetSharedPath()), appFolder);
    // With the second argument 1, the given path is a file and its folder becomes the shared path.
    C04_SetSharedPath((R + "/shared/list.txt").c_str(), 1);
    EXPECT_EQ(text(C04_FileNameInSharedPath("a.txt")), R + "/shared/a.txt");
}

TEST_F(Users, FileLookedUpInSharedThenApplicationFolder)
{
    C04_SetSharedPath((R + "/shared").c_str(), 0);
    writeFile(appFolder + "phrases.txt", "from the application");
    // Mode 0 finds the file in the application folder and copies nothing, even into a missing
    // shared folder.
    EXPECT_EQ(text(C04_FileNameInDbSharedAppFolders("phrases.txt", 0, 0)), appFolder + "phrases.txt");
    EXPECT_FALSE(fs::exists(R + "/shared/phrases.txt"));

    fs::create_directories(R + "/shared");
    // Mode 2 copies the application's file into the existing shared folder, but still answers with
    // the application's copy.
    EXPECT_EQ(text(C04_FileNameInDbSharedAppFolders("phrases.txt", 2, 0)), appFolder + "phrases.txt");
    EXPECT_EQ(readFile(R + "/shared/phrases.txt"), "from the application");
    // Once the shared copy exists, mode 0 prefers it.
    EXPECT_EQ(text(C04_FileNameInDbSharedAppFolders("phrases.txt", 0, 0)), R + "/shared/phrases.txt");
    // A file found nowhere is named in the application folder.
    EXPECT_EQ(text(C04_FileNameInDbSharedAppFolders("missing.txt", 3, 0)), appFolder + "missing.txt");
}

}  // namespace
