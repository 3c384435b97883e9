// Filtered texts and the search for a text.
#include "language_fixture.h"

namespace {

using namespace tavro::test;

// Each text begins with an eight-digit hex filter code. filtered() turns a null result into
// "<null>" so that results compare as strings.
class FilterTest : public LanguageTest {
protected:
    void SetUp() override
    {
        LanguageTest::SetUp();
        writeMls({"00002EE00000003 three", "00003EE00000004 four", "00004EEFFFFFFFF all", "00005EE00000001",
                  "00006EE01000021 groups", "00007EE01000001 two groups", "00008EE00000002-x"});
        ASSERT_TRUE(load('E'));
    }

    static std::string filtered(int32_t number, int32_t mode)
    {
        const char *text = C07_TxFiltered(number, mode, 0);
        return text ? text : "<null>";
    }
};

TEST_F(FilterTest, CodesPassTheMask)
{
    struct Case {
        int32_t mask, mode, number;
        const char *expected;
    } cases[] = {
        {0x00000002, 0, 2, "three"},  {0x00000002, 0, 3, "<null>"},  {-1, 0, 3, "four"},
        {0x00000002, 0, 4, "all"},    {-1, 0, 5, "<null>"},          {-1, 0, 8, "x"},
        {-1, 0, 9, "<null>"},         {0x00000001, 0, 6, "groups"},
        // Mode 1: a bit in each of the groups 0x1F, 0x1FFE0 and 0xFF000000.
        {-1, 1, 6, "groups"},         {-1, 1, 7, "<null>"},          {-1, 1, 2, "<null>"},
        {0x01000020, 1, 6, "<null>"}, {0x00000001, 1, 4, "all"},
    };
    for (const Case &c : cases) {
        // The 8 is the length of the code prefix at the start of each text.
        C07_SetFiltering(c.mask, 8, 0);
        EXPECT_EQ(filtered(c.number, c.mode), c.expected)
            << std::hex << c.mask << " mode " << c.mode << " " << c.number;
    }
    // With mask 1, text 2 (code 3) passes in mode 0, but a third argument of 10 makes the result
    // null.
    EXPECT_EQ(C07_TxFiltered(2, 0, 10), nullptr);
}

TEST_F(FilterTest, MaskAndPrefixLength)
{
    // The mask starts at -1. A nonzero value sets it and returns the new mask, while a second
    // argument of 10 is refused and returns 0.
    EXPECT_EQ(_C07_GetSetFilterMask(0, 0), -1);  // 0 only reads
    EXPECT_EQ(_C07_GetSetFilterMask(0x10, 0), 0x10);
    EXPECT_EQ(_C07_GetSetFilterMask(0, 0), 0x10);
    EXPECT_EQ(_C07_GetSetFilterMask(1, 10), 0);
    EXPECT_EQ(C07_SetFiltering(4, 9, 10), 0);

    writeMls({"00002EE0003 short code", "00003EE0004 other"});
    ASSERT_TRUE(load('E'));
    EXPECT_EQ(C07_SetFiltering(2, 4, 0), 2);
    EXPECT_EQ(filtered(2, 0), "short code");
    EXPECT_EQ(filtered(3, 0), "<null>");
    // The 9 is refused but the mask 4 is still taken, which is why text 3, code 0004, now passes.
    C07_SetFiltering(4, 9, 0);  // out of range: the length stays 4
    EXPECT_EQ(filtered(3, 0), "other");
}

TEST_F(LanguageTest, FindingATextByItsContent)
{
    writeMls({"00002EEApple", "00003EEApplesauce", "00004EEApp", "00005EEBanana", "00006EE00000001 Cherry",
              "00007EE00000002 Cherry"});
    ASSERT_TRUE(load('E'));
    struct Case {
        const char *text;
        int32_t from, to;
        bool prefix;
        int32_t mask;
        int32_t number, length;
    } cases[] = {
        {"App", 0, 0, false, 0, 4, 3},
        {"apple", 0, 0, false, 0, 0, 0},  // letter case counts
        {"Applesauce pie", 0, 0, true, 0, 3, 10},
        {"Ap", 0, 0, true, 0, 2, 2},      // the first of equal matches
        {"Apple", 3, 0, false, 0, 0, 0},  // from 3 on
        {"Applesauce", 0, 3, false, 0, 0, 0},  // up to 3, not including it
        {"Banana", -5, 99, false, 0, 5, 6},
        {"Cherry", 0, 0, false, 2, 7, 6},
        {"", 0, 0, true, 0, 0, 0},
        {nullptr, 0, 0, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        int32_t length = -1;
        EXPECT_EQ(C07_FindIndexOf(c.text, c.from, c.to, &length, c.prefix, c.mask, 0, 0), c.number)
            << (c.text ? c.text : "null");
        EXPECT_EQ(length, c.length) << (c.text ? c.text : "null");
    }
    // A null length pointer is accepted, and a last argument of 10 makes the search find nothing.
    EXPECT_EQ(C07_FindIndexOf("App", 0, 0, nullptr, 0, 0, 0, 10), 0);
}

}  // namespace
