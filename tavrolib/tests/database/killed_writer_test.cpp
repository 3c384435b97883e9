// Writers of the record database killed at an exact rename, write or
// removal, or cut off there by a power cut: the next writer brings the
// patient indexes back into agreement and clears what the dead one left,
// readers take the newest copy of a record, and no patient that was in
// goes missing.
#include "database/records_fixture.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tavro::test {
namespace {

// Runs tavro_kill_helper (with the shared folder `shared`, when given); its
// one line ("done", "failed"), empty when it was killed.
std::string runWriter(const std::string &folder, const std::string &kind, int n, const std::string &operation,
                      const std::string &surname, const std::string &shared = "")
{
    std::vector<std::string> args = {folder, kind, std::to_string(n), operation, surname};
    if (!shared.empty())
        args.push_back(shared);
    ChildProcess writer(helperPath("tavro_kill_helper"), args);
    if (!writer.started())
        return "not started";
    std::string line = writer.readLine();
    const int code = writer.wait();
    return line.empty() && code != -1 ? "ended with " + std::to_string(code) : line;
}

// The surnames of the entries of an index file.
std::multiset<std::string> surnames(const std::string &file)
{
    std::multiset<std::string> names;
    const int32_t count = C06_GetPocetPolozek(file.c_str(), 70, 1);
    for (int32_t n = 0; n < count; ++n) {
        const auto *entry = static_cast<const char *>(C06_NactiPolozku(file.c_str(), n, 70, 1));
        std::string name;
        for (int i = 0; entry && i < 30; ++i)
            name.push_back(entry[2 * i]);
        names.insert(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
}

// An identity sort table in `folder`, which the fast check asks for.
void giveSortTable(const std::string &folder)
{
    std::string table;
    for (uint32_t unit = 0; unit < 65536; ++unit)
        table += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    fs::create_directories(folder);
    writeFile(folder + "_s16.tab", table);
}

class KilledWriterTest : public RecordsTest {
protected:
    // The fast check finds `folder` clean, and so does tavrodbcheck after a
    // writer of records (`records`: a writer of indexes alone leaves a dead
    // writer's patient folder to the next writer of records); both patient
    // indexes hold `kept` and nothing else but, perhaps, `maybe`.
    void expectRepaired(const std::string &folder, const std::set<std::string> &kept, const std::string &maybe,
                        bool records = true)
    {
        ASSERT_GT(C06_SetDbPath(0, folder.c_str()), 0);
        int32_t count = 0;
        EXPECT_GT(C06_DbIntegrityFastCheck(0, &count), 0);
        std::string output;
        if (records) {
            EXPECT_EQ(runCheck(folder, &output), 0) << output;
        }
        const auto byName = surnames(folder + "_f01p.fbd");
        EXPECT_EQ(byName, surnames(folder + "_f01i.fbd"));
        std::multiset<std::string> expected(kept.begin(), kept.end());
        if (byName.count(maybe) && !kept.count(maybe))
            expected.insert(maybe);
        EXPECT_EQ(byName, expected);
        // B's record is whole, whichever save of it was cut off.
        C03_PutPacientJmenoRC("B", "Test", "IDB", 0);
        std::vector<uintmax_t> records;
        for (const auto &file : fs::directory_iterator(C06_GetDbFolderFile(0, nullptr, 0)))
            if (file.path().extension() == ".qdb")
                records.push_back(file.file_size());
        EXPECT_EQ(records, std::vector<uintmax_t>{8192u + 16384u});
    }

    // Cuts `operation` of `surname` off at its first, second, ... call of
    // `kind` (B's record saved first), each time in a folder of its own,
    // until one runs through; after each kill the next writer comes (by
    // turns B's record saved, F put in by the library, F put in index by
    // index as the database program does) and finds the database repaired.
    // The number of kills.
    int killEachCall(const std::string &kind, const std::string &operation, const std::string &surname)
    {
        struct Next {
            const char *operation;
            const char *surname;
        };
        const Next nextWriters[] = {{"save", "B"}, {"insert", "F"}, {"direct", "F"}};
        int kills = 0;
        for (int n = 1;; ++n) {
            const std::string folder = root.path() + "/" + operation + surname + kind + std::to_string(n) + "/";
            SCOPED_TRACE(folder);
            giveSortTable(folder);
            EXPECT_EQ(runWriter(folder, kind, 0, "save", "B"), "done");
            const std::string result = runWriter(folder, kind, n, operation, surname);
            if (result == "done" || ::testing::Test::HasFailure())
                return kills;
            EXPECT_EQ(result, "");
            ++kills;
            const Next &next = nextWriters[n % 3];
            EXPECT_EQ(runWriter(folder, kind, 0, next.operation, next.surname), "done");
            std::set<std::string> kept = {"", "B"};
            kept.insert(next.surname);
            expectRepaired(folder, kept, surname, std::string(next.operation) != "direct");
        }
    }
};

// Each rename and each write of an insert of a new patient (by the library
// and index by index), of a save of a new patient's record and of a save
// over an existing record is cut off in turn.
TEST_F(KilledWriterTest, NextWriterRepairsEveryKill)
{
    int kills = 0;
    for (const char *kind : {"rename", "write"})
        for (const auto &[operation, surname] : {std::pair{"insert", "D"}, std::pair{"direct", "D"},
                                                 std::pair{"save", "D"}, std::pair{"save", "B"}})
            kills += killEachCall(kind, operation, surname);
    // Two index renames and the information file's at the least, and their writes.
    EXPECT_GE(kills, 12);
}

// A power cut takes back what was written and not flushed: the note of the
// folder a writer is changing must outlast it, or nobody clears what the
// writer left there.
TEST_F(KilledWriterTest, APowerCutKeepsTheNoteOfTheFolder)
{
    int kills = 0;
    for (const char *kind : {"rename+cut", "write+cut"})
        for (const char *surname : {"D", "B"})
            kills += killEachCall(kind, "save", surname);
    EXPECT_GE(kills, 6);
}

// A writer killed after it put B's record in place under a new letter and
// before it removed the old file: every reader takes the new copy, the
// check reports the old one, and the next writer's repair removes it.
TEST_F(KilledWriterTest, TheNewCopyOfARecordWinsAndTheOldOneGoes)
{
    int bothLeft = 0;
    for (int n = 1;; ++n) {
        const std::string folder = root.path() + "/relabel" + std::to_string(n) + "/";
        SCOPED_TRACE(folder);
        giveSortTable(folder);
        ASSERT_EQ(runWriter(folder, "unlink", 0, "save", "B"), "done");
        const std::string result = runWriter(folder, "unlink", n, "relabel", "B");
        if (result == "done")
            break;
        ASSERT_EQ(result, "");
        ASSERT_GT(C06_SetDbPath(0, folder.c_str()), 0);
        C03_PutPacientJmenoRC("B", "Test", "IDB", 0);
        C03_SetRecordTime(2026, 12, 13, 10, 0, 0, 0);
        C03_StrPutHlav("KILL", 2048);
        const std::string patient = C06_GetDbFolderFile(0, nullptr, 0);
        const std::string older = patient + "20261213a0100000KILLA@.qdb", newer = patient + "20261213a0100000KILLB@.qdb";
        if (fs::exists(older) && fs::exists(newer)) {
            ++bothLeft;
            EXPECT_EQ(C06_GetRecordFileName2(0, 5, 1, 0), newer);
            std::string data(16384, '\0');
            EXPECT_EQ(C06_ExtractFromDatabaseToBuffer(0, data.data(), static_cast<int32_t>(data.size()), 0), 16384);
            EXPECT_EQ(data.find_first_not_of('b'), std::string::npos) << "not the new copy's data";
            C06_LockFile(nullptr, 0, 1);
            std::string output;
            EXPECT_EQ(runCheck(folder, &output), 1);
            EXPECT_NE(output.find("copies of one record in "), std::string::npos) << output;
        }
        ASSERT_EQ(runWriter(folder, "unlink", 0, "insert", "F"), "done");
        expectRepaired(folder, {"", "B", "F"}, "");
        C03_PutPacientJmenoRC("B", "Test", "IDB", 0);
        EXPECT_TRUE(fs::exists(newer));
    }
    EXPECT_GT(bothLeft, 0);
}

// A copy of the sort table into the database folder killed before its
// rename leaves its temporary file (earlier versions named theirs after the
// table); the next program that copies the table removes it.
TEST_F(KilledWriterTest, ACutOffSortTableCopyIsCleared)
{
    const std::string shared = root.path() + "/shared/";
    std::string table;
    for (uint32_t unit = 0; unit < 65536; ++unit)
        table += {static_cast<char>(unit & 0xFF), static_cast<char>((unit >> 8) ^ 1)};
    writeFile(shared + "_s16.tab", table);
    auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(db))
            if (entry.path().filename().string().starts_with(".~tavro") ||
                entry.path().filename().string().starts_with("_s16.tab.~tmp"))
                names.push_back(entry.path().filename().string());
        return names;
    };
    int n = 1;
    for (; n <= 10 && (!fs::exists(db) || leftovers().empty()); ++n)
        ASSERT_EQ(runWriter(db, "write", n, "insert", "D", shared), "");
    ASSERT_EQ(leftovers().size(), 1u) << "no write of the copy after " << n << " kills";
    EXPECT_FALSE(fs::exists(db + "_s16.tab"));
    writeFile(db + "_s16.tab.~tmp4242", "half a table from an earlier version");

    ASSERT_EQ(runWriter(db, "write", 0, "insert", "D", shared), "done");
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(readFile(db + "_s16.tab"), table);
    std::string output;
    EXPECT_EQ(runCheck(db, &output), 0) << output;
}

// Indexes that disagree the other way round (a patient in the name index
// alone) lose no entry: the next insert brings every patient into both.
TEST_F(KilledWriterTest, RebuildKeepsEveryEntry)
{
    const std::string p = db + "_f01p.fbd", i = db + "_f01i.fbd";
    giveSortTable(db);
    setPatient("Adam", "Test", "1");
    ASSERT_NE(C06_PacientDoBase(0), 0);
    const std::string entry = wideEntry(std::string(30, ' ').replace(0, 4, "Zeno") + "Test" +
                                            std::string(16, ' ') + "2",
                                        70);
    ASSERT_EQ(C06_VlozPolozku(p.c_str(), C06_PoradiPolozky(p.c_str(), entry.data(), 70, 0, 1), entry.data(), 70, 1), 1);
    ASSERT_EQ(C06_DbIntegrityFastCheck(0, nullptr), -5);
    setPatient("Novak", "Jan", "3");
    ASSERT_NE(C06_PacientDoBase(0), 0);
    const std::multiset<std::string> all = {"", "Adam", "Novak", "Zeno"};
    EXPECT_EQ(surnames(p), all);
    EXPECT_EQ(surnames(i), all);
    EXPECT_EQ(C06_DbIntegrityFastCheck(0, nullptr), 4);
}

// The database program changes the patient indexes one call per index, and
// each call repairs first what it finds: the state between two calls of a
// live program is taken for what it is. A patient put in or taken out index
// by index ends in both indexes or in neither, also after a killed insert
// left one in the identifier index alone.
TEST_F(KilledWriterTest, DirectChangesMeetTheRepair)
{
    struct Step {
        char change;  // '+' put in, '-' taken out, each where the program finds it missing or present
        char index;   // 'i' or 'p'
        const char *surname;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        std::multiset<std::string> patients;  // in both indexes afterwards
    } const cases[] = {
        {"put in, identifier index first", {{'+', 'i', "Xena"}, {'+', 'p', "Xena"}}, {"", "Adam", "Novak", "Xena"}},
        {"put in, name index first", {{'+', 'p', "Xena"}, {'+', 'i', "Xena"}}, {"", "Adam", "Novak", "Xena"}},
        {"taken out, name index first", {{'-', 'p', "Novak"}, {'-', 'i', "Novak"}}, {"", "Adam"}},
        {"taken out, identifier index first", {{'-', 'i', "Novak"}, {'-', 'p', "Novak"}}, {"", "Adam"}},
        {"a killed insert's patient taken out",
         {{'+', 'i', "Xena"}, {'-', 'p', "Xena"}, {'-', 'i', "Xena"}},
         {"", "Adam", "Novak"}},
        {"another patient put in after a killed insert",
         {{'+', 'i', "Xena"}, {'+', 'p', "Yves"}, {'+', 'i', "Yves"}},
         {"", "Adam", "Novak", "Xena", "Yves"}},
    };
    const std::map<std::string, std::string> ids = {{"Adam", "1"}, {"Novak", "3"}, {"Xena", "5"}, {"Yves", "7"}};
    auto entryOf = [&](const std::string &surname) {
        return wideEntry(std::string(surname).append(30 - surname.size(), ' ') + "Test" + std::string(16, ' ') +
                             ids.at(surname),
                         70);
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = root.path() + "/direct" + std::to_string(++n) + "/";
        ASSERT_GT(C06_SetDbPath(0, folder.c_str()), 0);
        C06_CloseWideSortTable();
        giveSortTable(folder);
        for (const char *surname : {"Adam", "Novak"}) {
            setPatient(surname, "Test", ids.at(surname).c_str());
            ASSERT_NE(C06_PacientDoBase(0), 0);
        }
        for (const Step &step : c.steps) {
            const std::string file = folder + "_f01" + step.index + ".fbd", entry = entryOf(step.surname);
            const int32_t at = C06_PoradiPolozkyPlus1(file.c_str(), entry.data(), 70, step.index == 'i' ? 50 : 0, 1);
            if (step.change == '+' && at > 0) {
                EXPECT_EQ(C06_VlozPolozku(file.c_str(), at == C06_NOT_IN_EMPTY ? 0 : at - 1, entry.data(), 70, 1), 1);
            } else if (step.change == '-' && at < 0) {
                EXPECT_EQ(C06_ZrusPolozku(file.c_str(), -at - 1, 70, 1), 1);
            }
        }
        EXPECT_EQ(surnames(folder + "_f01p.fbd"), c.patients);
        EXPECT_EQ(surnames(folder + "_f01i.fbd"), c.patients);
    }
}

// What the record lock file names is cleared only when it names a patient
// folder of this database.
TEST_F(KilledWriterTest, OnlyAPatientFolderIsCleared)
{
    setPatient("Adam", "Test", "1");
    ASSERT_NE(C06_PacientDoBase(0), 0);
    struct Note {
        const char *text;
        bool cleared;
    };
    const Note notes[] = {
        {"0041/0041DEAD\n", true}, {"v0041/0041DEAD\n", false}, {"0041/0041DEAD", false},
        {"0041/..\n", false},      {"../0041/0041DEAD\n", false}, {"0041/0041DEAD/x\n", false},
    };
    for (const Note &note : notes) {
        SCOPED_TRACE(note.text);
        const std::string left = db + "0041/0041DEAD/.~tavroAbc123";
        fs::create_directories(db + "0041/0041DEAD");
        writeFile(left, "x");
        writeFile(db + "_f01.rlk", note.text);
        ASSERT_NE(C06_PacientDoBase(0), 0);
        EXPECT_EQ(fs::exists(db + "0041/0041DEAD"), !note.cleared);
        EXPECT_EQ(fs::file_size(db + "_f01.rlk"), 0u);
        fs::remove_all(db + "0041/0041DEAD");
    }
}

}  // namespace
}  // namespace tavro::test
