/*
 * Checks the C ini handle API. C15_IniOpen() fills a null handle, and C15_IniClose() frees it and
 * sets it back to null. C15_IniReadWrite() reads or writes one typed value in the caller's buffer,
 * the kind being bool, int or text plus a length, and returns that buffer or null. Every call,
 * even a failed one, adds one to the optional counter. Each test starts from a file written by
 * SetUp.
 */
#include "settings/settings_files.h"
#include "support/temp_root.h"
#include "tavrolib/c15_ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tavro::test::readText;
using tavro::test::writeText;

class IniHandle : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = fs::path(root.path()) / "settings.ini";
        writeText(file, "[Main]\nflag=1\nnumber=-42\nhex=0x1F\nbad=12abc\ntext=\"quoted text\"\nlong=abcdefghij\n");
        ASSERT_TRUE(C15_IniOpen(&ini, file.c_str()));
    }
    void TearDown() override { C15_IniClose(&ini); }

    // Reads or writes a key of section [Main] and counts the call in `counter`.
    void *readWrite(const char *key, void *value, int32_t kind, TavroBool write = 0)
    {
        return C15_IniReadWrite(&ini, "Main", key, value, kind, write, &counter);
    }

    tavro::test::TempRoot root;
    fs::path file;
    TavroIni ini = nullptr;
    int32_t counter = 0;
};

TEST_F(IniHandle, ReadsEveryKindWithTheBufferAsDefault)
{
    uint8_t flag = 0;
    // A read gives back the caller's buffer pointer.
    EXPECT_EQ(readWrite("flag", &flag, TAVRO_INI_BOOL), &flag);
    EXPECT_EQ(flag, 1);

    struct Case {
        const char *key;
        int32_t expected;
    } numbers[] = {{"number", -42}, {"hex", 31}, {"bad", 7}, {"missing", 7}, {"text", 7}};
    for (const Case &c : numbers) {
        int32_t value = 7;
        EXPECT_EQ(readWrite(c.key, &value, TAVRO_INI_INT), &value);
        EXPECT_EQ(value, c.expected) << c.key;
    }

    char text[64] = "default";
    // TEXT + n copies at most n characters: "long" with + 4 gives "abcd". With plain TEXT the
    // whole value is copied, and surrounding quotes are removed.
    EXPECT_EQ(readWrite("missing", text, TAVRO_INI_TEXT + 32), text);
    EXPECT_STREQ(text, "default");
    EXPECT_EQ(readWrite("text", text, TAVRO_INI_TEXT + 32), text);
    EXPECT_STREQ(text, "quoted text");
    EXPECT_EQ(readWrite("long", text, TAVRO_INI_TEXT + 4), text);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(readWrite("long", text, TAVRO_INI_TEXT), text);
    EXPECT_STREQ(text, "abcdefghij");
}

TEST_F(IniHandle, WritesEveryKindWithCrLf)
{
    uint8_t flag = 0x7F;
    int32_t number = -2147483647 - 1;
    char text[] = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD";  // Windows-1250, stored byte for byte
    // Any non-zero flag is written as 1, here 0x7F.
    EXPECT_NE(readWrite("flag", &flag, TAVRO_INI_BOOL, 1), nullptr);
    EXPECT_NE(readWrite("number", &number, TAVRO_INI_INT, 1), nullptr);
    // TEXT + 5 writes only the first 5 bytes. Plain TEXT writes up to the terminator, and a new
    // section is added at the end of the file.
    EXPECT_NE(readWrite("new", text, TAVRO_INI_TEXT + 5, 1), nullptr);
    EXPECT_NE(C15_IniReadWrite(&ini, "Added", "x", text, TAVRO_INI_TEXT, 1, nullptr), nullptr);

    EXPECT_EQ(readText(file), "[Main]\r\nflag=1\r\nnumber=-2147483648\r\nhex=0x1F\r\nbad=12abc\r\n"
                              "text=\"quoted text\"\r\nlong=abcdefghij\r\nnew=" +
                                  std::string(text, 5) + "\r\n[Added]\r\nx=" + text + "\r\n");
    int32_t back = 0;
    EXPECT_EQ(readWrite("number", &back, TAVRO_INI_INT), &back);
    EXPECT_EQ(back, number);
}

TEST_F(IniHandle, BadCallsGiveNullAndStillCount)
{
    int32_t value = 0;
    char text[8] = "";
    TavroIni closed = nullptr;
    // A pointer that did not come from C15_IniOpen must be refused as a handle.
    TavroIni forged = reinterpret_cast<TavroIni>(&value);
    EXPECT_EQ(C15_IniReadWrite(nullptr, "Main", "number", &value, TAVRO_INI_INT, 0, &counter), nullptr);
    EXPECT_EQ(C15_IniReadWrite(&closed, "Main", "number", &value, TAVRO_INI_INT, 0, &counter), nullptr);
    EXPECT_EQ(C15_IniReadWrite(&forged, "Main", "number", &value, TAVRO_INI_INT, 0, &counter), nullptr);
    EXPECT_EQ(C15_IniReadWrite(&ini, nullptr, "number", &value, TAVRO_INI_INT, 0, &counter), nullptr);
    EXPECT_EQ(C15_IniReadWrite(&ini, "Main", nullptr, &value, TAVRO_INI_INT, 0, &counter), nullptr);
    EXPECT_EQ(C15_IniReadWrite(&ini, "Main", "number", nullptr, TAVRO_INI_INT, 0, &counter), nullptr);
    // Kinds 3 and 999 are not valid kinds.
    EXPECT_EQ(readWrite("number", &value, 3), nullptr);
    EXPECT_EQ(readWrite("number", &value, 999), nullptr);
    // Texts that would not read back the same are not written.
    std::strcpy(text, "a\r\nb");
    EXPECT_EQ(readWrite("broken", text, TAVRO_INI_TEXT, 1), nullptr);
    EXPECT_EQ(readWrite("k=v", &value, TAVRO_INI_INT, 1), nullptr);
    // Ten calls, all of them failed, and each one was counted, even those with a null or forged
    // handle.
    EXPECT_EQ(counter, 10);
    EXPECT_EQ(readText(file).find("broken"), std::string::npos);
}

TEST_F(IniHandle, OpenAndCloseRules)
{
    TavroIni other = nullptr;
    EXPECT_FALSE(C15_IniOpen(nullptr, file.c_str()));
    // The handle must still be null, so an open handle is never overwritten.
    EXPECT_FALSE(C15_IniOpen(&ini, file.c_str()));  // not null
    EXPECT_FALSE(C15_IniOpen(&other, nullptr));
    EXPECT_FALSE(C15_IniOpen(&other, ""));
    // A missing file opens fine, and reads just keep their defaults.
    EXPECT_TRUE(C15_IniOpen(&other, (root.path() + "/missing.ini").c_str()));
    int32_t value = 5;
    EXPECT_EQ(C15_IniReadWrite(&other, "S", "k", &value, TAVRO_INI_INT, 0, nullptr), &value);
    EXPECT_EQ(value, 5);
    C15_IniClose(&other);
    EXPECT_EQ(other, nullptr);
    // Closing twice, or closing a null pointer, does nothing.
    C15_IniClose(&other);
    C15_IniClose(nullptr);
}

TEST_F(IniHandle, ReadOnlyFileIsMadeWritableFirst)
{
    // The owner cannot write the file, yet the write must succeed and leave owner_write set.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    int32_t value = 9;
    EXPECT_NE(readWrite("number", &value, TAVRO_INI_INT, 1), nullptr);
    EXPECT_NE(readText(file).find("number=9\r\n"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST_F(IniHandle, WriteFailsWhereNoFileCanBeWritten)
{
    TavroIni nowhere = nullptr;
    // Opening succeeds even where the folder is missing. Only the write fails.
    ASSERT_TRUE(C15_IniOpen(&nowhere, (root.path() + "/no/such/folder/x.ini").c_str()));
    int32_t value = 1;
    EXPECT_EQ(C15_IniReadWrite(&nowhere, "S", "k", &value, TAVRO_INI_INT, 1, nullptr), nullptr);
    C15_IniClose(&nowhere);
}

TEST_F(IniHandle, WriteFailsWhenTheFileCannotBeMadeWritable)
{
    // root can write in a folder without write rights, so the failure would not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    fs::path folder = fs::path(root.path()) / "locked";
    fs::create_directories(folder);
    TavroIni locked = nullptr;
    ASSERT_TRUE(C15_IniOpen(&locked, (folder / "x.ini").c_str()));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    int32_t value = 1;
    EXPECT_EQ(C15_IniReadWrite(&locked, "S", "k", &value, TAVRO_INI_INT, 1, nullptr), nullptr);
    // Gives the owner full rights back so the folder can be deleted again.
    fs::permissions(folder, fs::perms::owner_all);
    C15_IniClose(&locked);
}

TEST_F(IniHandle, SeesChangesOfOtherWritersAndTakesBackslashPaths)
{
    int32_t value = 0;
    // The file changes behind the open handle, and the next read must see 77, not a value kept
    // from when it was opened.
    writeText(file, "[Main]\nnumber=77\n");
    EXPECT_EQ(readWrite("number", &value, TAVRO_INI_INT), &value);
    EXPECT_EQ(value, 77);

    TavroIni byBackslash = nullptr;
    // Backslashes work as separators, and a name in another case finds the same file.
    std::string windowsStyle = root.path() + "\\SETTINGS.INI";  // another case: found ignoring case
    ASSERT_TRUE(C15_IniOpen(&byBackslash, windowsStyle.c_str()));
    value = 0;
    EXPECT_EQ(C15_IniReadWrite(&byBackslash, "main", "NUMBER", &value, TAVRO_INI_INT, 0, nullptr), &value);
    EXPECT_EQ(value, 77);
    C15_IniClose(&byBackslash);
}

}  // namespace
