// Index files: header, scrambled entries, searching, inserting, removing,
// and damaged files.
#include "database/records_fixture.h"
#include "support/test_files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tavro::test {
namespace {

// Each entry is 70 two-byte units, which is 140 bytes, the entry length that the header must
// record.
constexpr int32_t kUnits = 70;

class IndexTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        std::filesystem::create_directories(db);
        file = db + "_f01p.fbd";
    }
    // A negative position means the entry is already present, so nothing is inserted and 0 is
    // returned. C06_NOT_IN_EMPTY means slot 0. Otherwise at - 1 is the zero-based slot. For
    // example, with "M" stored, "Z" gives 2 and goes in at slot 1.
    int32_t insert(const std::string &text)
    {
        const std::string entry = wideEntry(text, kUnits);
        const int32_t at = C06_PoradiPolozkyPlus1(file.c_str(), entry.data(), kUnits, 0, 1);
        if (at < 0)
            return 0;
        return C06_VlozPolozku(file.c_str(), at == C06_NOT_IN_EMPTY ? 0 : at - 1, entry.data(), kUnits, 1);
    }
    // The result is -(i+1) for a key found at index i, or i+1 for the slot where a missing key
    // belongs. It is C06_NOT_IN_EMPTY when there are no entries, and 0 for a damaged file.
    int32_t find(const std::string &text) const
    {
        const std::string key = wideEntry(text, kUnits);
        return C06_PoradiPolozkyPlus1(file.c_str(), key.data(), kUnits, 0, 1);
    }
    // Only the low byte of each two-byte unit is taken, and trailing spaces are trimmed. "<null>"
    // marks a read that failed.
    std::string entryAt(int32_t index) const
    {
        const auto *entry = static_cast<const char *>(C06_NactiPolozku(file.c_str(), index, kUnits, 1));
        if (!entry)
            return "<null>";
        std::string text;
        for (int i = 0; i < kUnits; ++i)
            text.push_back(entry[2 * i]);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::string file;
};

TEST_F(IndexTest, EmptyAndSingleEntry)
{
    EXPECT_EQ(find("X"), C06_NOT_IN_EMPTY);
    EXPECT_EQ(C06_GetPocetPolozek(file.c_str(), kUnits, 1), 0);
    EXPECT_EQ(C06_HledejPolozkuLin(file.c_str(), wideEntry("X", kUnits).data(), kUnits, 0, 1), -1);
    ASSERT_EQ(insert("M"), 1);
    EXPECT_EQ(find("M"), -1);
    EXPECT_EQ(find("Z"), 2);
    EXPECT_EQ(find("A"), 1);
    // Unlike the Plus1 form, PoradiPolozky returns the zero-based slot, 1 for "Z" after "M".
    EXPECT_EQ(C06_PoradiPolozky(file.c_str(), wideEntry("Z", kUnits).data(), kUnits, 0, 1), 1);
    // Removing the only entry leaves exactly the header.
    ASSERT_EQ(C06_ZrusPolozku(file.c_str(), 0, kUnits, 1), 1);
    // An index with no entries is just its 16384-byte header.
    EXPECT_EQ(std::filesystem::file_size(file), 16384u);
    EXPECT_EQ(C06_GetPocetPolozek(file.c_str(), kUnits, 1), 0);
    EXPECT_EQ(find("M"), C06_NOT_IN_EMPTY);
}

TEST_F(IndexTest, FreshHeaderAndScrambledEntries)
{
    // A file shorter than a header counts as empty, so the insert writes a fresh header over it.
    writeFile(file, "short");
    C06_SetRaditChForced(1);
    ASSERT_EQ(insert("NOVAK"), 1);
    const std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size(), 16384u + 140u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("QDBif01\0", 8));
    // Reads a little-endian 32-bit value at the given offset of the header.
    auto at32 = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                     static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    // The layout is the magic in bytes 0 to 7, the header size at 10, the flag bytes at 20 and 21,
    // the entry length at 24, and zeros up to 16384.
    EXPECT_EQ(at32(10), 16384u);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[21], 1);
    EXPECT_EQ(at32(24), 140u);  // the entry length in bytes
    EXPECT_EQ(bytes.find_first_not_of('\0', 28), 16384u);
    // The plain wide text never appears in the file, yet entryAt reads the entry back as it was
    // inserted.
    EXPECT_EQ(bytes.find(wideEntry("NOVAK", kUnits)), std::string::npos);  // stored scrambled
    EXPECT_EQ(entryAt(0), "NOVAK");
}

TEST_F(IndexTest, SearchAgreesWithSortedOrder)
{
    // The fixed seed makes the run repeatable. Only the 13 even-offset letters A, C, …, Y are
    // used.
    std::mt19937 random(7);
    std::vector<std::string> inserted;
    for (int n = 0; n < 60; ++n) {
        std::string name;
        for (int i = 0; i < 4; ++i)
            name.push_back(static_cast<char>('A' + 2 * (random() % 13)));  // even letters: distinct weights
        if (std::find(inserted.begin(), inserted.end(), name) != inserted.end())
            continue;
        ASSERT_EQ(insert(name), 1);
        inserted.push_back(name);
        std::vector<std::string> sorted = inserted;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(C06_GetPocetPolozek(file.c_str(), kUnits, 1), static_cast<int32_t>(sorted.size()));
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            ASSERT_EQ(entryAt(static_cast<int32_t>(i)), sorted[i]);
            ASSERT_EQ(find(sorted[i]), -static_cast<int32_t>(i + 1)) << sorted[i];
        }
        // A missing key reports where it belongs, for every count.
        const std::string probe = name + "B";
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), probe) - sorted.begin();
        ASSERT_EQ(find(probe), static_cast<int32_t>(below + 1)) << probe;
        // The linear search reports -1 for a probe that belongs past the last entry, and otherwise
        // the same -(slot+1) as the position the binary search gives.
        ASSERT_EQ(C06_HledejPolozkuLin(file.c_str(), wideEntry(probe, kUnits).data(), kUnits, 0, 1),
                  below == static_cast<long>(sorted.size()) ? -1 : -static_cast<int32_t>(below + 1));
    }
    // Removing keeps the rest in order.
    const std::string second = entryAt(1), third = entryAt(2);
    // After removing index 1, the third entry moves up to index 1, and the removed one is reported
    // missing with a positive result.
    ASSERT_EQ(C06_ZrusPolozku(file.c_str(), 1, kUnits, 1), 1);
    EXPECT_EQ(entryAt(1), third);
    EXPECT_GT(find(second), 0);
    // Only the index and its lock are in the folder: no temporary file is left.
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(db))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"_f01.lck", "_f01p.fbd"}));
}

// These inserts are all refused without creating the file: a negative slot, a huge slot, 260 wide
// units (520 bytes), 520 narrow bytes, slot 1 of an empty index, a null path, and a folder that
// does not exist. 519 bytes fit, and C06_NOT_IN_EMPTY is accepted as a slot.
TEST_F(IndexTest, RefusedArguments)
{
    const std::string entry = wideEntry("A", kUnits);
    const std::string big(1040, 'x');
    EXPECT_EQ(C06_VlozPolozku(file.c_str(), -1, entry.data(), kUnits, 1), 0);
    EXPECT_EQ(C06_VlozPolozku(file.c_str(), 2147483646, entry.data(), kUnits, 1), 0);
    EXPECT_EQ(C06_VlozPolozku(file.c_str(), 0, big.data(), 260, 1), 0);  // 520 bytes
    EXPECT_EQ(C06_VlozPolozku(file.c_str(), 0, big.data(), 520, 0), 0);
    EXPECT_EQ(C06_VlozPolozku(file.c_str(), 1, entry.data(), kUnits, 1), 0);  // beyond the end
    EXPECT_EQ(C06_VlozPolozku(nullptr, 0, entry.data(), kUnits, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(C06_VlozPolozku(file.c_str(), C06_NOT_IN_EMPTY, big.data(), 519, 0), 1);  // 519 bytes fit
    EXPECT_EQ(C06_ZrusPolozku(file.c_str(), 1, 519, 0), 0);
    EXPECT_EQ(C06_VlozPolozku((db + "missing/_f01p.fbd").c_str(), 0, entry.data(), kUnits, 1), 0);
}

// A valid index of `count` entries of `bytes`, then changed by `damage`.
std::string indexBytes(uint32_t bytes, int count)
{
    // Bytes 10 and 11 hold 0x4000, which is 16384, the header size. Byte 20 marks wide entries,
    // and bytes 24 and 25 hold the entry length. These are followed by `count` entries of 'x'.
    std::string content(16384, '\0');
    std::memcpy(content.data(), "QDBif01", 8);
    content[10] = 0x00;
    content[11] = 0x40;
    content[20] = 1;
    content[24] = static_cast<char>(bytes & 0xFF);
    content[25] = static_cast<char>(bytes >> 8);
    content.append(static_cast<std::size_t>(count) * bytes, 'x');
    return content;
}

TEST_F(IndexTest, DamagedFilesGiveClearResults)
{
    struct Case {
        const char *what;
        std::string content;
        int32_t count;
    };
    std::string badMagic = indexBytes(140, 2);
    badMagic[0] = 'X';
    std::string badHeadSize = indexBytes(140, 2);
    badHeadSize[11] = 0x20;
    std::string zeroLength = indexBytes(0, 0);
    std::string hugeLength = indexBytes(140, 2);
    hugeLength[24] = 0x00;
    // An entry length of 0x7F00 is 32512 bytes, far beyond what an insert accepts.
    hugeLength[25] = 0x7F;
    std::string narrow = indexBytes(140, 2);
    narrow[20] = 0;
    // A count of -1 means the header is refused. A count of -2 means the header is read but its
    // entries do not match 70 wide units or do not end on an entry boundary. A count of 0 means
    // there are no entries.
    const Case cases[] = {
        {"broken magic", badMagic, -1},
        {"header size", badHeadSize, -1},
        {"entry length 0", zeroLength, -1},
        {"entry length too big", hugeLength, -1},
        {"other entry length", indexBytes(100, 3), -2},
        {"8-bit entries", narrow, -2},
        {"truncated entry", indexBytes(140, 2).append(70, 'x'), -2},
        {"header only", indexBytes(140, 0), 0},
        {"shorter than a header", std::string(100, 'Q'), 0},
    };
    const std::string key = wideEntry("A", kUnits);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.content);
        EXPECT_EQ(C06_GetPocetPolozek(file.c_str(), kUnits, 1), c.count);
        EXPECT_EQ(C06_NactiPolozku(file.c_str(), 0, kUnits, 1), nullptr);
        EXPECT_EQ(C06_HledejPolozkuLin(file.c_str(), key.data(), kUnits, 0, 1), -1);
        // For a refused file, every change must fail and leave its bytes untouched. For an empty
        // one, the position is reported as C06_NOT_IN_EMPTY.
        if (c.count < 0) {
            EXPECT_EQ(C06_PoradiPolozkyPlus1(file.c_str(), key.data(), kUnits, 0, 1), 0);
            EXPECT_EQ(C06_VlozPolozku(file.c_str(), 0, key.data(), kUnits, 1), 0);
            EXPECT_EQ(C06_ZrusPolozku(file.c_str(), 0, kUnits, 1), 0);
            EXPECT_EQ(readFile(file), c.content);  // never rewritten
        } else {
            EXPECT_EQ(C06_PoradiPolozkyPlus1(file.c_str(), key.data(), kUnits, 0, 1), C06_NOT_IN_EMPTY);
        }
        // C06_GetDbheader returns 1 only when the header itself is accepted and the file is at
        // least a header long.
        EXPECT_EQ(C06_GetDbheader(file.c_str()), c.count != -1 && c.content.size() >= 16384 ? 1 : 0);
    }
}

}  // namespace
}  // namespace tavro::test
