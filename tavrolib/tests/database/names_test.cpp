// Database paths, configurable names, folder and record file names, PatientHash.
#include "database/records_fixture.h"
#include "tavrolib/c04_paths.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace tavro::test {
namespace {

TEST(RecordsPaths, RootKinds)
{
    struct Case {
        const char *path;
        int32_t kind;
    };
    // Each path maps to a root kind: null gives 64, an empty or relative path 0, a drive letter 1,
    // a double-backslash share 2, and a slash-rooted path 3.
    const Case cases[] = {
        {nullptr, 64}, {"", 0}, {"C:\\QdData\\", 1}, {"d:", 1}, {"\\\\server\\db\\", 2}, {"/var/db/", 3},
        {"relative/db", 0}, {"/", 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C06_TestDbPathRoot(c.path), c.kind) << (c.path ? c.path : "<null>");
    // Length is capped: '/' plus 64 letters (65 characters) gives 0, while the same path cut to 64
    // characters is still kind 3.
    const std::string long65 = "/" + std::string(64, 'a');
    EXPECT_EQ(C06_TestDbPathRoot(long65.c_str()), 0);
    EXPECT_EQ(C06_TestDbPathRoot(long65.substr(0, 64).c_str()), 3);
}

TEST_F(RecordsTest, PathIsStoredAsAFolder)
{
    // The path is stored with a trailing slash, and the result is the stored length:
    // "/data/records" has 13 characters, plus '/' gives 14.
    EXPECT_EQ(C06_SetDbPath(1, "/data/records"), 14);
    EXPECT_STREQ(C06_GetDbPath(1), "/data/records/");
    // Slot 2 takes no path here, so 0 is returned and the slot stays empty.
    EXPECT_EQ(C06_SetDbPath(2, "/x/"), 0);
    EXPECT_STREQ(C06_GetDbPath(2), "");
    const std::string tooLong = "/" + std::string(290, 'a');
    // A refused path (291 characters) leaves the previous value in place.
    EXPECT_EQ(C06_SetDbPath(1, tooLong.c_str()), 0);
    EXPECT_STREQ(C06_GetDbPath(1), "/data/records/");
    // An empty path clears the slot and also returns 0.
    EXPECT_EQ(C06_SetDbPath(1, ""), 0);
    EXPECT_STREQ(C06_GetDbPath(1), "");
    const std::string recommended = C06_GetRecomendedDbPath();
    EXPECT_EQ(recommended.substr(recommended.size() - 7), "QdData/");
    // In application mode 2 the recommended folder is QdvData/ instead; TearDown sets mode 1
    // again.
    C00_ApplicationMode(2);
    EXPECT_NE(std::string(C06_GetRecomendedDbPath()).find("QdvData/"), std::string::npos);
}

TEST_F(RecordsTest, ConfigurableNames)
{
    // A null second argument only reads. Entries 1 to 4 hold the names seen later as .qdb, .qdp,
    // default.qdp and .$$$, and 5 is outside the table, so it gives null.
    EXPECT_STREQ(C06_GetSetDbFullDataFileExtension(1, nullptr), "qdb");
    EXPECT_STREQ(C06_GetSetDbFullDataFileExtension(2, nullptr), "qdp");
    EXPECT_STREQ(C06_GetSetDbFullDataFileExtension(3, nullptr), "default");
    EXPECT_STREQ(C06_GetSetDbFullDataFileExtension(4, nullptr), "$$$");
    EXPECT_EQ(C06_GetSetDbFullDataFileExtension(5, nullptr), nullptr);
    // Names that would leave the folder or are too long are refused.
    for (const char *bad : {"../x", "a/b", "a\\b", "..", "1234567890123456789"})
        EXPECT_STREQ(C06_GetSetDbFullDataFileExtension(3, bad), "default") << bad;
    // A valid name is taken and returned. The information file name joins entry 3 with the
    // extension of entry 2, and -1 asks for the bare name without a folder.
    EXPECT_STREQ(C06_GetSetDbFullDataFileExtension(3, "info"), "info");
    EXPECT_STREQ(C06_GetInfoPathFileName(-1), "info.qdp");
    // Restored because the setting persists, and the later folder test expects default.qdp.
    C06_GetSetDbFullDataFileExtension(3, "default");
}

TEST_F(RecordsTest, FoldersOfThePatient)
{
    setPatient("Novak", "Jan", "7001011234");
    // Level -2 is the database folder. Level -1 is the letter folder, named by the surname's first
    // character as four hex digits ('N' is 004E). Level 0 is the patient folder, named by the
    // header hash.
    EXPECT_EQ(std::string(C06_GetDbFolderFile(0, nullptr, -2)), db);
    EXPECT_EQ(std::string(C06_GetDbFolderFile(0, "x.tab", -2)), db + "x.tab");
    EXPECT_EQ(std::string(C06_GetDbFolderFile(0, nullptr, -1)), db + "004E/");
    const std::string hash = C06_GetHlavickaHashString();
    EXPECT_EQ(std::string(C06_GetDbFolderFile(0, nullptr, 0)), db + "004E/" + hash + "/");
    EXPECT_EQ(std::string(C06_GetInfoPathFileName(0)), db + "004E/" + hash + "/default.qdp");
    // A file name may not lead out of the database.
    EXPECT_EQ(C06_GetDbFolderFile(0, "../../etc/passwd", -2), nullptr);
    EXPECT_EQ(C06_GetDbFolderFile(0, "..", 0), nullptr);
    EXPECT_EQ(C06_GetDbFolderFile(1, nullptr, 0), nullptr);  // path 1 not set
    C00_ApplicationMode(2);
    // Mode 2 prefixes the letter folder with 'v'.
    EXPECT_EQ(std::string(C06_GetDbFolderFile(0, nullptr, -1)), db + "v004E/");
    char buffer[300];
    // Index names are _f01 plus the kind character, with an extension chosen by mode: vbd in mode
    // 2, fbd in mode 1 and xbd in mode 0.
    ASSERT_NE(C06_GetDbIndexFileName(0, 'v', buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), db + "_f01v.vbd");
    C00_ApplicationMode(1);
    ASSERT_NE(C06_GetDbIndexFileName(0, 'p', buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), db + "_f01p.fbd");
    C00_ApplicationMode(0);
    ASSERT_NE(C06_GetDbIndexFileName(0, '3', buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), db + "_f013.xbd");
    // An unknown kind character, or a buffer too small for the full path, gives null.
    EXPECT_EQ(C06_GetDbIndexFileName(0, 'q', buffer, sizeof buffer), nullptr);
    EXPECT_EQ(C06_GetDbIndexFileName(0, 'p', buffer, 10), nullptr);
}

TEST_F(RecordsTest, RecordFileNames)
{
    setPatient("Novak", "Jan", "7001011234");
    // The name starts with the date, then 'a', then the time padded to seven digits: 70809 becomes
    // 0070809.
    C03_SetRecordTimeEx(20240305, 70809, 0);
    C03_CPutHlav('E', 2048);
    C03_CPutHlav('K', 2049);
    // A zero at item 2050 ends the type after "EK", which the name right-aligns in four places as
    // "  EK". The letter 'b' is written uppercase, and code 0 appears as '@'.
    C03_CPutHlav(0, 2050);
    C03_CPutHlav('b', 2055);
    C03_CPutHlav(0, 2053);
    struct Case {
        int32_t kind;
        TavroBool temporary;
        const char *name;
    };
    // Kind 1 with temporary set swaps the extension for $$$. Kind 3 is a search mask with '?' for
    // the letter and the code. Kind 2 is the information file name.
    const Case cases[] = {
        {1, 0, "20240305a0070809  EKB@.qdb"},
        {1, 1, "20240305a0070809  EKB@.$$$"},
        {3, 0, "20240305a0070809  EK??.qdb"},
        {2, 0, "default.qdp"},
    };
    for (const Case &c : cases) {
        const char *name = C06_GetRecordFileName2(0, c.kind, 0, c.temporary);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.name);
    }
    // 22 characters before the point; the code is read back from the name.
    const std::string name = C06_GetRecordFileName(0, 1, 0, 0, 0);
    // Eight date digits, 'a', seven time digits, four type places, the letter and the code make 22
    // characters.
    EXPECT_EQ(name.find('.'), 22u);
    // Code 1 reads back as 'A', one past '@'. A lowercase code in a name reads as uppercase, and a
    // short or null name gives 0.
    C03_CPutHlav(1, 2053);
    EXPECT_EQ(C06_GetZastupFromFilename(C06_GetRecordFileName(0, 1, 0, 1, 0)), 'A');
    EXPECT_EQ(C06_GetZastupFromFilename("/db/x/20240305a0070809  EKBa.qdb"), 'A');
    EXPECT_EQ(C06_GetZastupFromFilename("short.qdb"), 0);
    EXPECT_EQ(C06_GetZastupFromFilename(nullptr), 0);
    // A type character that would make a folder is written as '_'.
    C03_CPutHlav('/', 2048);
    EXPECT_STREQ(C06_GetRecordFileName(0, 1, 0, 0, 0), "20240305a0070809  _KBA.qdb");
    // The existing file is found through the mask; nothing found gives null.
    EXPECT_EQ(C06_GetRecordFileName2(0, 5, 1, 0), nullptr);
    EXPECT_EQ(C06_GetRecordFileName2(0, 6, 1, 0), nullptr);
}

TEST_F(RecordsTest, PatientHash)
{
    // "A B C": positions 1..4 are ' ', 'B', ' ', 'C'.
    EXPECT_STREQ(C06_GetPacHashString(u"A", u"B", u"C", nullptr), "0041" "0042" "0043" "05" "0001" "00C5" "0210" "2140" "0042" "0043");
    // Nothing above a space: the minimum keeps its start 100000 % 0xFFFF.
    EXPECT_STREQ(C06_GetPacHashString(nullptr, nullptr, nullptr, nullptr), "0000" "0000" "0000" "02" "0020" "0020" "0020" "0400" "86A1" "0000");
    // The second identifier counts only in application mode 2.
    const std::string human = C06_GetPacHashString(u"A", u"B", u"C", u"Z");
    // Outside mode 2 the second identifier is ignored, so both strings match.
    EXPECT_EQ(human, C06_GetPacHashString(u"A", u"B", u"C", nullptr));
    C00_ApplicationMode(2);
    const std::string animal = C06_GetPacHashString(u"A", u"B", u"C", u"Z");
    EXPECT_NE(animal, human);
    EXPECT_EQ(animal.substr(0, 4), "009B");  // 'A' + 'Z'
    C00_ApplicationMode(1);
    setPatient("A", "B", "C");
    // The header's own hash equals the hash of the same three texts set through setPatient.
    EXPECT_STREQ(C06_GetHlavickaHashString(), C06_GetPacHashString(u"A", u"B", u"C", nullptr));
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

TEST_F(RecordsTest, TemporaryIndexFolder)
{
    // The path system is set up first, because the temporary index folder is made under it.
    ASSERT_EQ(C04_PS_InitPathSystem("TAVRO", "recordstest", 0, nullptr), 0);
    // Mode 2 only reports: while the folder is off, it returns an empty text and changes nothing.
    EXPECT_STREQ(C06_DbIdxTempMode(2, 0), "");  // off, unchanged
    // Mode 1 turns the folder on, creates it and returns its path; index file names then point
    // into it.
    const std::string folder = C06_DbIdxTempMode(1, 0);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    char buffer[300];
    ASSERT_NE(C06_GetDbIndexFileName(0, 'p', buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), folder + "_f01p.fbd");
    // Mode 0 turns the folder off again, and index names return to the database folder.
    EXPECT_STREQ(C06_DbIdxTempMode(0, 1), "");
    ASSERT_NE(C06_GetDbIndexFileName(0, 'p', buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), db + "_f01p.fbd");
}

}  // namespace
}  // namespace tavro::test
