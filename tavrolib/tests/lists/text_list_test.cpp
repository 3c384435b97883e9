// Text list files (module C13): the tag header, fixed-size records, reopening,
// and headers that are not what they should be.
#include "tavrolib/c13_lists.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using tavro::test::readFile;
using tavro::test::writeFile;

// Places each list file in a fresh temporary root.
class TextList : public ::testing::Test {
protected:
    std::string file(const std::string &name) const { return root.path() + "/" + name; }
    tavro::test::TempRoot root;
};

TEST_F(TextList, RecordsAreCutOrPaddedAndReadBack)
{
    // Record length 8; the third and fourth arguments at 0 keep an existing file and ask for
    // narrow records.
    TavroTextList list = C13_TextListCreate(file("a.tl").c_str(), 8, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(C13_TextListAddItem(list, "short"));
    EXPECT_TRUE(C13_TextListAddItem(list, "much longer than eight"));
    EXPECT_TRUE(C13_TextListAddItem(list, nullptr));
    EXPECT_EQ(C13_TextListCount(list), 3);
    // Len counts the record bytes after the header: 3 records × 8 = 24.
    EXPECT_EQ(C13_TextListLen(list), 24);

    std::string content = readFile(file("a.tl"));
    // The file is a 256-byte header followed by the records. The header holds tags for the length
    // and the wide flag, then zeros.
    ASSERT_EQ(content.size(), 256u + 24u);
    EXPECT_EQ(content.substr(0, 13), std::string("<il:8><wc:0>\0", 13));
    // A short text is padded with zero bytes to the record length. A longer one is cut to 8
    // characters, and a null item is an empty record.
    EXPECT_EQ(content.substr(256, 8), std::string("short\0\0\0", 8));

    EXPECT_STREQ(C13_TextListGetTextItem(list, 0, nullptr, 0), "short");
    EXPECT_STREQ(C13_TextListGetTextItem(list, 1, nullptr, 0), "much lon");
    EXPECT_STREQ(C13_TextListGetTextItem(list, 2, nullptr, 0), "");
    char buffer[4] = "zzz";
    EXPECT_EQ(C13_TextListGetTextItem(list, 0, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "sho") << "the buffer's size with its terminator";
    // Indexes outside 0 to 2 give null, and so does a zero-size buffer.
    for (int32_t index : {-1, 3, 1 << 30})
        EXPECT_EQ(C13_TextListGetTextItem(list, index, nullptr, 0), nullptr) << index;
    EXPECT_EQ(C13_TextListGetTextItem(list, 0, buffer, 0), nullptr);

    int32_t length = 0;
    TavroBool wide = 1;
    // Gives back the file name, with the record length and the wide flag through the pointers.
    EXPECT_STREQ(C13_TextListFilenameParams(list, &length, &wide), file("a.tl").c_str());
    EXPECT_EQ(length, 8);
    EXPECT_EQ(wide, 0);
    // Closing with 0 keeps the file.
    EXPECT_TRUE(C13_TextListClose(list, 0));
    EXPECT_TRUE(std::filesystem::exists(file("a.tl")));
}

TEST_F(TextList, ReopeningKeepsTheFilesOwnRecordLength)
{
    // The fourth argument 1 asks for wide records.
    TavroTextList list = C13_TextListCreate(file("keep.tl").c_str(), 20, 0, 1, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(C13_TextListAddItem(list, "\x9A\xED\x6C\x65\x6E\xFD"));  // a Czech word in code page 1250
    EXPECT_TRUE(C13_TextListClose(list, 0));
    EXPECT_EQ(readFile(file("keep.tl")).size(), 256u + 40u) << "wide records take two bytes a character";

    // Reopening asks for 50, but the file's header keeps its own length of 20 and its wide flag,
    // and the record reads back as the same bytes.
    list = C13_TextListCreate(file("keep.tl").c_str(), 50, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    int32_t length = 0;
    TavroBool wide = 0;
    C13_TextListFilenameParams(list, &length, &wide);
    EXPECT_EQ(length, 20);
    EXPECT_EQ(wide, 1);
    EXPECT_EQ(C13_TextListCount(list), 1);
    EXPECT_STREQ(C13_TextListGetTextItem(list, 0, nullptr, 0), "\x9A\xED\x6C\x65\x6E\xFD");
    EXPECT_TRUE(C13_TextListClose(list, 0));

    // The third argument 1 starts a new file with the requested length, and closing with 1 deletes
    // it.
    list = C13_TextListCreate(file("keep.tl").c_str(), 50, 1, 0, 0);
    ASSERT_NE(list, nullptr);
    C13_TextListFilenameParams(list, &length, &wide);
    EXPECT_EQ(length, 50) << "fresh starts a new file";
    EXPECT_EQ(C13_TextListCount(list), 0);
    EXPECT_TRUE(C13_TextListClose(list, 1));
    EXPECT_FALSE(std::filesystem::exists(file("keep.tl")));
}

TEST_F(TextList, NamesInTheTemporaryFolder)
{
    std::string temporary = root.path() + "/tmp/";
    // A null name makes a file in <root>/tmp/ whose name starts with tl and ends in .tmp; closing
    // with 1 removes it.
    TavroTextList list = C13_TextListCreate(nullptr, 10, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    std::string name = C13_TextListFilenameParams(list, nullptr, nullptr);
    EXPECT_EQ(name.rfind(temporary + "tl", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".tmp"));
    EXPECT_TRUE(C13_TextListClose(list, 1));
    EXPECT_FALSE(std::filesystem::exists(name));

    // A leading $ places the rest of the name in the temporary folder.
    list = C13_TextListCreate("$mine.tl", 10, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(C13_TextListFilenameParams(list, nullptr, nullptr)), temporary + "mine.tl");
    C13_TextListClose(list, 1);
    // After the $ there must be a plain file name, so parent steps, subfolders, .. alone and an
    // empty name are refused.
    for (const char *outside : {"$../escape.tl", "$a/b.tl", "$..", "$"})
        EXPECT_EQ(C13_TextListCreate(outside, 10, 0, 0, 0), nullptr) << outside;
}

TEST_F(TextList, HeadersThatGiveNoLengthAreRefusedAndLeftAlone)
{
    // Pads the tags with zeros to fill the 256-byte header.
    auto header = [](const std::string &tags) { return tags + std::string(256 - tags.size(), '\0'); };
    struct Case {
        const char *what;
        std::string content;
    } cases[] = {
        {"truncated header", "<il:10>"},
        {"no tags", std::string(256, '\0')},
        {"zero length", header("<il:0>")},
        {"negative length", header("<il:-5>")},
        {"huge length", header("<il:2000000000>")},
        {"beyond the limit", header("<il:65537>")},
        {"not a number", header("<il:many>")},
        {"random bytes", std::string(300, '\xA5')},
    };
    // Each bad header is refused, and the file is left exactly as written.
    for (const Case &c : cases) {
        writeFile(file("bad.tl"), c.content);
        EXPECT_EQ(C13_TextListCreate(file("bad.tl").c_str(), 10, 0, 0, 0), nullptr) << c.what;
        EXPECT_EQ(readFile(file("bad.tl")), c.content) << c.what;
    }
    // A zero length, or one past C13_MAX_RECORD_LENGTH, is refused for a new file, and so is a
    // folder's path.
    EXPECT_EQ(C13_TextListCreate(file("new.tl").c_str(), 0, 0, 0, 0), nullptr) << "no length at all";
    EXPECT_EQ(C13_TextListCreate(file("new.tl").c_str(), C13_MAX_RECORD_LENGTH + 1, 0, 0, 0), nullptr);
    EXPECT_EQ(C13_TextListCreate(root.path().c_str(), 10, 0, 0, 0), nullptr) << "a folder";

    writeFile(file("empty.tl"), "");
    // An empty file is treated as new: the header is written, making it 256 bytes.
    TavroTextList list = C13_TextListCreate(file("empty.tl").c_str(), 12, 0, 0, 0);
    ASSERT_NE(list, nullptr) << "an empty file gets the header";
    EXPECT_EQ(readFile(file("empty.tl")).size(), 256u);
    C13_TextListClose(list, 1);
}

TEST_F(TextList, AFileEndingInATornRecordTakesNoMore)
{
    TavroTextList list = C13_TextListCreate(file("torn.tl").c_str(), 4, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(C13_TextListAddItem(list, "abcd"));
    // Two stray bytes appended after one 4-byte record leave 6 record bytes. 6 / 4 gives one whole
    // record, and the leftover blocks further adding.
    writeFile(file("torn.tl"), readFile(file("torn.tl")) + "xy");
    EXPECT_EQ(C13_TextListCount(list), 1);
    EXPECT_EQ(C13_TextListLen(list), 6);
    EXPECT_FALSE(C13_TextListAddItem(list, "efgh"));
    EXPECT_STREQ(C13_TextListGetTextItem(list, 0, nullptr, 0), "abcd");
    // Only the whole record is readable; index 1 would start in the torn part.
    EXPECT_EQ(C13_TextListGetTextItem(list, 1, nullptr, 0), nullptr);
    C13_TextListClose(list, 1);

    // Null handles give false, 0 or null from every call.
    EXPECT_FALSE(C13_TextListAddItem(nullptr, "x"));
    EXPECT_EQ(C13_TextListCount(nullptr), 0);
    EXPECT_EQ(C13_TextListLen(nullptr), 0);
    EXPECT_EQ(C13_TextListFilenameParams(nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(C13_TextListClose(nullptr, 1));
}

}  // namespace
