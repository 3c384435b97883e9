// The Seznam (module C13): rows of texts sorted per column, fixed top rows,
// searching, and its limits.
#include "tavrolib/c13_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds one list handle, created by each test and deleted in TearDown.
class Seznam : public ::testing::Test {
protected:
    void create(int32_t rows, int32_t columns, int32_t bytes = 1000)
    {
        // The arguments are row capacity, column count and text store size. The handle is written
        // through the pointer, so creating again replaces the list.
        C13_SeznamCreate(&list, rows, columns, bytes);
    }
    bool add(const char *a, const char *b = nullptr, const char *c = nullptr)
    {
        // Fills at most three columns; the other seven text arguments are null.
        return C13_AddRowTexts(&list, a, b, c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    bool first(const char *a, const char *b = nullptr)
    {
        // Inserts a fixed row that stays on top in every column's order.
        return C13_InsertFirstRowTexts(&list, a, b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
    }
    // Column `text` of every position in the order of `order`.
    std::vector<std::string> column(int32_t text, int32_t order, int32_t count)
    {
        std::vector<std::string> out;
        // C13_GetTextFrom gives the text of column `text` at position p when rows are sorted by
        // column `order`.
        for (int32_t p = 0; p < count; ++p)
            out.emplace_back(C13_GetTextFrom(&list, p, text, order));
        return out;
    }
    void TearDown() override { C13_SeznamDelete(&list); }

    // Starts null, so a failed create leaves it null for the tests to check.
    TavroSeznam list = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(Seznam, EachColumnHasItsOwnOrderAndFixedRowsStayOnTop)
{
    create(10, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(add("b", "x"));
    EXPECT_TRUE(add("a", "y"));
    // Ordered by column 0, a comes before b; column 1 read in that order gives y then x, because
    // whole rows move.
    EXPECT_EQ(column(0, 0, 2), (Texts{"a", "b"}));
    EXPECT_EQ(column(1, 0, 2), (Texts{"y", "x"})) << "rows stay whole";
    EXPECT_EQ(column(1, 1, 2), (Texts{"x", "y"}));

    EXPECT_TRUE(first("z", "z"));
    // The fixed z row heads both orders, though z sorts last.
    EXPECT_EQ(column(0, 0, 3), (Texts{"z", "a", "b"}));
    EXPECT_EQ(column(1, 1, 3), (Texts{"z", "x", "y"}));
    EXPECT_TRUE(add("0", "0"));
    EXPECT_EQ(column(0, 0, 4), (Texts{"z", "0", "a", "b"})) << "a later row sorts below the fixed one";
}

TEST_F(Seznam, SortingIgnoresLetterCase)
{
    create(10, 1);
    for (const char *text : {"gamma", "Beta", "alpha", "DELTA"})
        ASSERT_TRUE(add(text));
    // Letter case is ignored, so Beta and DELTA fall between alpha and gamma.
    EXPECT_EQ(column(0, 0, 4), (Texts{"alpha", "Beta", "DELTA", "gamma"}));
}

TEST_F(Seznam, AddingFailsWhenFullEmptyOrOutOfRoom)
{
    // Two rows of two columns in a 6-byte store.
    create(2, 2, 6);
    EXPECT_FALSE(add("", "")) << "all texts empty";
    EXPECT_FALSE(add(nullptr, nullptr));
    // A row with at least one non-empty text is taken, and its empty cell reads as an empty
    // string.
    EXPECT_TRUE(add("", "only"));
    EXPECT_EQ(std::string(C13_GetTextFrom(&list, 0, 0, 0)), "");
    EXPECT_EQ(std::string(C13_GetTextFrom(&list, 0, 1, 0)), "only");
    EXPECT_FALSE(add(std::string(30, 'x').c_str())) << "the store holds 6 + 20 bytes";
    EXPECT_TRUE(add("second"));
    EXPECT_FALSE(add("third")) << "two rows at most";
}

TEST_F(Seznam, TextsStayWhereTheyAreWhileRowsAreAdded)
{
    create(200, 1, 10000);
    ASSERT_TRUE(add("keep me"));
    // The pointer taken before 150 more rows are added still reads the same text.
    const char *kept = C13_GetTextFrom(&list, 0, 0, 0);
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(add(("row " + std::to_string(i)).c_str()));
    EXPECT_STREQ(kept, "keep me");
}

TEST_F(Seznam, CreationLimitsAndInvalidArguments)
{
    // Zero columns leaves the handle null.
    create(5, 0);
    EXPECT_EQ(list, nullptr) << "no columns";
    create(5, 20);
    ASSERT_NE(list, nullptr);
    // Twenty columns are asked for but only nine are kept: column 8 reads back, column 9 is empty
    // and order 9 is refused.
    EXPECT_TRUE(C13_AddRowTexts(&list, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"));
    EXPECT_STREQ(C13_GetTextFrom(&list, 0, 8, 8), "8") << "nine columns";
    EXPECT_STREQ(C13_GetTextFrom(&list, 0, 9, 0), "");
    struct Case {
        int32_t position, text, order;
    } cases[] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 9}, {1 << 30, 0, 0}};
    // An out-of-range position, column or order gives an empty string; position 1 is past the
    // single row.
    for (const Case &c : cases)
        EXPECT_STREQ(C13_GetTextFrom(&list, c.position, c.text, c.order), "") << c.position << c.text << c.order;

    // A null handle, or a null pointer to one, gives empty strings, false or -1, and delete
    // returns null.
    TavroSeznam none = nullptr;
    EXPECT_STREQ(C13_GetTextFrom(&none, 0, 0, 0), "");
    EXPECT_STREQ(C13_GetTextFrom(nullptr, 0, 0, 0), "");
    EXPECT_FALSE(C13_AddRowTexts(&none, "a", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(C13_SearchTextIndex(&none, "a", 0, 0, 1, 0, 0), -1);
    C13_ClearAllTexts(&none);
    EXPECT_EQ(C13_SeznamDelete(&none), nullptr);

    // Creating over a live list replaces it, here with room for three rows.
    C13_SeznamCreate(&list, 3, 1, 10);
    EXPECT_TRUE(add("fresh")) << "creating again replaced the old list";
    EXPECT_STREQ(C13_GetTextFrom(&list, 0, 0, 0), "fresh");
}

TEST_F(Seznam, SearchingGoesOnFromTheLastHit)
{
    create(10, 2);
    ASSERT_TRUE(first("", "(none)"));
    // Searches run in the order of column 0, counting the fixed row as position 0.
    for (const char *text : {"Apple", "apricot", "banana", "apple"})
        ASSERT_TRUE(add(text, "x"));
    // Order of column 0: (none row), Apple, apple, apricot, banana.
    EXPECT_EQ(C13_SearchTextIndex(&list, "apple", 0, 0, 1, 1, 0), 1);
    // The arguments after the text are column, order, start over, equal length and exact case.
    // With start over at 0, the search continues after the last hit: apple at 1, then apple at 2.
    EXPECT_EQ(C13_SearchTextIndex(&list, "apple", 0, 0, 0, 1, 0), 2) << "the second match";
    EXPECT_EQ(C13_SearchTextIndex(&list, "apple", 0, 0, 0, 1, 0), -1) << "no more";
    EXPECT_EQ(C13_SearchTextIndex(&list, "apple", 0, 0, 0, 1, 0), 1) << "from the start again";

    EXPECT_EQ(C13_SearchTextIndex(&list, "apple", 0, 0, 1, 1, 1), 2) << "exact case";
    // Without equal length, the shorter of the two lengths is compared, so ap matches the first
    // two letters of Apple at position 1.
    EXPECT_EQ(C13_SearchTextIndex(&list, "ap", 0, 0, 1, 0, 0), 1) << "the shorter length counts";
    EXPECT_EQ(C13_SearchTextIndex(&list, "ap", 0, 0, 1, 1, 0), -1) << "equal length";
    // Compared over the 7 characters of apricot, apricots matches it at position 3.
    EXPECT_EQ(C13_SearchTextIndex(&list, "apricots", 0, 0, 1, 0, 0), 3);
    EXPECT_EQ(C13_SearchTextIndex(&list, "zzz", 0, 0, 1, 0, 0), -1) << "an empty cell matches no text";
    // In column 1's own order, the fixed row's (none) matches at position 0 regardless of case.
    EXPECT_EQ(C13_SearchTextIndex(&list, "(NONE)", 1, 1, 1, 1, 0), 0);
    // Column 5 does not exist, and a null text finds nothing.
    EXPECT_EQ(C13_SearchTextIndex(&list, "x", 5, 0, 1, 0, 0), -1);
    EXPECT_EQ(C13_SearchTextIndex(&list, nullptr, 0, 0, 1, 0, 0), -1);
}

TEST_F(Seznam, ClearingEmptiesEverything)
{
    create(2, 1, 10);
    ASSERT_TRUE(first("top"));
    ASSERT_TRUE(add("row"));
    // Clearing removes the fixed row as well, and both row slots can be used again.
    C13_ClearAllTexts(&list);
    EXPECT_STREQ(C13_GetTextFrom(&list, 0, 0, 0), "");
    EXPECT_TRUE(add("b"));
    EXPECT_TRUE(add("a"));
    EXPECT_EQ(column(0, 0, 2), (Texts{"a", "b"})) << "no fixed row is left";
}

}  // namespace
