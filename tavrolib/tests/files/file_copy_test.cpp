// Copying and moving files with version and date rules
// (C00_FileVersionCopyOrMove and the multi-file form).
#include "tavrolib/c00_files.h"

#include "files/file_fixture.h"
#include "files/version_files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using tavro::test::asText;
using tavro::test::elfLibrary;
using tavro::test::peFile;

// Fixture for the copy tests; its helper fixes the attribute arguments, so each case varies only
// the paths, the overwrite and move switches and the test mode.
class FileCopy : public tavro::test::FileFixture {
protected:
    int32_t copy(const std::string &src, const std::string &dst, int32_t mode, bool noOverwrite = false,
                 bool move = false)
    {
        // The fixed 1 asks for the source's attributes to be left as they are, so a successful
        // copy through this helper returns 1; the attribute tests below show that writing
        // attributes instead returns 2.
        return C00_FileVersionCopyOrMove(src.c_str(), dst.c_str(), noOverwrite, move, 1, 0, 0, 0, mode);
    }
};

TEST_F(FileCopy, VersionRules)
{
    // Two ELF libraries that differ only in their major version, turned into text so the fixture
    // can write them.
    std::string v1 = asText(elfLibrary({1, 0, 0, 0})), v2 = asText(elfLibrary({2, 0, 0, 0}));
    // Two PE images built with true, the library form that the executable-kind test expects for
    // pe.dll; they differ only in the last version field.
    std::string pe1 = asText(peFile({1, 0, 0, 1}, true)), pe2 = asText(peFile({1, 0, 0, 2}, true));
    struct Case {
        const char *what;
        std::string source, target;
        int32_t mode;
        bool noOverwrite;
        // Expected return: 1 when copied, -3 when a version, time or size test refuses, and -1
        // when the no-overwrite switch refuses.
        int32_t result;
    } cases[] = {
        {"newer ELF replaces", v2, v1, C00_COPY_TEST_VERSION, false, 1},
        {"older ELF refused", v1, v2, C00_COPY_TEST_VERSION, false, -3},
        {"same ELF version goes", v1, v1 + "", C00_COPY_TEST_VERSION, false, 1},
        {"newer PE build replaces", pe2, pe1, C00_COPY_TEST_VERSION, false, 1},
        {"older PE build refused", pe1, pe2, C00_COPY_TEST_VERSION_TIME_SIZE, false, -3},
        {"a library and a program are not compared", v1, asText(peFile({9, 0, 0, 0}, false)),
         C00_COPY_TEST_VERSION, false, 1},
        {"not an executable", "new text", "old text", C00_COPY_TEST_VERSION, false, 1},
        {"a test ignores no-overwrite", v2, v1, C00_COPY_TEST_VERSION, true, 1},
        {"no test, no overwrite", v2, v1, 0, true, -1},
        {"no test overwrites", v1, v2, 0, false, 1},
    };
    // Each case rewrites both files at the same paths, so a copy made by one case never becomes
    // the target of the next.
    for (const Case &c : cases) {
        std::string src = write("src/lib.so", c.source);
        std::string dst = write("dst/lib.so", c.target);
        EXPECT_EQ(copy(src, dst, c.mode, c.noOverwrite), c.result) << c.what;
        // The target holds the source bytes exactly when the result is positive; a refused copy
        // leaves it untouched.
        EXPECT_EQ(read(dst), c.result > 0 ? c.source : c.target) << c.what;
        // move is never set here, so the source must survive every case.
        EXPECT_EQ(read(src), c.source) << c.what;
    }
}

TEST_F(FileCopy, TimeAndSizeRules)
{
    std::string src = write("src/a.txt", "short");
    std::string dst = write("dst/a.txt", "longer text");
    setWriteTime(src, 1000000);
    setWriteTime(dst, 2000000);
    // With only a time test, a source a million seconds older than its target is refused with -3.
    EXPECT_EQ(copy(src, dst, C00_COPY_TEST_TIME), -3);
    // Text files carry no version, so a version-only test lets the older source through.
    EXPECT_EQ(copy(src, dst, C00_COPY_TEST_VERSION), 1);  // no versions: allowed

    // The previous call replaced the target with "short"; it is rewritten so that the size test
    // meets a larger target again.
    write("dst/a.txt", "longer text");
    setWriteTime(src, 2000030);  // the same minute
    setWriteTime(dst, 2000000);
    // Thirty seconds apart counts as equal write times, so the combined test goes on to compare
    // sizes.
    EXPECT_EQ(C00_CompareFileWriteTime(src.c_str(), dst.c_str()), 0);
    EXPECT_EQ(copy(src, dst, C00_COPY_TEST_VERSION_TIME_SIZE), -3);  // the target is larger
    setWriteTime(src, 2000090);
    // Ninety seconds newer counts as newer, and the time rule wins over size: the 5-byte source
    // replaces the 11-byte target.
    EXPECT_EQ(copy(src, dst, C00_COPY_TEST_VERSION_TIME_SIZE), 1);
    EXPECT_EQ(read(dst), "short");
}

TEST_F(FileCopy, CopyKeepsTimesAndWritesAttributes)
{
    std::string src = write("a.txt", "data");
    setWriteTime(src, 1500000000);
    std::string dst = at("b.txt");
    // After the paths come no-overwrite 0, move 0, leave attributes 0, archive 1 and read-only 1;
    // writing attributes makes the result 2 rather than 1.
    EXPECT_EQ(C00_FileVersionCopyOrMove(src.c_str(), dst.c_str(), 0, 0, 0, 1, 1, 0, 0), 2);
    // The copy takes over the source's write time.
    EXPECT_EQ(C00_CompareFileWriteTime(src.c_str(), dst.c_str()), 0);
    EXPECT_TRUE(readOnly(dst));
    // 0x21 is the read-only and archive bits together, the two that were asked for.
    EXPECT_EQ(C00_GetFileFolderAttributes(dst.c_str()) & 0x21, 0x21);
    // Only the copy is made read-only; the source's permission bits stay writable.
    EXPECT_FALSE(readOnly(src));
}

// A copy has the attributes asked for in place of the source's (its flags
// and read-only state); with "leave attributes" it has the source's.
TEST_F(FileCopy, CopyGetsTheAskedAttributesInPlaceOfTheSources)
{
    std::string src = write("flagged.txt", "data");
    ASSERT_TRUE(C00_SetFileFolderAttributes(src.c_str(), 0x1 | 0x4 | 0x20));  // read-only, system, archive
    // The first three fields are the switches passed to the copy. With leave 0 the system bit
    // never reaches the copy and only the asked bits appear; with leave 1 all three source bits
    // come back and the result is 1.
    struct Case {
        int leave, archive, readOnly;
        int32_t result, attributes;  // of read-only 0x1, system 0x4, archive 0x20
    } cases[] = {
        {0, 0, 0, 2, 0}, {0, 1, 0, 2, 0x20}, {0, 0, 1, 2, 0x1}, {0, 1, 1, 2, 0x21}, {1, 0, 0, 1, 0x25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "leave " << c.leave << " archive " << c.archive << " read-only "
                                        << c.readOnly);
        // Each case first restores write permission and removes the previous copy, so the call
        // creates a new file instead of meeting a read-only target.
        std::string dst = at("copy.txt");
        ::chmod(dst.c_str(), 0644);
        ::unlink(dst.c_str());
        EXPECT_EQ(C00_FileVersionCopyOrMove(src.c_str(), dst.c_str(), 0, 0, c.leave, c.archive, c.readOnly, 0, 0),
                  c.result);
        EXPECT_EQ(read(dst), "data");
        // The mask 0x25 keeps only the read-only, system and archive bits and ignores any others
        // the call reports.
        EXPECT_EQ(C00_GetFileFolderAttributes(dst.c_str()) & 0x25, c.attributes);
        struct stat st {};
        ASSERT_EQ(::stat(dst.c_str(), &st), 0);
        // The other permission bits are the source's (0444).
        EXPECT_EQ(st.st_mode & 0777, c.readOnly || c.leave ? 0444u : 0644u);
    }
}

TEST_F(FileCopy, IntoAFolderAndMoving)
{
    std::string src = write("a.txt", "data");
    std::string target = folder("target");
    // The trailing '/' makes the target a folder, so the file keeps its own name inside it; the
    // source is gone afterwards, so this call moves the file.
    EXPECT_EQ(C00_FileCopyOrMove(src.c_str(), (target + "/").c_str(), 0, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(read(target + "/a.txt"), "data");
    EXPECT_FALSE(exists(src));
    // Paths written on Windows are paths here too.
    std::string windows = target + "\\a.txt";
    // A path with a backslash separator reaches the same file that the move produced.
    EXPECT_EQ(C00_FileCopyOrMove(windows.c_str(), at("back.txt").c_str(), 0, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(read(at("back.txt")), "data");
}

TEST_F(FileCopy, ReadOnlyTargetIsAlock)
{
    std::string src = write("new.txt", "new");
    std::string dst = write("locked.txt", "old");
    makeReadOnly(dst);
    // A read-only target refuses a copy with -1 and a move with -2; neither attempt changes the
    // target or removes the source.
    EXPECT_EQ(copy(src, dst, 0), -1);
    EXPECT_EQ(copy(src, dst, 0, false, true), -2);
    EXPECT_EQ(read(dst), "old");
    EXPECT_TRUE(exists(src));
    // C00_COPY_CLEAR_READONLY in the mode lets the same copy clear the lock and replace the
    // content.
    EXPECT_EQ(copy(src, dst, C00_COPY_CLEAR_READONLY), 1);
    EXPECT_EQ(read(dst), "new");
}

TEST_F(FileCopy, OntoItselfChangesNothing)
{
    std::string src = write("a.txt", "precious");
    std::string link = at("link.txt");
    // A hard link gives the file a second name, so the calls below copy a file onto itself.
    ASSERT_EQ(::link(src.c_str(), link.c_str()), 0);
    // Copying a file onto itself, under the same or another name, is refused with -1 even with a
    // version test; a move is refused with -2, and the content stays.
    EXPECT_EQ(copy(src, src, 0), -1);
    EXPECT_EQ(copy(src, link, 0), -1);
    EXPECT_EQ(copy(src, src, C00_COPY_TEST_VERSION), -1);
    EXPECT_EQ(copy(src, link, 0, false, true), -2);
    EXPECT_EQ(read(src), "precious");
    EXPECT_EQ(read(link), "precious");
}

TEST_F(FileCopy, BadInput)
{
    std::string file = write("a.txt", "data");
    std::string sub = folder("sub");
    // A 260-character name, the length that the path tests show being refused.
    std::string longName = at(std::string(260, 'n'));
    // A symbolic link to a file that does not exist: the source name is there, but no file behind
    // it.
    ASSERT_EQ(::symlink(at("gone.txt").c_str(), at("dangling.txt").c_str()), 0);
    struct Case {
        const char *what;
        std::string src, dst;
        int32_t result;
    } cases[] = {
        {"empty source", "", file, 0},
        {"empty target", file, "", 0},
        {"missing source", at("missing.txt"), at("x.txt"), 0},
        {"vanished source", at("dangling.txt"), at("x.txt"), 0},
        {"a folder as source", sub, at("x.txt"), 0},
        {"a long target", file, longName, 0},
        {"a target folder that is missing", file, at("no/such/x.txt"), -1},
    };
    // 0 marks input refused before any copy starts; -1 marks a copy that could not be made, as
    // with a missing target folder.
    for (const Case &c : cases)
        EXPECT_EQ(copy(c.src, c.dst, 0), c.result) << c.what;
    // The file is named like a folder that exists in the target.
    folder("into/a.txt");
    // "into" is a folder that already holds a folder named a.txt, so the copy would land on a
    // folder; it is refused with -1 and the source is left intact.
    EXPECT_EQ(copy(file, at("into"), 0), -1);
    EXPECT_EQ(read(file), "data");
}

TEST_F(FileCopy, MultipleFiles)
{
    write("src/a.txt", "a");
    write("src/b.txt", "b");
    write("src/c.log", "c");
    // A folder whose name matches the mask, to show that only files are copied.
    folder("src/sub.txt");
    std::string target = folder("dst");
    std::string mask = at("src/*.txt");
    // The result 2 counts the copied files, a.txt and b.txt; c.log fails the mask and sub.txt is a
    // folder.
    EXPECT_EQ(C00_MultiFileCopyOrMove(mask.c_str(), target.c_str(), 0, 0, 1, 0, 0, 0), 2);
    EXPECT_EQ(read(target + "/a.txt"), "a");
    EXPECT_FALSE(exists(target + "/sub.txt"));
    EXPECT_FALSE(exists(target + "/c.log"));
    // A second run without overwriting: every file gives -1.
    EXPECT_EQ(C00_MultiFileCopyOrMove(mask.c_str(), target.c_str(), 1, 0, 1, 0, 0, 0), -1);
    // Moving with a date test: the older one stays, the result tells.
    setWriteTime(at("src/a.txt"), 1000);
    // a.txt is made older than its copy in dst, so the time test keeps it with -3 while b.txt
    // moves; that one refusal decides the result even though another file went.
    EXPECT_EQ(C00_MultiFileVersionCopyOrMove(mask.c_str(), target.c_str(), 0, 1, 1, 0, 0, 0, C00_COPY_TEST_TIME), -3);
    EXPECT_TRUE(exists(at("src/a.txt")));
    EXPECT_FALSE(exists(at("src/b.txt")));
    // A mask that matches nothing gives 0.
    EXPECT_EQ(C00_MultiFileCopyOrMove(at("src/*.none").c_str(), target.c_str(), 0, 0, 1, 0, 0, 0), 0);
}

}  // namespace
