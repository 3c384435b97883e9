// Saving, loading, appending and joining files, scrambled copies, random
// names.
#include "tavrolib/c00_files.h"

#include "files/file_fixture.h"

#include <cstring>
#include <set>

namespace {

// Fixture with no additions; the tests use its path, read and write helpers directly.
class FileData : public tavro::test::FileFixture {};

TEST_F(FileData, SaveModes)
{
    std::string file = at("data.bin");
    // Mode 0 at offset 0 replaces the whole file and returns the number of bytes written.
    EXPECT_EQ(C00_SaveFile(file.c_str(), "hello world", 11, 0, 0, 0, 0), 11);
    // C00_SAVE_KEEP writes over the start without shortening the file: "hello world" becomes
    // "HEllo world".
    EXPECT_EQ(C00_SaveFile(file.c_str(), "HE", 2, C00_SAVE_KEEP, 0, 0, 0), 2);
    EXPECT_EQ(read(file), "HEllo world");
    EXPECT_EQ(C00_SaveFile(file.c_str(), "!", 1, C00_SAVE_APPEND, 0, 0, 0), 1);
    // A nonzero offset writes in place even with mode 0, so byte 6 becomes 'W' and nothing else
    // changes.
    EXPECT_EQ(C00_SaveFile(file.c_str(), "W", 1, 0, 6, 0, 0), 1);  // an offset keeps the rest
    EXPECT_EQ(read(file), "HEllo World!");
    // The file has 12 bytes, so offset 12 is its end and the byte is added there; the file then
    // has 13 bytes, and offset 14 would leave a gap, so that write is refused with 0.
    EXPECT_EQ(C00_SaveFile(file.c_str(), "?", 1, 0, 12, 0, 0), 1);  // at the very end
    EXPECT_EQ(C00_SaveFile(file.c_str(), "?", 1, 0, 14, 0, 0), 0);  // beyond it: refused
    EXPECT_EQ(C00_SaveFile(file.c_str(), "new", 3, 0, 0, 0, 0), 3);
    EXPECT_EQ(read(file), "new");
    // A read-only file is a locked record; folders and bad counts are refused.
    makeReadOnly(file);
    // Replacing and appending both fail on a read-only file with 0 and leave the content.
    EXPECT_EQ(C00_SaveFile(file.c_str(), "x", 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(C00_SaveFile(file.c_str(), "x", 1, C00_SAVE_APPEND, 0, 0, 0), 0);
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(C00_SaveFile(folder("sub").c_str(), "x", 1, 0, 0, 0, 0), 0);
    // A null buffer, a negative count and a missing folder are each refused with 0.
    EXPECT_EQ(C00_SaveFile(at("b").c_str(), nullptr, 5, 0, 0, 0, 0), 0);
    EXPECT_EQ(C00_SaveFile(at("b").c_str(), "x", -1, 0, 0, 0, 0), 0);
    EXPECT_EQ(C00_SaveFile(at("no/such/b").c_str(), "x", 1, 0, 0, 0, 0), 0);
}

TEST_F(FileData, Load)
{
    std::string file = write("data.bin", "0123456789");
    char buffer[16] = {};
    int32_t count = 4;
    // count goes in as the number of bytes wanted and comes out as the number read: 4 bytes from
    // offset 3 give "3456".
    EXPECT_TRUE(C00_LoadFile(file.c_str(), buffer, &count, 3, 0));
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(buffer, "3456");
    count = 16;
    std::memset(buffer, 0, sizeof buffer);
    // Asking for 16 bytes from offset 8 of a 10-byte file reads the 2 that are left and sets count
    // to 2.
    EXPECT_TRUE(C00_LoadFile(file.c_str(), buffer, &count, 8, 0));
    EXPECT_EQ(count, 2);
    // C00_LoadFile2 returns the byte count; its last argument is the high 32 bits of the offset.
    EXPECT_EQ(C00_LoadFile2(file.c_str(), buffer, 16, 0, 0), 10);
    EXPECT_EQ(C00_LoadFile2(file.c_str(), buffer, 16, 0, 1), 0);  // beyond 4 GB
    EXPECT_EQ(C00_LoadFile2(folder("sub").c_str(), buffer, 16, 0, 0), 0);
    EXPECT_EQ(C00_LoadFile2(at("missing").c_str(), buffer, 16, 0, 0), 0);
    EXPECT_EQ(C00_LoadFile2(file.c_str(), nullptr, 16, 0, 0), 0);
    // Without a count pointer C00_LoadFile fails.
    EXPECT_FALSE(C00_LoadFile(file.c_str(), buffer, nullptr, 0, 0));
}

TEST_F(FileData, AppendCopyAndJoin)
{
    // 20000 'x' bytes followed by "tail", 20004 bytes in all.
    std::string src = write("src.bin", std::string(20000, 'x') + "tail");
    std::string dst = write("dst.bin", "head:");
    // Third argument 1 appends to the target, starting at source offset 20000, so only "tail" is
    // added after "head:".
    EXPECT_TRUE(C00_FileAppendCopy(src.c_str(), dst.c_str(), 1, 20000, 0));
    EXPECT_EQ(read(dst), "head:tail");
    // With 0 the target is replaced by the source from offset 19998 on: two 'x' and "tail".
    EXPECT_TRUE(C00_FileAppendCopy(src.c_str(), dst.c_str(), 0, 19998, 0));
    EXPECT_EQ(read(dst), "xxtail");
    // An offset equal to the source size leaves nothing to copy, which counts as failure.
    EXPECT_FALSE(C00_FileAppendCopy(src.c_str(), dst.c_str(), 1, 20004, 0));  // nothing left to copy

    // C00_JoinFiles appends its second file to its first, here 6 plus 20004 bytes; a missing first
    // file is created.
    EXPECT_TRUE(C00_JoinFiles(dst.c_str(), src.c_str()));
    EXPECT_EQ(read(dst).size(), 6u + 20004u);
    EXPECT_TRUE(C00_JoinFiles(at("new.bin").c_str(), dst.c_str()));
    EXPECT_EQ(read(at("new.bin")), read(dst));
    // Joined with itself, a file doubles once.
    EXPECT_TRUE(C00_JoinFiles(dst.c_str(), dst.c_str()));
    EXPECT_EQ(read(dst).size(), 2 * (6u + 20004u));
    makeReadOnly(dst);
    // A read-only first file or a missing second one makes the join fail.
    EXPECT_FALSE(C00_JoinFiles(dst.c_str(), src.c_str()));
    EXPECT_FALSE(C00_JoinFiles(at("x").c_str(), at("missing").c_str()));
}

TEST_F(FileData, ScrambledCopyRoundTrip)
{
    std::string original;
    // 70000 bytes of the pattern i*31 mod 251 (0, 31, 62, …), so the content is not uniform and a
    // run copied from it can be searched for.
    for (int i = 0; i < 70000; ++i)
        original += static_cast<char>(i * 31 % 251);
    std::string src = write("plain.bin", original);
    setWriteTime(src, 1300000000);
    std::string coded = at("coded.bin"), back = at("back.bin");
    for (int32_t filler : {0, 3}) {
        // First argument 1 scrambles. The output has a 32-byte header, and filler step 3 adds one
        // byte per three input bytes: 32 + 70000 + 23333 = 93365.
        ASSERT_TRUE(C00_Filec(1, src.c_str(), coded.c_str(), filler, "klíč", 0)) << filler;
        std::string scrambled = read(coded);
        EXPECT_EQ(scrambled.size(), 32 + original.size() + (filler ? original.size() / 3 : 0));
        // No 16-byte run of the plain data may appear in the scrambled output.
        EXPECT_EQ(scrambled.find(original.substr(100, 16)), std::string::npos);
        // First argument 0 restores, and C00_FILEC_WRITE_TIME gives the restored file the source's
        // write time.
        ASSERT_TRUE(C00_Filec(0, coded.c_str(), back.c_str(), filler, "klíč", C00_FILEC_WRITE_TIME)) << filler;
        EXPECT_EQ(read(back), original);
        EXPECT_EQ(C00_CompareFileWriteTime(back.c_str(), src.c_str()), 0);
    }
    // Another key gives other bytes; a wrong filler step is noticed.
    ASSERT_TRUE(C00_Filec(0, coded.c_str(), back.c_str(), 3, "other", 0));
    // A wrong key still restores without error but yields other bytes, while a wrong filler step
    // makes the call fail.
    EXPECT_NE(read(back), original);
    EXPECT_FALSE(C00_Filec(0, coded.c_str(), back.c_str(), 4, "klíč", 0));
    // The attributes come back, and a read-only target is cleared only when asked.
    makeReadOnly(src);
    ASSERT_TRUE(C00_Filec(1, src.c_str(), coded.c_str(), 0, "", 0));
    // C00_FILEC_ATTRIBUTES brings back the read-only state stored from the source.
    ASSERT_TRUE(C00_Filec(0, coded.c_str(), back.c_str(), 0, "", C00_FILEC_ATTRIBUTES));
    EXPECT_TRUE(readOnly(back));
    // back is now read-only, so writing it again fails unless C00_FILEC_CLEAR_READONLY is given.
    EXPECT_FALSE(C00_Filec(0, coded.c_str(), back.c_str(), 0, "", 0));
    EXPECT_TRUE(C00_Filec(0, coded.c_str(), back.c_str(), 0, "", C00_FILEC_CLEAR_READONLY));
    // Scrambling a file onto itself is refused and leaves the file whole.
    EXPECT_FALSE(C00_Filec(1, src.c_str(), src.c_str(), 0, "", 0));
    EXPECT_EQ(read(src), original);
}

TEST_F(FileData, EmptyAndShortScrambledFiles)
{
    std::string empty = write("empty", "");
    ASSERT_TRUE(C00_Filec(1, empty.c_str(), at("coded").c_str(), 2, "k", 0));
    // An empty file scrambles to the 32-byte header alone, even with a filler step, and restores
    // to an empty file.
    EXPECT_EQ(read(at("coded")).size(), 32u);
    ASSERT_TRUE(C00_Filec(0, at("coded").c_str(), at("back").c_str(), 2, "k", 0));
    EXPECT_EQ(read(at("back")), "");
    std::string shortFile = write("short", "too short for a header");
    // A 22-byte file cannot hold the 32-byte header, so restoring fails.
    EXPECT_FALSE(C00_Filec(0, shortFile.c_str(), at("back").c_str(), 0, "k", 0));
}

TEST_F(FileData, RandomNames)
{
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        // The length 12 counts the prefix but not the extension: "tmp", nine random characters and
        // ".dat" make 16.
        std::string name = C00_RandomFileName(12, "tmp", "dat");
        ASSERT_EQ(name.size(), 16u);
        EXPECT_EQ(name.substr(0, 3), "tmp");
        EXPECT_EQ(name.substr(12), ".dat");
        // The random part may use only the lowercase letters before 'z' and the digits 0 to 8.
        EXPECT_EQ(name.substr(3, 9).find_first_not_of("abcdefghijklmnopqrstuvwxy012345678"), std::string::npos);
        names.insert(name);
    }
    // Fifty names asked for in a row must all differ.
    EXPECT_EQ(names.size(), 50u);  // two names asked for at once differ
    // A length of 0 or of 51 falls back to 8 characters, with no prefix and no extension.
    EXPECT_EQ(std::strlen(C00_RandomFileName(0, nullptr, nullptr)), 8u);
    EXPECT_EQ(std::strlen(C00_RandomFileName(51, nullptr, "")), 8u);
    // The prefix is cut so the name fits length 2, and an extension given with its point gets no
    // second point.
    EXPECT_STREQ(C00_RandomFileName(2, "prefix", ".x"), "pr.x");
}

}  // namespace
