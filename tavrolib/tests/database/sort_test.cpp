// The sort order: weights, the ch-sorting switch and the cyclic comparison.
#include "database/records_fixture.h"
#include "support/test_files.h"

#include <filesystem>
#include <string>

namespace tavro::test {
namespace {

int32_t compareWide(const std::string &a, const std::string &b, int32_t start = 0)
{
    const std::size_t units = std::max(a.size(), b.size());
    const std::string wa = wideEntry(a, units), wb = wideEntry(b, units);
    return C06_StringWideSort(wa.data(), wb.data(), static_cast<int32_t>(units), start, 1);
}

// A sort table whose weights are twice the unit, so neighbouring letters
// keep apart after bit 0 is cleared.
std::string spacedTable()
{
    std::string bytes;
    for (uint32_t unit = 0; unit < 65536; ++unit) {
        const uint32_t weight = unit < 0x8000 ? unit * 2 : 0xFFFE;
        bytes.push_back(static_cast<char>(weight & 0xFF));
        bytes.push_back(static_cast<char>(weight >> 8));
    }
    return bytes;
}

TEST_F(RecordsTest, IdentityWeights)
{
    // Bit 0 cleared: H and I weigh the same, a space weighs 1.
    EXPECT_EQ(C06_WideSort('H'), 0x48);
    EXPECT_EQ(C06_WideSort('I'), 0x48);
    EXPECT_EQ(C06_WideSort(' '), 1);
    EXPECT_EQ(compareWide("H", "I"), 0);
    EXPECT_EQ(compareWide("CHA", "D"), -1);  // ch-sorting off
    // Null arguments.
    const std::string a = wideEntry("A", 1);
    EXPECT_EQ(C06_StringWideSort(nullptr, a.data(), 1, 0, 1), -1);
    EXPECT_EQ(C06_StringWideSort(a.data(), nullptr, 1, 0, 1), 1);
    EXPECT_EQ(C06_StringWideSort(nullptr, nullptr, 1, 0, 1), 0);
}

TEST_F(RecordsTest, SpacedTableAndChSorting)
{
    writeFile(db + "_s16.tab", spacedTable());
    ASSERT_EQ(C06_OpenWideSortTable(0, 0), 1);
    EXPECT_EQ(C06_WideSort('I'), 0x92);
    struct Case {
        const char *a, *b;
        bool ch;
        int32_t result;
    };
    const Case cases[] = {
        {"CHA", "HZ", true, 1},   {"CHA", "IA", true, -1}, {"CHA", "D", false, -1},
        {"cha", "HZ", true, 1},   {"H", "I", false, -1},   {"AB", "AB", false, 0},
        {"CH", "CI", false, -1},  {"CIA", "CHA", true, -1},
    };
    for (const Case &c : cases) {
        C06_SetRaditChForced(c.ch);
        EXPECT_EQ(compareWide(c.a, c.b), c.result) << c.a << " " << c.b << " ch " << c.ch;
    }
}

TEST_F(RecordsTest, CyclicStartAndEightBitEntries)
{
    // From position 2 "ZZA" is compared as A, Z, Z.
    EXPECT_EQ(compareWide("ZZA", "AAB", 2), -1);
    EXPECT_EQ(compareWide("ZZA", "AAB", 0), 1);
    EXPECT_EQ(compareWide("ZZA", "AAB", 9), 1);  // start beyond the length counts as 0
    EXPECT_EQ(C06_StringWideSort("abc", "abd", 3, 0, 0), -1);
    EXPECT_EQ(C06_StringWideSort("ab\0x", "ab\0y", 4, 0, 0), 0);  // weight 0 ends the comparison
}

TEST_F(RecordsTest, ChSwitchFollowsTheIndexHeader)
{
    std::filesystem::create_directories(db);
    C06_SetRaditChForced(1);
    const std::string entry = wideEntry("A", 70);
    ASSERT_EQ(C06_VlozPolozku((db + "_f01p.fbd").c_str(), 0, entry.data(), 70, 1), 1);
    C06_SetRaditChForced(0);
    ASSERT_EQ(C06_GetDbheader((db + "_f01p.fbd").c_str()), 1);
    EXPECT_EQ(C06_GetRaditCh(), 1);
    EXPECT_EQ(C06_GetRaditChSwEnabled(), 0);
    EXPECT_EQ(C06_SetRaditCh(0), 1);  // disabled: no change
    EXPECT_EQ(C06_SetRaditChForced(0), 0);
}

TEST_F(RecordsTest, DamagedTableLeavesIdentityWeights)
{
    writeFile(db + "_s16.tab", std::string(1000, '\x7f'));
    ASSERT_EQ(C06_OpenWideSortTable(0, 0), 1);
    EXPECT_EQ(C06_WideSort('I'), 0x48);
}

}  // namespace
}  // namespace tavro::test
