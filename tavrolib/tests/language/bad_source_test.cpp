// Source files that are missing, broken or hostile: the results stay
// defined, the tables stay usable and nothing grows without bound.
#include "language_fixture.h"

#include <chrono>
#include <cstdint>

namespace {

using namespace tavro::test;

TEST_F(LanguageTest, MissingOrUnreadableSourceLeavesPlaceholders)
{
    EXPECT_FALSE(load('E'));
    EXPECT_FALSE(C07_TxGetReady());
    // A text that was never loaded reads as "#id" and its number padded to at least four digits:
    // 12 gives "#id0012", and 2147483000 further down gives "#id2147483000".
    EXPECT_EQ(tx(12), "#id0012");

    fs::create_directories(app + "demo.mls");  // there, but no file to read
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load('E'));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("??? - " + app + "demo.mls"), std::string::npos);
    EXPECT_EQ(tx(2), "#id0002");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(C07_TxLoadDecode((R + "/none.mls").c_str()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("??? - " + R + "/none.mls"), std::string::npos);

    fs::remove(app + "demo.mls");
    writeFile(app + "demo.mls", "");
    EXPECT_FALSE(load('E'));  // nothing to hold
    writeMls({"00001EE[E] English"});
    EXPECT_FALSE(load('E'));  // a list, but no text
    EXPECT_STREQ(C07_GetJazItemsStr(), "[E] English");
}

TEST_F(LanguageTest, TruncatedFilesKeepWhatTheyHold)
{
    // Every prefix of the keyed file is loaded in turn, from zero bytes to the whole file, and
    // each must give either the placeholder or a leading part of the true text, never other bytes.
    const std::string full = keyed(lines({"00001EE[E] English", "00002EEHello", "00003EEWorld"}), 0x21);
    for (std::size_t size = 0; size <= full.size(); ++size) {
        writeFile(app + "demo.mls", full.substr(0, size));
        load('E');
        std::string two = tx(2), three = tx(3);
        EXPECT_TRUE(two == "#id0002" || std::string("Hello").starts_with(two)) << size << ": " << two;
        EXPECT_TRUE(three == "#id0003" || std::string("World").starts_with(three)) << size << ": " << three;
    }
    // The last pass of the loop wrote the whole file, so text 3 now reads complete.
    EXPECT_EQ(tx(3), "World");
}

TEST_F(LanguageTest, WronglyKeyedFileReadsAsNoise)
{
    std::string text = keyed(lines({"00002EEHello", "00003EEWorld"}), 0x21);
    // Only the first byte of the keyed file changes, yet text 2 must not come out as "Hello", and
    // an absent number still gets its placeholder.
    for (char first : {'\0', '\x30', '\xFF', 'x'}) {
        text[0] = first;
        writeFile(app + "demo.mls", text);
        load('E');
        EXPECT_NE(tx(2), "Hello");
        EXPECT_EQ(tx(7), "#id0007");
    }
}

TEST_F(LanguageTest, NumbersOutOfOrderTakeTheCountFromTheLastOne)
{
    writeMls({"00005EEfive", "00003EEthree"});
    ASSERT_TRUE(load('E'));
    // The last line, number 3, sets four entries, so the maximum index is 4. Text 5 lies beyond
    // them and reads as its placeholder.
    EXPECT_EQ(C07_GetMaxIndex(0), 4);
    EXPECT_EQ(tx(3), "three");
    EXPECT_EQ(tx(5), "#id0005");
}

TEST_F(LanguageTest, HugeNumbersAllocateNoHugeTable)
{
    // Ten digits: a number near 2^31 as the last one, and one beyond 32 bits.
    writeMls({"0000000002EEtwo", "9999999999EEtoo big", "2147483000EEhuge"});
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(C07_TxInitEx2('@', 12, nullptr, 0, 0, nullptr, 1, 0));
    // The last line, 2147483000, sets the count to 2147483001, yet that text is not held and a
    // search for "huge" finds nothing. The time bound checks that no table of that size is filled.
    EXPECT_EQ(C07_GetMaxIndex(0), 2147483001);
    EXPECT_EQ(tx(2), "two");
    EXPECT_EQ(tx(2147483000), "#id2147483000");
    int32_t length = -1;
    EXPECT_EQ(C07_FindIndexOf("huge", 0, 0, &length, 0, 0, 0, 0), 0);
    EXPECT_EQ(C07_FindIndexOf("two", 0, 0, &length, 0, 0, 0, 0), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

    // Sizes a caller asks for are bounded the same way.
    EXPECT_FALSE(C07_TxInit3(100, INT32_MAX, nullptr, 0, 1, 0));
    EXPECT_FALSE(C07_TxInit3(INT32_MAX, 10, nullptr, 0, 1, 0));
    EXPECT_FALSE(C07_TxGetReady2(1));
    EXPECT_TRUE(C07_TxInit3(100, 10, nullptr, 0, 1, 0));
}

TEST_F(LanguageTest, ControlCharactersEndLines)
{
    // The literal is split after "\x1F" so that the hex escape does not take in the digits that
    // follow, and sizeof - 1 keeps the embedded NUL. Tab, NUL, 0x1F and 0x01 each end a text,
    // while 0x7F and 0xFF stay in it.
    const char source[] = "00002EEab\tcd\r\n00003EE\x7F\xFFz\r\n00004EEx\0y\r\n00005EEq\x1F" "00006EEsix\x01";
    writeFile(app + "demo.mls", std::string(source, sizeof source - 1));
    ASSERT_TRUE(load('E'));
    EXPECT_EQ(tx(2), "ab");
    EXPECT_EQ(tx(3), "\x7F\xFFz");
    EXPECT_EQ(tx(4), "x");
    EXPECT_EQ(tx(5), "q");
    EXPECT_EQ(tx(6), "six");
}

}  // namespace
