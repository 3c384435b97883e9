// The marks kept while the settings window is open, given back or cleared
// after the acquisition folder was loaded again.
#include "record/marks_kept.h"

#include <gtest/gtest.h>

namespace imagora {
namespace {

// An item whose marks and curves carry `tag`, so that a mix-up shows.
Item marked(const QString &name, uint8_t tag)
{
    Item item;
    item.name = name;
    item.marks.fill(tag);
    item.curves[100] = tag;
    return item;
}

// The items as the reload gives them: no marks; "pasted.bmp" was not
// there when the window opened, "gone.jpg" is no longer there.
std::vector<Item> reloaded()
{
    return {marked("a.jpg", 0), marked("pasted.bmp", 0), marked("b.jpg", 0)};
}

TEST(MarksKept, CancelGivesEachNameItsMarksOkClearsAll)
{
    MarksKept kept;
    kept.keep({marked("a.jpg", 1), marked("gone.jpg", 2), marked("b.jpg", 3)});
    // Marks set after the window opened are never what comes back.
    std::vector<Item> items = reloaded();
    items[0].marks.fill(9);

    kept.applyTo(items, true);
    EXPECT_EQ(items[0].marks, marked("a.jpg", 1).marks);
    EXPECT_EQ(items[0].curves, marked("a.jpg", 1).curves);
    EXPECT_EQ(items[1].marks, MarkTable{}) << "an item pasted since has none to get back";
    EXPECT_EQ(items[1].curves, emptyCurves());
    EXPECT_EQ(items[2].marks, marked("b.jpg", 3).marks);

    kept.applyTo(items, false);
    for (const Item &item : items) {
        EXPECT_EQ(item.marks, MarkTable{}) << item.name.toStdString();
        EXPECT_EQ(item.curves, emptyCurves()) << item.name.toStdString();
    }
}

TEST(MarksKept, ClearedKeepsNothingToGiveBack)
{
    MarksKept kept;
    kept.keep({marked("a.jpg", 1)});
    kept.clear();
    std::vector<Item> items = reloaded();
    kept.applyTo(items, true);
    EXPECT_EQ(items[0].marks, MarkTable{});
}

}  // namespace
}  // namespace imagora
