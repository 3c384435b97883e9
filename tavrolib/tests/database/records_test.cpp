// Records: saving, link records, importing, extracting, deleting, locks,
// the record queue, the tests of a database, the data cache; a program
// killed in the middle of saves and inserts.
#include "database/records_fixture.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace tavro::test {
namespace {

class SaveTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        setPatient("Novak", "Jan", "7001011234");
        C03_SetRecordTime(2026, 12, 13, 9, 30, 5, 0);
    }
    void TearDown() override
    {
        C06_LockFile(nullptr, 0, 1);
        C06_Mode(0, 1);
        RecordsTest::TearDown();
    }
    bool save(const std::string &data, char letter = 'B', const char *type = "EKG", int32_t link = 0)
    {
        return C06_SaveBufferToDataBase(0, data.data(), static_cast<int32_t>(data.size()), 0, letter, type, link);
    }
    std::vector<std::string> filesOfPatient() const
    {
        std::vector<std::string> names;
        const char *folder = C06_GetDbFolderFile(0, nullptr, 0);
        for (const auto &entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string extract(bool withHeader = false)
    {
        std::string buffer(1 << 20, '\0');
        const int32_t n = C06_ExtractFromDatabaseToBuffer(0, buffer.data(), static_cast<int32_t>(buffer.size()),
                                                          withHeader);
        buffer.resize(static_cast<std::size_t>(n));
        return buffer;
    }
};

TEST_F(SaveTest, SaveAndExtract)
{
    ASSERT_TRUE(save("examination data"));
    const std::string record = std::string(C06_GetDbFolderFile(0, nullptr, 0)) + "20261213a0093005EKG_B@.qdb";
    EXPECT_EQ(filesOfPatient(), (std::vector<std::string>{"20261213a0093005EKG_B@.qdb", "default.qdp"}));
    EXPECT_EQ(fs::file_size(record), 8192u + 16u);
    EXPECT_EQ(C06_GetZastupFromFilename(record.c_str()), '@');
    // The header in the file: version, full length, record date and processing time.
    const std::string bytes = readFile(record);
    EXPECT_EQ(bytes.compare(64, 5, std::string("\0\x20\0\0" "0", 5)), 0);
    EXPECT_EQ(bytes.substr(8192), "examination data");
    int32_t time = 0;
    EXPECT_GT(C03_GetZpracTimeEx(&time), 20260000);
    // A new record starts locked, and the lock list holds it.
    EXPECT_EQ(C06_IsLocked(record.c_str()), 1);
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 0), 16);
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 1), 8192 + 16);

    EXPECT_EQ(extract(), "examination data");
    EXPECT_EQ(extract(true).size(), 8192u + 16u);
    const std::string out = root.path() + "/out.bin";
    writeFile(out, "old content that is longer");
    ASSERT_EQ(C06_ExtractFromDatabaseToFile(0, out.c_str(), 0), 1);
    EXPECT_EQ(readFile(out), "examination data");
    // Unlocking through the list releases the record.
    ASSERT_EQ(C06_LockFile(nullptr, 0, 1), 1);
    EXPECT_EQ(C06_IsLocked(record.c_str()), 0);
    EXPECT_EQ(runCheck(db), 0);
}

TEST_F(SaveTest, SavingAgainReplacesAndKeepsTheLock)
{
    ASSERT_TRUE(save("first"));
    const std::string folder = C06_GetDbFolderFile(0, nullptr, 0);
    // Another letter: the old file goes, the new one keeps the lock.
    ASSERT_TRUE(save("second", 'C'));
    EXPECT_EQ(filesOfPatient(), (std::vector<std::string>{"20261213a0093005EKG_C@.qdb", "default.qdp"}));
    EXPECT_EQ(C06_IsLocked((folder + "20261213a0093005EKG_C@.qdb").c_str()), 1);
    EXPECT_EQ(extract(), "second");
    // An unlocked record stays unlocked when saved again.
    C06_LockFile(nullptr, 0, 1);
    C06_LockFile((folder + "20261213a0093005EKG_C@.qdb").c_str(), 0, 0);
    C03_PutPacientJmenoRC("Novak", "Jan", "7001011234", 0);
    ASSERT_TRUE(save("third", 'C'));
    EXPECT_EQ(C06_IsLocked((folder + "20261213a0093005EKG_C@.qdb").c_str()), 0);
    // The header the save backed up comes back after a change.
    C03_StrPutHlav("XXXX", 2048);
    ASSERT_EQ(C06_RestoreHlavickaAfterSave(), 1);
    EXPECT_STREQ(C03_StrGetHlav(2048), "EKG_");
    EXPECT_EQ(runCheck(db), 0);
}

// Two copies of one record, as a writer killed between putting the new one
// in place and removing the old leaves them: whatever their names, every
// reader takes the one written last; the check reports the other, and its
// repair removes it.
TEST_F(SaveTest, ReadersTakeTheNewestCopyOfARecord)
{
    struct Case {
        const char *what;
        int ageOfA, ageOfB;  // seconds before now
        char newest;
    } const cases[] = {
        {"the later one", 100, 0, 'B'},
        {"the later one, whose name sorts first", 0, 100, 'A'},
        {"of equal times the greater name", 50, 50, 'B'},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(save("copy A", 'A'));
        const std::string folder = C06_GetDbFolderFile(0, nullptr, 0);
        const std::string a = folder + "20261213a0093005EKG_A@.qdb", b = folder + "20261213a0093005EKG_B@.qdb";
        std::string record = readFile(a);
        writeFile(b, record.replace(8192, std::string::npos, "copy B"));
        fs::last_write_time(a, now - std::chrono::seconds(c.ageOfA));
        fs::last_write_time(b, now - std::chrono::seconds(c.ageOfB));
        const std::string newest = c.newest == 'A' ? a : b, older = c.newest == 'A' ? b : a;

        EXPECT_EQ(C06_GetRecordFileName2(0, 5, 1, 0), newest);
        EXPECT_EQ(C06_GetRecLenFromDataBase(0, 0), 6);
        EXPECT_EQ(extract(), std::string("copy ") + c.newest);
        std::string output;
        EXPECT_EQ(runCheck(db, &output), 1);
        EXPECT_NE(output.find("copies of one record in "), std::string::npos) << output;

        output.clear();
        EXPECT_EQ(runCheck(db, &output, "--repair"), 0) << output;
        EXPECT_NE(output.find("removed 1 older copies of records"), std::string::npos) << output;
        EXPECT_TRUE(fs::exists(newest));
        EXPECT_FALSE(fs::exists(older));
        C06_LockFile(nullptr, 0, 1);
    }
}

TEST_F(SaveTest, PreparedHeader)
{
    // No date: now; no visible type: "____"; the type right-aligned in the name.
    C03_SetRecordTime(0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(save("x", 0, nullptr));
    int32_t date = 0, time = 0;
    ASSERT_TRUE(C03_GetRecordTimeEx(&date, &time, 0));
    EXPECT_GT(date, 20260000);
    EXPECT_STREQ(C03_StrGetHlav(2048), "____");
    C03_SetRecordTime(2026, 1, 2, 3, 4, 5, 0);
    ASSERT_TRUE(save("y", 'q', "AB"));
    const std::string name = fs::path(C06_GetRecordFileName2(0, 5, 1, 0)).filename().string();
    EXPECT_EQ(name, "20260102a0030405AB__Q@.qdb");
    EXPECT_EQ(C03_CGetHlav(2055), 'Q');
}

TEST_F(SaveTest, LinkRecordsAndPatientsAlone)
{
    C03_CPutHlav(0, 2053);
    ASSERT_EQ(C06_SaveDbLinkFile(0, 0, 'B', "LNK"), 0);
    EXPECT_EQ(C03_CGetHlav(2053), '@');  // the code is restored
    EXPECT_EQ(filesOfPatient(), (std::vector<std::string>{"20261213a0093005LNK_BA.qdb", "default.qdp"}));
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 1), 8192);
    // A link record given through the save: only the header.
    ASSERT_TRUE(C06_SaveBufferToDataBase(0, "ignored", 7, 0, 'B', "LN2", 1));
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 0), 0);

    // Without data and link: the patient alone, with its information file.
    setPatient("Svoboda", "Petr", "5501011234");
    ASSERT_TRUE(C06_SaveBufferToDataBase(0, nullptr, 0, 0, 0, nullptr, 0));
    EXPECT_EQ(fs::file_size(C06_GetInfoPathFileName(0)), 2048u);
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 0), -1);
    EXPECT_EQ(runCheck(db), 0);
}

TEST_F(SaveTest, SaveFiles)
{
    // A plain file: the header in front of it; the flag in db's upper bits deletes the source.
    const std::string plain = root.path() + "/plain.dat";
    writeFile(plain, "plain data");
    ASSERT_TRUE(C06_SaveFileToDataBase(0x10000, plain.c_str(), 0, 'D', "PLN", 0));
    EXPECT_FALSE(fs::exists(plain));
    EXPECT_EQ(extract(), "plain data");

    // A file that already carries a header (of another patient): mode 2
    // takes its patient and writes the prepared header over its own.
    const std::string carried = root.path() + "/carried.qdb";
    setPatient("Dvorak", "Ema", "9001011234");
    C03_SetRecordTime(2025, 5, 6, 7, 8, 9, 0);
    ASSERT_GT(C03_HlavickaSave(carried.c_str(), 0, 0), 0);
    {
        std::string bytes = readFile(carried);
        writeFile(carried, bytes + "carried data");
    }
    setPatient("Novak", "Jan", "7001011234");
    ASSERT_TRUE(C06_SaveFileToDataBase2(0, carried.c_str(), 0, 'E', "CAR", 0, 2));
    EXPECT_TRUE(fs::exists(carried));
    EXPECT_EQ(std::u16string(C03_WGetHlav(128)), u"Dvorak");
    EXPECT_EQ(fs::path(C06_GetRecordFileName2(0, 5, 1, 0)).filename().string(), "20250506a0070809CAR_E@.qdb");
    EXPECT_EQ(extract(), "carried data");
    EXPECT_EQ(C06_SaveFileToDataBase(0, (root.path() + "/missing").c_str(), 0, 'E', "CAR", 0), 0);
    EXPECT_EQ(runCheck(db), 0);
}

TEST_F(SaveTest, Import)
{
    // A full record and a patient's short header from outside the database.
    const std::string full = root.path() + "/import.qdb", brief = root.path() + "/patient.qdp";
    C03_StrPutHlav("IMP", 2048);
    C03_CPutHlav('B', 2055);
    ASSERT_GT(C03_HlavickaSave(full.c_str(), 0, 0), 0);
    writeFile(full, readFile(full) + "imported");
    setPatient("Kral", "Ota", "6001011234");
    ASSERT_GT(C03_HlavickaSave(brief.c_str(), 0, 1), 0);

    setPatient("Other", "Person", "1");
    char name[260] = "x";
    ASSERT_EQ(C06_ImportFileToDataBase2(0, full.c_str(), 0, 0, 0, name), 1);
    EXPECT_EQ(fs::path(name).filename().string(), "20261213a0093005IMP_B@.qdb");
    EXPECT_EQ(std::u16string(C03_WGetHlav(128)), u"Novak");
    EXPECT_TRUE(fs::exists(full));
    EXPECT_EQ(extract(), "imported");
    ASSERT_EQ(C06_ImportFileToDataBase2(0, brief.c_str(), 0, 1, 0, name), 1);
    EXPECT_EQ(fs::path(name).filename().string(), "default.qdp");
    EXPECT_FALSE(fs::exists(brief));
    EXPECT_EQ(C06_GetDatabaseInfo(0, 1), 3);

    // Not a header file: refused, the name emptied.
    const std::string other = root.path() + "/other.txt";
    writeFile(other, "text");
    EXPECT_EQ(C06_ImportFileToDataBase2(0, other.c_str(), 0, 0, 0, name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(runCheck(db), 0);
}

TEST_F(SaveTest, DeletingRecordsAndFolders)
{
    ASSERT_TRUE(save("one"));
    const std::string record = C06_GetRecordFileName2(0, 5, 1, 0);
    // Locked: neither a plain delete nor the database delete without the user's yes.
    EXPECT_EQ(C06_DeleteRecord(record.c_str(), 0, 0), 0);
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(C06_DeleteDbFolder(0, 0, 0), 3);
    EXPECT_EQ(C06_DeleteDbFolder(0, 1, 1), 1);
    EXPECT_TRUE(fs::exists(record));
    // Forced, the file goes.
    EXPECT_EQ(C06_DeleteRecord(record.c_str(), 0, 1), 1);
    EXPECT_FALSE(fs::exists(record));

    ASSERT_TRUE(save("two"));
    C06_LockFile(nullptr, 0, 1);
    ASSERT_EQ(C06_DeleteRecFromDataBase(0, 0), 1);
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 0), -1);
    EXPECT_EQ(C06_DeleteRecFromDataBase(0, 0), 0);

    // Old files of the record: data ones, link ones, and with both the temporary names.
    ASSERT_TRUE(save("three"));
    C06_LockFile(nullptr, 0, 1);
    EXPECT_EQ(C06_DeleteOldRecord(0, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(C06_DeleteOldRecord(0, 1, 0, 1, 0, 0), 1);
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 0), -1);

    // The patient folder with its information file, then the letter folder.
    const std::string letter = C06_GetDbFolderFile(0, nullptr, -1);
    EXPECT_EQ(C06_DeleteDbFolder(0, 1, 0), 1);
    EXPECT_FALSE(fs::exists(letter));
    EXPECT_EQ(C06_DeleteDbFolder(0, 1, 0), 2);
}

TEST_F(SaveTest, LockSeenByAnotherProgram)
{
    ASSERT_TRUE(save("data"));
    C06_LockFile(nullptr, 0, 1);
    const std::string record = C06_GetRecordFileName2(0, 5, 1, 0);
    ASSERT_EQ(C06_IsLocked(record.c_str()), 0);
    ChildProcess other(helperPath("tavro_records_helper"), {"lock", record});
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.readLine(), "locked");
    EXPECT_EQ(C06_IsLocked(record.c_str()), 1);
    EXPECT_EQ(C06_DeleteRecord(record.c_str(), 0, 0), 0);
    if (geteuid() != 0) {
        FILE *write = std::fopen(record.c_str(), "r+");
        EXPECT_EQ(write, nullptr);
        if (write)
            std::fclose(write);
    }
    other.sendLine("end");
    EXPECT_EQ(other.wait(), 0);
    // The next unlock through the list of this user releases it.
    C06_LockFile(nullptr, 0, 1);
    EXPECT_EQ(C06_IsLocked(record.c_str()), 0);
}

TEST_F(SaveTest, RecordQueue)
{
    C06_Mode(2, 1);
    C03_IPutHlav(0x123, 2138);
    C03_IPutHlav(5, 2139);
    ASSERT_TRUE(save("queued", 'B', "EKG"));
    for (char kind = '1'; kind <= '7'; ++kind)
        EXPECT_EQ(C06_GetPocetPolozek((db + "_f01" + kind + ".fbd").c_str(), 96, 1), 1) << kind;
    // Kind 5: letter, mask, number first.
    const auto *entry = static_cast<const char16_t *>(C06_NactiPolozku((db + "_f015.fbd").c_str(), 0, 96, 1));
    ASSERT_NE(entry, nullptr);
    std::u16string text(entry, 96);
    EXPECT_EQ(text[0], u'5');
    EXPECT_EQ(text[1], 255 - 'B');
    EXPECT_EQ(text.substr(2, 4), u"EDCA");
    // Kind 3: the date-time first, newer records first.
    const auto *byDate = static_cast<const char16_t *>(C06_NactiPolozku((db + "_f013.fbd").c_str(), 0, 96, 1));
    ASSERT_NE(byDate, nullptr);
    EXPECT_EQ(std::u16string(byDate + 1, 14), u"79738786906994");
    char16_t surname[31], first[21], id[21];
    char type[5], letter = 0;
    int32_t date = 0, time = 0, mask = 0, number = 0;
    ASSERT_TRUE(C06_FrontaItemDecode(text.c_str(), 0, surname, first, id, &date, &time, type, &letter, &mask, &number,
                                     0, 0, 0, 0, 0));
    EXPECT_EQ(std::u16string(surname), u"Novak");
    EXPECT_EQ(std::u16string(id), u"7001011234");
    EXPECT_EQ(date, 20261213);
    EXPECT_EQ(time, 93005);
    EXPECT_STREQ(type, "EKG_");
    EXPECT_EQ(letter, 'B');
    EXPECT_EQ(mask, 0x123);
    EXPECT_EQ(number, 5);
    // Saving again adds nothing; a queue line names the record.
    EXPECT_EQ(C06_VlozZaznamDoFronty(0), 0);
    const std::string record = C06_GetRecordFileName2(0, 5, 1, 0);
    const char *line = C06_FrontaLineHlavicka(0, 1, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line), record);
    EXPECT_EQ(C06_FrontaLineHlavicka(5, 1, 0), nullptr);
    EXPECT_EQ(C06_FrontaItemDecode(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 0, 0, 0, 0, 0),
              0);
}

TEST_F(SaveTest, TestsOfTheDatabase)
{
    int32_t count = -99;
    C06_SetDbPath(0, "");
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), -1);
    C06_SetDbPath(0, db.c_str());
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), -2);
    int32_t error = 0;
    EXPECT_EQ(C06_TestDataBaseAccessibility(0, &error), 0);
    fs::create_directories(db);
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), -3);
    EXPECT_EQ(C06_TestDataBaseAccessibility(0, &error), 3);
    EXPECT_EQ(count, -99);

    ASSERT_TRUE(save("x"));
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), -7);  // no sort table file
    EXPECT_EQ(count, 2);
    writeFile(db + "_s16.tab", std::string(131072, '\0'));
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), 2);
    fs::remove(db + "_f01i.fbd");
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), -4);
    fs::copy_file(db + "_f01p.fbd", db + "_f01i.fbd");
    setPatient("Adam", "Eva", "1");
    ASSERT_NE(C06_PacientDoBase(0), 0);
    std::string index = readFile(db + "_f01i.fbd");
    writeFile(db + "_f01i.fbd", index.substr(0, index.size() - 140));
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, &count), -5);

    // The index change test: the first look sees every file, then only changes.
    C06_TestDbIndexChange(0, 1);
    EXPECT_EQ(C06_TestDbIndexChange(0, 0), 0);
    setPatient("Berg", "Ida", "2");
    ASSERT_NE(C06_PacientDoBase(0), 0);
    EXPECT_EQ(C06_TestDbIndexChange(0, 0), 2);  // "i" in application mode 1
    EXPECT_EQ(C06_TestDbIndexChange(0, 0), 0);
    EXPECT_EQ(C06_TestDbIndexChange(0, 1), 2);

    if (geteuid() != 0) {
        fs::permissions(db, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(C06_TestDataBaseAccessibility(0, &error), 1);
        EXPECT_NE(error, 0);
        EXPECT_EQ(save("refused"), 0);
        fs::permissions(db, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(SaveTest, DataCache)
{
    const std::string cache = root.path() + "/cache/", data = root.path() + "/data/";
    C03_StrPutHlav("EKG", 2048);
    ASSERT_EQ(C06_SetDataCachingPaths(cache.c_str(), data.c_str()), 1);
    EXPECT_EQ(C06_DataCachingInit(0, 0), 0);
    ASSERT_EQ(C06_DataCachingInit(1, 0), 1);
    const std::string name = C06_GetCachePathFile(1, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(name, cache + "EKG__" + C06_GetHlavickaHashString() + "#20261213-093005.cf1");
    EXPECT_EQ(std::string(C06_GetCachePathFile(2, nullptr, nullptr, nullptr, nullptr, 20200101, 1, "US")),
              cache + "US_" + C06_GetHlavickaHashString() + "#20200101-000001/");

    EXPECT_EQ(C06_MoveDataToCache(0, 0), 3);  // no data folder
    fs::create_directories(data);
    EXPECT_EQ(C06_MoveDataToCache(0, 0), 2);
    writeFile(data + "a.bin", "A");
    writeFile(data + "b.bin", "B");
    ASSERT_EQ(C06_MoveDataToCache(0, 1), 1);
    const std::string cached = C06_GetCachePathFile(2, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(readFile(cached + "a.bin"), "A");
    EXPECT_TRUE(fs::is_empty(data));
    EXPECT_TRUE(fs::exists(C06_GetCachePathFile(1, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr)));
    EXPECT_EQ(C06_GetRecLenFromDataBase(0, 1), 8192);  // the link record
    EXPECT_EQ(C06_CompareCachingTime(0, 0x2C5A), 1);

    ASSERT_EQ(C06_MoveDataFromCache(0), 1);
    EXPECT_EQ(readFile(data + "b.bin"), "B");
    EXPECT_FALSE(fs::exists(C06_GetCachePathFile(1, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr)));
    EXPECT_EQ(C06_MoveDataFromCache(0), 0);  // nothing cached, the record exists
    C06_DataCachingInit(0, 0);
    C06_SetDataCachingPaths(nullptr, nullptr);
}

TEST_F(SaveTest, BadInput)
{
    // A record file shorter than a header.
    ASSERT_TRUE(save("x"));
    C06_LockFile(nullptr, 0, 1);
    const std::string record = C06_GetRecordFileName2(0, 5, 1, 0);
    writeFile(record, "short");
    EXPECT_EQ(extract(), "");
    EXPECT_EQ(C06_ImportFileToDataBase(0, record.c_str(), 0, 0, 0), 0);
    // Names that could lead out of the database folder stay inside it.
    setPatient("../../x", "/etc", "..\\..");
    ASSERT_TRUE(save("inside", 'B', "../"));
    const std::string saved = C06_GetRecordFileName2(0, 5, 1, 0);
    EXPECT_EQ(saved.rfind(db, 0), 0u) << saved;
    EXPECT_EQ(fs::path(saved).parent_path().parent_path().parent_path().string() + "/", db);
    // Every character the header can hold in the names.
    std::u16string every;
    for (char16_t c = 1; c < 31; ++c)
        every.push_back(static_cast<char16_t>(c * 2111));
    C03_WPutHlav(every.c_str(), 128, 1);
    C03_WPutHlav(u"\xFFFF\xD800", 190, 1);
    EXPECT_TRUE(save("wide"));
    // No path, a path that cannot be created, no header data.
    C06_SetDbPath(0, "");
    EXPECT_EQ(save("nowhere"), 0);
    writeFile(root.path() + "/file", "x");
    C06_SetDbPath(0, (root.path() + "/file/db/").c_str());
    EXPECT_EQ(save("nowhere"), 0);
    EXPECT_EQ(C06_SaveBufferToDataBase(0, "x", -1, 0, 'B', "X", 0), 0);
}

// A record saved from pieces is the file a save of the joined buffer
// writes; a piece list that cannot make a record writes nothing.
TEST_F(SaveTest, SavePiecesAsOneBuffer)
{
    const std::string data = "head|" + std::string(70000, 'm') + "|tail";
    const TavroDataPiece pieces[] = {{data.data(), 5}, {data.data() + 5, 70000}, {data.data() + 70005, 5}};
    std::string whole, joined;
    // Both saves in one second: the processing time in the header is the same.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t start = std::time(nullptr);
        ASSERT_TRUE(save(data));
        whole = readFile(C06_GetRecordFileName2(0, 5, 1, 0));
        ASSERT_TRUE(C06_SavePiecesToDataBase(0, pieces, 3, 0, 'B', "EKG", 0));
        joined = readFile(C06_GetRecordFileName2(0, 5, 1, 0));
        if (std::time(nullptr) == start)
            break;
    }
    EXPECT_EQ(whole.size(), 8192u + data.size());
    EXPECT_TRUE(joined == whole);
    EXPECT_EQ(filesOfPatient(), (std::vector<std::string>{"20261213a0093005EKG_B@.qdb", "default.qdp"}));

    const TavroDataPiece empty[] = {{data.data(), 0}};
    const TavroDataPiece noData[] = {{nullptr, 4}};
    const TavroDataPiece negative[] = {{data.data(), -1}};
    const TavroDataPiece tooLarge[] = {{data.data(), INT32_MAX}, {data.data(), 1}};
    struct Case {
        const char *name;
        const TavroDataPiece *pieces;
        int32_t count;
    } cases[] = {
        {"no list", nullptr, 1},    {"no pieces", pieces, 0}, {"length 0", empty, 1},
        {"no data", noData, 1},     {"negative", negative, 1}, {"over the limit", tooLarge, 2},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(C06_SavePiecesToDataBase(0, c.pieces, c.count, 0, 'C', "EEG", 0)) << c.name;
        EXPECT_EQ(filesOfPatient(), (std::vector<std::string>{"20261213a0093005EKG_B@.qdb", "default.qdp"}))
            << c.name;
    }
}

// A program saving records and putting patients into the database is
// killed at random moments: every time, the record is the old or the new
// one whole, no patient that was put in is lost, and after one more
// undisturbed save the check finds the folder clean.
TEST_F(SaveTest, KilledAtRandomPoints)
{
    constexpr int kKills = 200;
    std::mt19937 random(20261213);
    const std::string p = db + "_f01p.fbd";
    int next = 0;
    int32_t patients = 0;
    for (int round = 0; round < kKills; ++round) {
        ChildProcess churn(helperPath("tavro_records_helper"), {"churn", db, std::to_string(next)});
        ASSERT_TRUE(churn.started());
        std::this_thread::sleep_for(std::chrono::microseconds(50000 + random() % 200000));
        churn.kill();
        for (std::string line = churn.readLine(); !line.empty(); line = churn.readLine()) {
            ASSERT_EQ(line.find("failed"), std::string::npos) << line;
            next = std::stoi(line) + 1;
        }
        // Every patient of a finished step is there: the blank one and
        // "Churn" with the first save, one per odd step; one more may have
        // come from the step that was cut off.
        const int32_t count = C06_GetPocetPolozek(p.c_str(), 70, 1);
        const int32_t done = next / 2 + (next > 0 ? 2 : 0);
        ASSERT_GE(count, std::max(done, patients)) << "round " << round;
        ASSERT_LE(count, done + 3) << "round " << round;
        patients = count;
        setPatient("Churn", "Record", "1");
        C03_SetRecordTime(2026, 12, 13, 10, 0, 0, 0);
        const char *found = C06_GetRecordFileName2(0, 5, 1, 0);
        if (found) {
            const std::string bytes = readFile(found);
            ASSERT_EQ(bytes.size(), 8192u + 65536u) << "round " << round;
            ASSERT_EQ(bytes.find_first_not_of(bytes[8192], 8192), std::string::npos) << "round " << round;
        }
    }
    ASSERT_GT(next, 20);
    ChildProcess finish(helperPath("tavro_records_helper"), {"churn", db, std::to_string(next), "3"});
    ASSERT_TRUE(finish.started());
    EXPECT_EQ(finish.wait(), 0);
    std::string output;
    EXPECT_EQ(runCheck(db, &output), 0) << output;
}

TEST(RecordTexts, MaskAndNumberNames)
{
    ASSERT_EQ(C03_HlavickaOpen(5, 0, 0), 1);
    C03_IPutHlav(0x123, 2138);
    EXPECT_STREQ(C06_ProcessText(1, 0, nullptr), "...I..I...II");
    EXPECT_STREQ(C06_ProcessText(2, 1, nullptr), "1A");
    EXPECT_STREQ(C06_ProcessText(2, 2, "Second opinion that is long"), "Second opinion that ");
    C03_IPutHlav(2, 2139);
    EXPECT_EQ(std::u16string(C03_WGetHlav(2139)), u"Second opinion that ");
    EXPECT_EQ(C06_WProcessText(2, 2, u"2B"), std::u16string(u"2B"));
    EXPECT_EQ(C06_WProcessText(2, 5, nullptr), nullptr);
    EXPECT_EQ(C06_ProcessText(3, 0, nullptr), nullptr);
    EXPECT_EQ(C06_Init(0, 0, 0, 0), 1);
    C03_HlavickaClose();
}

}  // namespace
}  // namespace tavro::test
