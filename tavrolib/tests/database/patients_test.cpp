// Patients put into the database; two programs inserting at once.
#include "database/records_fixture.h"
#include "support/child_process.h"
#include "support/test_files.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tavro::test {
namespace {

std::string entryText(const char *file, int32_t index, int32_t units)
{
    // Entries are little-endian UTF-16, so every second byte is a character's low byte. This reads
    // ASCII text only, and a missing entry gives an empty string.
    const auto *entry = static_cast<const char *>(C06_NactiPolozku(file, index, units, 1));
    std::string text;
    for (int i = 0; entry && i < units; ++i)
        text.push_back(entry[2 * i]);
    return text;
}

TEST_F(RecordsTest, PatientIntoTheDatabase)
{
    setPatient("Novak", "Jan", "7001011234");
    // An empty database starts with the blank patient and the current patient's folder.
    ASSERT_EQ(C06_OpenWideSortTable(0, 0), 1);
    EXPECT_EQ(C06_GetDatabaseInfo(0, 1), 1);
    // 2 means the patient is already in the database and 1 that it was just put in, as the next
    // two calls show.
    EXPECT_EQ(C06_PacientDoBase(0), 2);

    setPatient("Adam", "Eva", "8551011234");
    // Before the insert the folder switch returns 0, and after it 1.
    EXPECT_EQ(C06_CreateSwitchDbFolder(0, 0, 0), 0);
    EXPECT_EQ(C06_PacientDoBase(0), 1);
    EXPECT_EQ(C06_PacientDoBase(0), 2);
    EXPECT_EQ(C06_CreateSwitchDbFolder(0, 0, 0), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(C06_GetInfoPathFileName(0)));
    EXPECT_EQ(std::filesystem::file_size(C06_GetInfoPathFileName(0)), 2048u);
    // Three patients are now present: the blank one, Novak and Adam.
    EXPECT_EQ(C06_GetDatabaseInfo(0, 1), 3);
    EXPECT_EQ(C06_GetDatabaseInfo(0, 2), 0);

    // Sorted by name in "p" and by identifier (from position 50) in "i".
    const std::string p = db + "_f01p.fbd", i = db + "_f01i.fbd";
    // Entry 0 is the blank patient, so the sorted real patients start at 1. In "i", Novak's
    // 7001011234 sorts before Adam's 8551011234.
    EXPECT_EQ(entryText(p.c_str(), 1, 70).substr(0, 4), "Adam");
    EXPECT_EQ(entryText(p.c_str(), 2, 70).substr(0, 5), "Novak");
    EXPECT_EQ(entryText(i.c_str(), 1, 70).substr(50, 10), "7001011234");
    // The current patient's entry is 70 units long, with the surname padded by spaces.
    const char16_t *entry = C06_CreatePacIdItemWideText();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::u16string(entry).size(), 70u);
    EXPECT_EQ(std::u16string(entry).substr(0, 6), u"Adam  ");
    EXPECT_EQ(runCheck(db), 0);
}

TEST_F(RecordsTest, VeterinaryPatient)
{
    C00_ApplicationMode(2);
    setPatient("Rex", "Dog", "CZ123", "Owner");
    EXPECT_NE(C06_PacientDoBase(0), 0);
    const char16_t *entry = C06_CreatePacIdItemWideText();
    ASSERT_NE(entry, nullptr);
    const std::u16string text = entry;
    // Mode 2 entries are 110 units long, with the second identifier at 50 and the identifier at
    // 70.
    ASSERT_EQ(text.size(), 110u);
    EXPECT_EQ(text.substr(50, 5), u"Owner");
    EXPECT_EQ(text.substr(70, 5), u"CZ123");
    // Each of the three mode-2 indexes holds the blank patient and Rex.
    for (const char *name : {"_f01p.vbd", "_f01i.vbd", "_f01v.vbd"})
        EXPECT_EQ(C06_GetPocetPolozek((db + name).c_str(), 110, 1), 2) << name;
    // The letter folder for 'R' (0052) takes the 'v' prefix in mode 2.
    EXPECT_TRUE(std::filesystem::is_directory(db + "v0052"));
    EXPECT_EQ(runCheck(db), 0);
}

TEST_F(RecordsTest, CheckFindsProblems)
{
    setPatient("Novak", "Jan", "1");
    ASSERT_NE(C06_PacientDoBase(0), 0);
    std::string output;
    EXPECT_EQ(runCheck(db, &output), 0) << output;
    // A folder that does not exist gives exit code 2.
    EXPECT_EQ(runCheck(db + "missing"), 2);
    // A stray patient folder, a leftover temporary file and a broken index.
    std::filesystem::create_directories(db + "0041/0041FFFF");
    writeFile(db + ".~tavroAbc123", "x");
    std::string index = readFile(db + "_f01i.fbd");
    // Three extra bytes leave the index without a whole final entry, which the check reports as
    // cut short.
    index.append(3, 'x');
    writeFile(db + "_f01i.fbd", index);
    output.clear();
    EXPECT_EQ(runCheck(db, &output), 1);
    for (const char *finding : {"without an index entry", "temporary file left", "cut short"})
        EXPECT_NE(output.find(finding), std::string::npos) << finding << "\n" << output;
}

// Two programs put 2,000 patients each into one database at the same time
// (prefixes P and R, digits 0, 2, 4, 6, 8: with bit 0 of each weight
// cleared, neighbouring characters would weigh the same).
TEST_F(RecordsTest, TwoProgramsInsertAtOnce)
{
    constexpr int kEach = 2000;
    std::vector<std::unique_ptr<ChildProcess>> children;
    // Each child inserts kEach patients under its own prefix into the same folder.
    for (const char *prefix : {"P", "R"}) {
        children.push_back(std::make_unique<ChildProcess>(helperPath("tavro_records_helper"),
                                                          std::vector<std::string>{db, prefix, std::to_string(kEach)}));
        ASSERT_TRUE(children.back()->started());
    }
    // Reading "done" from both children before waiting on either lets them run to the end
    // together.
    for (auto &child : children)
        EXPECT_EQ(child->readLine(), "done");
    for (auto &child : children)
        EXPECT_EQ(child->wait(), 0);

    const std::string p = db + "_f01p.fbd", i = db + "_f01i.fbd";
    ASSERT_EQ(C06_GetPocetPolozek(p.c_str(), 70, 1), 2 * kEach + 1);  // and the blank patient
    ASSERT_EQ(C06_GetPocetPolozek(i.c_str(), 70, 1), 2 * kEach + 1);
    std::set<std::string> names;
    for (int32_t n = 0; n < 2 * kEach + 1; ++n)
        names.insert(entryText(p.c_str(), n, 70).substr(0, 8));
    for (const char *prefix : {"P", "R"})
        for (int n = 0; n < kEach; ++n) {
            std::string name = prefix + std::string(7, '0');
            // n is written in base 5 with each digit doubled, the last digit at position 7: n = 7
            // gives P0000024. 2000 is below 5^7, so every name differs.
            for (int i = 7, rest = n; rest > 0; --i, rest /= 5)
                name[static_cast<std::size_t>(i)] = static_cast<char>('0' + 2 * (rest % 5));
            ASSERT_TRUE(names.count(name)) << name;
        }
    std::string output;
    // After both runs, the check must find every index and folder consistent.
    EXPECT_EQ(runCheck(db, &output), 0) << output;
}

}  // namespace
}  // namespace tavro::test
