// Numbered buffers (module C18): slots, range checks, load and save with the
// scrambling kinds, and the scrambling tool.
#include "tavrolib/c18_buffers.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tavro::test::readFile;
using tavro::test::writeFile;

class Buffers : public ::testing::Test {
protected:
    std::string file(const std::string &name) const { return root.path() + "/" + name; }
    // Opens a plain copy of `content`; the slot is closed after the test.
    int32_t open(const std::string &content, int32_t maxSize = 0)
    {
        // The file is opened with kind 0 and no key. A slot of 0 means failure and is not
        // recorded, so TearDown closes only real slots.
        int32_t slot = C18_OpenLoadBuffer(writeFile(file("in.bin"), content).c_str(), maxSize, 0, nullptr);
        if (slot != 0)
            opened.push_back(slot);
        return slot;
    }
    std::string bytes(int32_t slot) const
    {
        // Reads exactly the slot's size from its pointer, so NUL bytes inside the data are kept.
        return std::string(static_cast<const char *>(C18_GetBufferPtr(slot)), static_cast<size_t>(C18_GetBufferSize(slot)));
    }
    void TearDown() override
    {
        for (int32_t slot : opened)
            C18_CloseBuffer(slot);
    }

    tavro::test::TempRoot root;
    std::vector<int32_t> opened;
};

TEST_F(Buffers, SlotsAreAllocatedFirstFreeAndReused)
{
    // An empty file, a missing file, a folder and a null name all give 0, which is never a slot.
    EXPECT_EQ(C18_OpenLoadBuffer(writeFile(file("empty"), "").c_str(), 0, 0, nullptr), 0);
    EXPECT_EQ(C18_OpenLoadBuffer(file("missing").c_str(), 0, 0, nullptr), 0);
    EXPECT_EQ(C18_OpenLoadBuffer(root.path().c_str(), 0, 0, nullptr), 0) << "a folder";
    EXPECT_EQ(C18_OpenLoadBuffer(nullptr, 0, 0, nullptr), 0);

    int32_t a = open("first");
    int32_t b = open("second");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    // Closing returns true only once per open slot.
    EXPECT_TRUE(C18_CloseBuffer(a));
    EXPECT_FALSE(C18_CloseBuffer(a)) << "already free";
    int32_t c = open("third");
    // The freed slot is handed out again, ahead of unused ones.
    EXPECT_EQ(c, a);
    EXPECT_EQ(bytes(c), "third");
}

TEST_F(Buffers, EveryOneOfTheTwoHundredSlotsCanBeTakenThenNoMore)
{
    int32_t taken = 0;
    // Every slot taken is recorded by open, so TearDown frees all 200.
    while (open("x") != 0)
        ++taken;
    EXPECT_EQ(taken, 200);
    // With every slot taken, one more open fails with 0.
    EXPECT_EQ(C18_OpenLoadBuffer(file("in.bin").c_str(), 0, 0, nullptr), 0);
}

TEST_F(Buffers, SizesAndRangeChecks)
{
    // The file has 6 bytes and maxSize is 3, so the slot holds 3.
    int32_t slot = open("abcdef", 3);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(C18_GetBufferSize(slot), 3) << "the smaller maxSize wins";
    EXPECT_EQ(bytes(slot), "abc");
    EXPECT_EQ(static_cast<const char *>(C18_GetBufferPtr(slot))[3], '\0') << "a loaded text always ends";

    EXPECT_EQ(C18_GetBufferData(slot, 2), 'c');
    EXPECT_TRUE(C18_SetBufferData(slot, 2, 'Z'));
    // Positions outside 0..size-1 read as 0 and refuse writes, even far beyond the end.
    for (int32_t position : {-1, 3, 1 << 30}) {
        EXPECT_EQ(C18_GetBufferData(slot, position), 0) << position;
        EXPECT_FALSE(C18_SetBufferData(slot, position, 'x')) << position;
    }
    // The fill overwrites the 'Z' written above as well.
    EXPECT_TRUE(C18_FillBuffer(slot, '-'));
    EXPECT_EQ(bytes(slot), "---");

    // 0, a negative number and 201 lie outside the slots, while 150 is in range but not open.
    // Every call on them gives 0, null or false.
    for (int32_t invalid : {0, -1, 201, 150}) {
        EXPECT_EQ(C18_GetBufferPtr(invalid), nullptr) << invalid;
        EXPECT_EQ(C18_GetBufferSize(invalid), 0) << invalid;
        EXPECT_FALSE(C18_FillBuffer(invalid, 0)) << invalid;
        EXPECT_EQ(C18_GetBufferData(invalid, 0), 0) << invalid;
        EXPECT_EQ(C18_LoadBuffer(invalid, file("in.bin").c_str(), 1, 0, nullptr), 0) << invalid;
        EXPECT_EQ(C18_SaveBuffer(invalid, file("out").c_str(), 0, 0, nullptr), 0) << invalid;
        EXPECT_FALSE(C18_CloseBuffer(invalid)) << invalid;
    }
}

TEST_F(Buffers, LoadAndSaveReportAReducedSize)
{
    int32_t slot = open("12345");
    ASSERT_NE(slot, 0);
    writeFile(file("long"), "abcdefghij");
    // A load size of 0 is refused. Size 3 overwrites the first 3 bytes and keeps the rest,
    // returning 1.
    EXPECT_EQ(C18_LoadBuffer(slot, file("long").c_str(), 0, 0, nullptr), 0) << "size 0";
    EXPECT_EQ(C18_LoadBuffer(slot, file("long").c_str(), 3, 0, nullptr), 1);
    EXPECT_EQ(bytes(slot), "abc45");
    // A size above the slot's 5 bytes loads just 5 and returns 2 to report the reduced size.
    EXPECT_EQ(C18_LoadBuffer(slot, file("long").c_str(), 100, 0, nullptr), 2);
    EXPECT_EQ(bytes(slot), "abcde");
    EXPECT_EQ(C18_LoadBuffer(slot, file("missing").c_str(), 3, 0, nullptr), 0);

    // Save size 2 writes 2 bytes and 0 writes the whole slot, both returning 1. Size 99 writes 5
    // bytes and returns 2. A negative size or a missing folder gives 0.
    EXPECT_EQ(C18_SaveBuffer(slot, file("part").c_str(), 2, 0, nullptr), 1);
    EXPECT_EQ(readFile(file("part")), "ab");
    EXPECT_EQ(C18_SaveBuffer(slot, file("whole").c_str(), 0, 0, nullptr), 1);
    EXPECT_EQ(readFile(file("whole")), "abcde");
    EXPECT_EQ(C18_SaveBuffer(slot, file("more").c_str(), 99, 0, nullptr), 2);
    EXPECT_EQ(readFile(file("more")), "abcde");
    EXPECT_EQ(C18_SaveBuffer(slot, file("neg").c_str(), -1, 0, nullptr), 0);
    EXPECT_EQ(C18_SaveBuffer(slot, file("no/such/folder/f").c_str(), 0, 0, nullptr), 0);
}

TEST_F(Buffers, EveryKindRoundTripsAndOnlyWithItsKey)
{
    std::string plain = "[Setup]\r\nProduct=Example\r\n";
    // The length 10 keeps the leading NUL byte, so the round trip is tested on binary data too.
    plain += std::string("\0\x01\xff binary", 10);
    struct Case {
        int32_t kind;
        const char *key;
        const char *otherKey;
    } cases[] = {
        {1, "K", "L"},
        {2, "a key of some length", "a key of some lengtH"},
        {3, "a key of some length", "a key of some lengtH"},
        {3, "x", "y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " key " << c.key);
        int32_t slot = open(plain);
        ASSERT_NE(slot, 0);
        // The file is scrambled but keeps the plain length, while the slot itself keeps the plain
        // bytes. Saving again gives the same bytes, so nothing in the output varies between saves.
        ASSERT_EQ(C18_SaveBuffer(slot, file("saved").c_str(), 0, c.kind, c.key), 1);
        EXPECT_EQ(bytes(slot), plain) << "the slot keeps its plain bytes";
        std::string scrambled = readFile(file("saved"));
        ASSERT_EQ(scrambled.size(), plain.size());
        EXPECT_NE(scrambled, plain);
        ASSERT_EQ(C18_SaveBuffer(slot, file("again").c_str(), 0, c.kind, c.key), 1);
        EXPECT_EQ(readFile(file("again")), scrambled) << "a second save writes the same";

        // Loading with the same kind and key restores the plain bytes; a different key opens but
        // gives other bytes.
        int32_t back = C18_OpenLoadBuffer(file("saved").c_str(), 0, c.kind, c.key);
        ASSERT_NE(back, 0);
        EXPECT_EQ(bytes(back), plain);
        C18_CloseBuffer(back);
        int32_t wrong = C18_OpenLoadBuffer(file("saved").c_str(), 0, c.kind, c.otherKey);
        ASSERT_NE(wrong, 0);
        EXPECT_NE(bytes(wrong), plain);
        C18_CloseBuffer(wrong);
    }
}

TEST_F(Buffers, KindsThatDoNothing)
{
    int32_t slot = open("unchanged");
    ASSERT_NE(slot, 0);
    struct Case {
        int32_t kind;
        const char *key;
    } cases[] = {{0, "key"}, {4, "key"}, {-1, "key"}, {2, ""}, {3, ""}, {2, nullptr}, {3, nullptr}};
    for (const Case &c : cases) {
        ASSERT_EQ(C18_SaveBuffer(slot, file("out").c_str(), 0, c.kind, c.key), 1);
        EXPECT_EQ(readFile(file("out")), "unchanged") << c.kind;
    }
}

// Kind 1 without a key takes its key byte from the data's first byte, so a
// keyed language source file (plain it begins with '0') unkeys without a key.
TEST_F(Buffers, KindOneWithoutKeyUnkeysASourceFile)
{
    std::string plain = "0001 text\r\n";
    std::string keyed = plain;
    // The test keys the file by XOR with one byte; kind 1 with a null key must find that byte by
    // itself.
    for (char &c : keyed)
        c = static_cast<char>(c ^ 0x5A);
    int32_t slot = C18_OpenLoadBuffer(writeFile(file("keyed.mls"), keyed).c_str(), 0, 1, nullptr);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(bytes(slot), plain);
    C18_CloseBuffer(slot);
}

// Scrambled files are kept for years: the keystreams must never change.
TEST_F(Buffers, KeystreamsStayAsTheyWere)
{
    int32_t slot = open("hello script\n");
    ASSERT_NE(slot, 0);
    ASSERT_EQ(C18_SaveBuffer(slot, file("k3").c_str(), 0, 3, "secret"), 1);
    // Fixed expected bytes for kinds 3 and 2 with the same key and text; any change to either
    // keystream breaks these.
    EXPECT_EQ(readFile(file("k3")), "\xd1\x0f\x49\x7d\xd0\xbb\x20\x3f\x21\x52\xd5\x81\x67");
    ASSERT_EQ(C18_SaveBuffer(slot, file("k2").c_str(), 0, 2, "secret"), 1);
    EXPECT_EQ(readFile(file("k2")), "\x5a\xe1\x06\xab\xc7\x46\xab\xd1\x6e\x84\xc2\x7c\xec");
}

TEST_F(Buffers, TheToolScramblesAndUnscramblesLikeTheLibrary)
{
    std::string plain = "install script\r\n";
    int32_t slot = open(plain);
    ASSERT_NE(slot, 0);
    ASSERT_EQ(C18_SaveBuffer(slot, file("lib.sqs").c_str(), 0, 3, "tool key"), 1);
    std::string tool = TAVRO_SCRAMBLE_TOOL;
    // The tool takes kind, input, output and key. The input is the plain in.bin written by open,
    // and its output must equal the library's save.
    std::string command = "'" + tool + "' 3 '" + file("in.bin") + "' '" + file("tool.sqs") + "' 'tool key'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(file("tool.sqs")), readFile(file("lib.sqs")));
    // Without a key argument the tool takes the key from TAVRO_SCRAMBLE_KEY and unscrambles back
    // to the plain text.
    command = "TAVRO_SCRAMBLE_KEY='tool key' '" + tool + "' 3 '" + file("tool.sqs") + "' '" + file("back") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(file("back")), plain);
    // Kind 2 without any key must fail with a non-zero status and leave no output file.
    command = "'" + tool + "' 2 '" + file("in.bin") + "' '" + file("nokey") + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << "kind 2 without a key";
    EXPECT_FALSE(std::filesystem::exists(file("nokey")));
}

}  // namespace
