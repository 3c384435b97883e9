// The stack of frames a record's DICOM items make: which items belong to
// one series, in which order, and how a place in the stack maps to an item
// and its frame; and what is read of a file's place without its pixels.
#include "dicom/dicom_series.h"
#include "dicom/header_cache.h"
#include "dicom_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace imagora {
namespace {

using test::DicomContent;
using test::writeDicom;

// Builds a place as if read from a DICOM file: any instance of 0 or below leaves it unnumbered,
// and one frame is the default.
DicomPlace in(const char *series, int instance, int frames = 1)
{
    DicomPlace place;
    place.read = true;
    place.series = series;
    place.numbered = instance > 0;
    place.instance = instance;
    place.frames = frames;
    return place;
}

// Flattens a stack into (item, frames) pairs so that whole stacks can be compared with one
// EXPECT_EQ.
std::vector<std::pair<int, int>> partsOf(const FrameStack &stack)
{
    std::vector<std::pair<int, int>> parts;
    for (const StackPart &part : stack.parts())
        parts.emplace_back(part.item, part.frames);
    return parts;
}

TEST(FrameStack, TakesTheItemsOfTheSeriesInTheOrderOfTheirNumbers)
{
    // A default place stands for an item the cases call no DICOM file.
    const DicomPlace notDicom;
    const struct {
        const char *name;
        std::vector<DicomPlace> places;
        int current;
        std::vector<std::pair<int, int>> parts;     // item, frames
    } cases[] = {
        {"one picture", {in("1.2", 1)}, 0, {{0, 1}}},
        {"a clip alone", {in("1.2", 1, 12), in("1.3", 1)}, 0, {{0, 12}}},
        {"ordered by number, not by the list",
         {in("1.2", 3), in("1.9", 1), in("1.2", 1, 3), in("1.2", 2)}, 3, {{2, 3}, {3, 1}, {0, 1}}},
        {"unnumbered after the numbered, in list order",
         {in("1.2", 0), in("1.2", 2), in("1.2", 0), in("1.2", 1)}, 0, {{3, 1}, {1, 1}, {0, 1}, {2, 1}}},
        {"no series: the item alone", {in("", 1), in("", 2)}, 1, {{1, 1}}},
        {"other kinds of item take no part", {notDicom, in("1.2", 2), notDicom, in("1.2", 1)}, 1, {{3, 1}, {1, 1}}},
        {"an item that is no DICOM file is a stack of one", {notDicom, in("1.2", 1)}, 0, {{0, 1}}},
        {"no such item", {in("1.2", 1)}, 4, {}},
    };
    // Traced for the case ordered by number: current item 3 is in series 1.2, whose items are 0
    // (number 3), 2 (number 1, three frames) and 3 (number 2); item 1 is in series 1.9 and drops
    // out, so the order is 2, 3, 0. A current index past the list, as 4 of one, gives an empty
    // stack.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(partsOf(FrameStack::of(c.places, c.current)), c.parts);
    }
}

// Places count frames across the parts in their order, so the length is 3 + 1 + 2 = 6 and place 3
// is item 1's only frame.
TEST(FrameStack, MapsPlacesToItemsAndFramesBothWays)
{
    // Item 4 with three frames, then item 1, then item 7 with two.
    const FrameStack stack({{4, 3}, {1, 1}, {7, 2}});
    ASSERT_EQ(stack.length(), 6);
    const std::pair<int, int> expected[] = {{4, 0}, {4, 1}, {4, 2}, {1, 0}, {7, 0}, {7, 1}};
    for (int place = 0; place < 6; ++place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(stack.at(place), expected[place]);
        EXPECT_EQ(stack.placeOf(expected[place].first, expected[place].second), place);
    }
    // Places out of range are clamped: below zero to the first frame, past the end to the last.
    EXPECT_EQ(stack.at(-3), std::make_pair(4, 0));
    EXPECT_EQ(stack.at(99), std::make_pair(7, 1));
    EXPECT_EQ(stack.placeOf(4, 9), 2);      // a frame past the item's last is its last
    // An item that is not in the stack has no place.
    EXPECT_EQ(stack.placeOf(5, 0), -1);
    EXPECT_TRUE(stack.contains(1));
    EXPECT_FALSE(stack.contains(5));
    // An empty stack answers item -1, frame 0.
    EXPECT_EQ(FrameStack().at(0), std::make_pair(-1, 0));
}

TEST(DicomPlace, IsReadFromTheFileWithoutItsPixels)
{
    QTemporaryDir folder;
    DicomContent s;
    // A fixed series is written so that the text read back can be compared with it exactly.
    s.series = "1.2.826.0.1.3680043.2.1143.77";
    s.instance = 14;
    s.frames = 5;
    ASSERT_TRUE(writeDicom(folder.filePath("clip"), s));
    const DicomPlace clip = readDicomHeader(folder.filePath("clip")).place;
    EXPECT_TRUE(clip.read);
    EXPECT_EQ(clip.series, QString::fromStdString(s.series));
    EXPECT_TRUE(clip.numbered);
    EXPECT_EQ(clip.instance, 14);
    EXPECT_EQ(clip.frames, 5);

    // Instance 0 makes writeDicom leave out Instance Number, which the reader reports as
    // unnumbered.
    s.instance = 0;
    s.frames = 1;
    ASSERT_TRUE(writeDicom(folder.filePath("single"), s));
    const DicomPlace single = readDicomHeader(folder.filePath("single")).place;
    EXPECT_TRUE(single.read);
    EXPECT_FALSE(single.numbered);
    EXPECT_EQ(single.frames, 1);

    QFile text(folder.filePath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // A file that is not DICOM, and a path that does not exist, both give a place that was not
    // read.
    EXPECT_FALSE(readDicomHeader(text.fileName()).place.read);
    EXPECT_FALSE(readDicomHeader(folder.filePath("missing")).place.read);
}

}  // namespace
}  // namespace imagora
