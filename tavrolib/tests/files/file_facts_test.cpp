// Folder entries by mask, attributes, parameters and times of files,
// executable kinds, version comparison and file identity.
#include "tavrolib/c00_files.h"

#include "files/file_fixture.h"
#include "files/version_files.h"

#include <cstring>
#include <unistd.h>

namespace {

using tavro::test::asText;

// Fixture with no additions.
class FileFacts : public tavro::test::FileFixture {};

TEST_F(FileFacts, EntriesByMask)
{
    // Five files, one hidden by its leading point and one without an extension, plus a folder;
    // b.txt is made read-only to show the read-only flag.
    write("list/A.TXT", "1");
    write("list/b.txt", "2");
    write("list/c.log", "3");
    write("list/.hidden", "4");
    write("list/noext", "5");
    folder("list/sub");
    makeReadOnly(at("list/b.txt"));
    // kinds selects entries, 1 files, 2 folders and 3 both, as the counts show; count is what the
    // call returns when given no output buffer.
    struct Case {
        const char *mask;
        int32_t kinds, count;
    } cases[] = {
        {"list/*.txt", 0, 2},  {"list/*.txt", 2, 0},  {"list/*.*", 3, 6}, {"list/*.*", 2, 1},
        {"list/", 1, 5},       {"list/?.txt", 1, 2},  {"list/a*", 1, 1},  {"list/noext.*", 1, 1},
        {"list/*.none", 3, 0}, {"missing/*.*", 3, 0}, {"list/*e*", 3, 2},
    };
    // Masks ignore case ("*.txt" finds A.TXT and b.txt), "list/" alone lists every file, "noext.*"
    // finds a name without an extension, and "*e*" finds .hidden and noext, so hidden names are
    // listed too.
    for (const Case &c : cases)
        EXPECT_EQ(C00_GetFileFolderFromWildCardMask(at(c.mask).c_str(), nullptr, 0, 0, c.kinds, nullptr), c.count)
            << c.mask << " " << c.kinds;

    // Entries come in name order; the wanted one is returned with its flags.
    char out[300] = "stale";
    int32_t flags = 0;
    std::string mask = at("list/*.*");
    // The fourth argument is a zero-based index; the call returns its one-based position, fills
    // out and sets flags, and entry 0 of all six is .hidden.
    EXPECT_EQ(C00_GetFileFolderFromWildCardMask(mask.c_str(), out, 299, 0, 3, &flags), 1);
    EXPECT_EQ(std::string(out), at("list/.hidden"));
    EXPECT_EQ(flags, C00_ENTRY_FILE | C00_ENTRY_HIDDEN);
    // Index 2 is b.txt, which is reported with its read-only flag.
    EXPECT_EQ(C00_GetFileFolderFromWildCardMask(mask.c_str(), out, 299, 2, 3, &flags), 3);
    EXPECT_EQ(std::string(out), at("list/b.txt"));
    EXPECT_EQ(flags, C00_ENTRY_FILE | C00_ENTRY_READONLY);
    // With kinds 2 only the folder sub is counted, so index 0 is that folder.
    EXPECT_EQ(C00_GetFileFolderFromWildCardMask(mask.c_str(), out, 299, 0, 2, &flags), 1);
    EXPECT_EQ(flags, C00_ENTRY_FOLDER);
    // An index past the six entries returns the count and leaves out empty, replacing the stale
    // text.
    EXPECT_EQ(C00_GetFileFolderFromWildCardMask(mask.c_str(), out, 299, 9, 3, &flags), 6);
    EXPECT_STREQ(out, "");

    // '?' stands for '*' in the name part of C00_GetFileFolderFromMask.
    EXPECT_EQ(C00_GetFileFolderFromMask(at("list/?.log").c_str(), nullptr, 0, 0, 1, nullptr), 1);
    // Index 4 among the files in name order is noext, the fifth, so the result is 5.
    EXPECT_EQ(C00_GetFileNameFromMask(at("list/*").c_str(), out, 299, 4), 5);
    EXPECT_EQ(std::string(out), at("list/noext"));
    std::string longMask = at(std::string(260, 'x') + "/*.*");
    // A mask longer than 260 characters gives 0.
    EXPECT_EQ(C00_GetFileNameFromMask(longMask.c_str(), out, 299, 0), 0);
    // A folder counts as empty when it has no entries or only hidden ones, and a missing folder
    // counts as empty as well.
    EXPECT_TRUE(C00_JePrazdno(at("list/sub").c_str()));
    write("list/sub/.only-hidden", "");
    EXPECT_TRUE(C00_JePrazdno(at("list/sub").c_str()));
    EXPECT_FALSE(C00_JePrazdno(at("list").c_str()));
    EXPECT_TRUE(C00_JePrazdno(at("missing").c_str()));
}

TEST_F(FileFacts, AttributesAndReadOnly)
{
    std::string file = write("a.txt", "x");
    std::string dot = write(".hidden", "x");
    std::string sub = folder("sub");
    // A plain file, a name with a leading point and a folder given with a trailing '/' each get
    // their own attribute value; a missing path gives -1.
    EXPECT_EQ(C00_GetFileFolderAttributes(file.c_str()), 0x80);
    EXPECT_EQ(C00_GetFileFolderAttributes(dot.c_str()), 0x2);
    EXPECT_EQ(C00_GetFileFolderAttributes((sub + "/").c_str()), 0x10);
    EXPECT_EQ(C00_GetFileFolderAttributes(at("missing").c_str()), -1);

    // Read-only, system and archive are stored and read back; read-only also appears as cleared
    // write bits in the file's permissions.
    EXPECT_TRUE(C00_SetFileFolderAttributes(file.c_str(), 0x1 | 0x4 | 0x20));
    EXPECT_EQ(C00_GetFileFolderAttributes(file.c_str()), 0x1 | 0x4 | 0x20);
    EXPECT_TRUE(readOnly(file));
    EXPECT_TRUE(C00_SetFileFolderAttributes(file.c_str(), 0x1 | 0x20));
    EXPECT_EQ(C00_GetFileFolderAttributes(file.c_str()), 0x1 | 0x20);
    // -1 is refused, while 0x80 replaces the other values and clears read-only.
    EXPECT_FALSE(C00_SetFileFolderAttributes(file.c_str(), -1));
    EXPECT_TRUE(C00_SetFileFolderAttributes(file.c_str(), 0x80));
    EXPECT_EQ(C00_GetFileFolderAttributes(file.c_str()), 0x80);

    EXPECT_FALSE(C00_GetFileReadOnly(file.c_str()));
    EXPECT_TRUE(C00_SetFileReadOnly(file.c_str(), 1));
    EXPECT_TRUE(C00_GetFileReadOnly(file.c_str()));
    // Setting read-only on a file that already has it still succeeds; a missing path or a folder
    // fails.
    EXPECT_TRUE(C00_SetFileReadOnly(file.c_str(), 1));  // nothing to change
    EXPECT_FALSE(C00_SetFileReadOnly(at("missing").c_str(), 1));
    EXPECT_FALSE(C00_SetFileReadOnly(sub.c_str(), 1));

    write("many/a.dat", "");
    write("many/b.dat", "");
    // A folder path ending in '/' covers every file in it; a mask limits the change to the
    // matching files.
    EXPECT_TRUE(C00_SetMultiFileReadOnly(at("many/").c_str(), 1));
    EXPECT_TRUE(readOnly(at("many/a.dat")) && readOnly(at("many/b.dat")));
    EXPECT_TRUE(C00_SetMultiFileReadOnly(at("many/*.dat").c_str(), 0));
    EXPECT_FALSE(readOnly(at("many/b.dat")));
}

TEST_F(FileFacts, Parameters)
{
    std::string file = write("data.txt", "12345");
    std::string sub = folder("sub");
    uint32_t low = 0, high = 0;
    // Kind 0 returns the size and also fills its low and high halves.
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 0, &low, &high), 5);
    EXPECT_EQ(low, 5u);
    // A folder, even written with a backslash, has size 0.
    EXPECT_EQ(C00_GetFileParameters((sub + "\\").c_str(), 0, nullptr, nullptr), 0);
    EXPECT_EQ(C00_GetFileParameters(sub.c_str(), 100, nullptr, nullptr), 1);
    makeReadOnly(file);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 100, nullptr, nullptr), 2);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 50, nullptr, nullptr), 1);
    EXPECT_EQ(C00_GetFileParameters(at("missing").c_str(), 0, nullptr, nullptr), -1);

    // Dates and times go in and come out as local time.
    EXPECT_EQ(C00_SetFileTime(file.c_str(), 20240305, 143005, 11), 0);
    // C00_SetFileTime takes a YYYYMMDD date and an HHMMSS time; kind 11 sets one of the file's
    // times, and kinds 11 and 12 read it back as local date and time.
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 11, nullptr, nullptr), 20240305);
    // With low and high given, the 64-bit time value is filled too; a time set to whole seconds
    // leaves it a multiple of 10,000,000.
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 12, &low, &high), 143005);
    uint64_t fileTime = static_cast<uint64_t>(high) << 32 | low;
    EXPECT_EQ(fileTime % 10000000, 0u);
    // Kind 15 sets another of the file's times, which kinds 15 and 16 read; the one under 11 stays
    // unchanged.
    C00_SetFileTime(file.c_str(), 20230101, 10000, 15);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 15, nullptr, nullptr), 20230101);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 16, nullptr, nullptr), 10000);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 11, nullptr, nullptr), 20240305);
    // Midnight is no result, invalid dates change nothing.
    C00_SetFileTime(file.c_str(), 20240306, 0, 12);
    // At midnight the time part is 0, so it is reported as -1, or as -2 when the 64-bit value is
    // filled.
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 12, nullptr, nullptr), -1);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 12, &low, &high), -2);
    // Month 13, day 45 is invalid, so the date stays the one set before.
    C00_SetFileTime(file.c_str(), 20241345, 0, 11);
    EXPECT_EQ(C00_GetFileParameters(file.c_str(), 11, nullptr, nullptr), 20240306);
    // Kind 13 reads a third date, which must lie after 1 January 1970.
    EXPECT_GT(C00_GetFileParameters(file.c_str(), 13, nullptr, nullptr), 19700101);
}

TEST_F(FileFacts, SizesBeyond2GB)
{
    std::string big = write("big.bin", "");
    // 4 GiB plus 5 bytes of size with no data written, so the size needs both halves.
    ASSERT_EQ(::truncate(big.c_str(), 0x100000005LL), 0);  // sparse
    uint32_t low = 0, high = 0;
    // A size beyond the int32 range returns -1, or -2 when the halves are filled, here low 5 and
    // high 1.
    EXPECT_EQ(C00_GetFileParameters(big.c_str(), 0, nullptr, nullptr), -1);
    EXPECT_EQ(C00_GetFileParameters(big.c_str(), 0, &low, &high), -2);
    EXPECT_EQ(low, 5u);
    EXPECT_EQ(high, 1u);
    // The folder total exceeds that range too and is reported the same way.
    EXPECT_EQ(C00_GetFolderSize(dir.c_str(), nullptr, &low, &high, nullptr, nullptr), -1);
    EXPECT_EQ(high, 1u);
    char buffer[4] = {};
    // Low 2 and high 1 give offset 0x100000002, which leaves 3 bytes before the end, so 3 are
    // read.
    EXPECT_EQ(C00_LoadFile2(big.c_str(), buffer, 4, 2, 1), 3);
}

TEST_F(FileFacts, FoldersAndRenaming)
{
    std::string made = at("a/b/c");
    // Every missing level is created, and a path that already exists also succeeds.
    EXPECT_TRUE(C00_CreateFolders((made + "/").c_str(), 0));
    EXPECT_TRUE(C00_IsFolder(made.c_str()));
    EXPECT_TRUE(C00_CreateFolders(made.c_str(), 0));  // already there
    // A relative path, a drive path and an existing file are each refused.
    EXPECT_FALSE(C00_CreateFolders("relative/folder", 0));
    EXPECT_FALSE(C00_CreateFolders("C:\\folder", 0));
    EXPECT_FALSE(C00_CreateFolders(write("file", "x").c_str(), 0));
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // Second argument 1 also makes the new folder the working folder; the test changes back so
    // later tests keep theirs.
    EXPECT_TRUE(C00_CreateFolders(at("current").c_str(), 1));
    char now[4096];
    EXPECT_EQ(std::string(::getcwd(now, sizeof now)), at("current"));
    ASSERT_EQ(::chdir(previous), 0);

    std::string odd = write("it's; \"odd\".txt", "1");
    // With a null second argument, the new name is placed in the folder of the old path.
    EXPECT_TRUE(C00_RenameFile(odd.c_str(), nullptr, "plain.txt"));
    EXPECT_EQ(read(at("plain.txt")), "1");
    // Otherwise the second argument names an entry inside the first; an empty one acts like null,
    // and a full path as the new name moves the file to another folder.
    EXPECT_TRUE(C00_RenameFile(dir.c_str(), "plain.txt", "second.txt"));
    EXPECT_TRUE(C00_RenameFile(at("second.txt").c_str(), "", (made + "/third.txt").c_str()));
    EXPECT_EQ(read(made + "/third.txt"), "1");
    write("taken.txt", "2");
    // An existing target is refused and keeps its content.
    EXPECT_FALSE(C00_RenameFile((made + "/third.txt").c_str(), nullptr, at("taken.txt").c_str()));
    EXPECT_EQ(read(at("taken.txt")), "2");
    // A folder is renamed together with everything in it.
    EXPECT_TRUE(C00_RenameFile(at("a").c_str(), nullptr, "renamed-folder"));
    EXPECT_TRUE(C00_IsFile(at("renamed-folder/b/c/third.txt").c_str()));
    EXPECT_FALSE(C00_RenameFile(at("missing").c_str(), nullptr, "x"));
    EXPECT_FALSE(C00_RenameFile(nullptr, nullptr, "x"));
}

TEST_F(FileFacts, ExistenceTests)
{
    std::string file = write("a.txt", "x");
    std::string sub = folder("sub");
    EXPECT_TRUE(C00_IsFile(file.c_str()));
    EXPECT_FALSE(C00_IsFile(sub.c_str()));
    EXPECT_TRUE(C00_IsFolder((sub + "/").c_str()));
    EXPECT_FALSE(C00_IsFolder(file.c_str()));
    // Second argument 0 looks for a file and 1 for a folder; extra trailing slashes are accepted.
    EXPECT_TRUE(C00_FindFileFolder(file.c_str(), 0));
    EXPECT_TRUE(C00_FindFileFolder((sub + "//").c_str(), 1));
    EXPECT_FALSE(C00_FindFileFolder(sub.c_str(), 0));
    // A drive name is not a folder here.
    EXPECT_FALSE(C00_FindFileFolder("C:", 1));
    // A name in another letter case is found when the exact one is not there.
    EXPECT_TRUE(C00_IsFile(at("A.TXT").c_str()));
    EXPECT_FALSE(C00_IsFile(nullptr));
}

TEST_F(FileFacts, ExecutableKinds)
{
    std::vector<uint8_t> elf = tavro::test::elfLibrary({1, 0, 0, 0});
    std::vector<uint8_t> program = elf;
    // Byte 16 holds the ELF file type, and 2 marks an executable.
    program[16] = 2;  // an executable
    // An ELF image built with both switches off is reported as a program, not a library.
    std::vector<uint8_t> foreign =
        tavro::test::buildElfImage(tavro::test::versionBlock({1, 0, 0, 0}), false, false).bytes;
    std::vector<uint8_t> dos = tavro::test::peFile({1, 0, 0, 0}, false);
    // PE with false is a program image; zeroing byte 24 makes it count as a DOS program.
    dos[24] = 0;
    // named.dll shows that a .dll name outweighs a program image, a 70000-byte .com is too large
    // to count, and the ELF magic alone is not enough.
    struct Case {
        const char *name;
        std::string content;
        int32_t kind;
    } cases[] = {
        {"lib.so", asText(elf), C00_EXEC_LIBRARY},
        {"program", asText(program), C00_EXEC_PROGRAM},
        {"lib32.so", asText(foreign), C00_EXEC_PROGRAM},
        {"pe.dll", asText(tavro::test::peFile({1, 0, 0, 0}, true)), C00_EXEC_LIBRARY},
        {"pe.exe", asText(tavro::test::peFile({1, 0, 0, 0}, false)), C00_EXEC_PROGRAM},
        {"named.dll", asText(tavro::test::peFile({1, 0, 0, 0}, false)), C00_EXEC_LIBRARY},
        {"dos.exe", asText(dos), C00_EXEC_DOS},
        {"mz", "MZ", C00_EXEC_DOS},
        {"tool.COM", "\xB4\x4C\xCD\x21", C00_EXEC_COM},
        {"big.com", std::string(70000, 'x'), C00_EXEC_NONE},
        {"text.exe", "just text", C00_EXEC_NONE},
        {"empty.dll", "", C00_EXEC_NONE},
        {"elf-header-only", "\x7f" "ELF", C00_EXEC_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C00_TestExecFileType(write(c.name, c.content).c_str()), c.kind) << c.name;
    // A missing .exe or a folder named .exe gives C00_EXEC_EXE_UNREAD, a missing .DLL counts as a
    // library by name alone, and a missing name without an extension gives none.
    EXPECT_EQ(C00_TestExecFileType(at("missing.exe").c_str()), C00_EXEC_EXE_UNREAD);
    EXPECT_EQ(C00_TestExecFileType(at("missing.DLL").c_str()), C00_EXEC_LIBRARY);
    EXPECT_EQ(C00_TestExecFileType(folder("folder.exe").c_str()), C00_EXEC_EXE_UNREAD);
    EXPECT_EQ(C00_TestExecFileType(at("missing").c_str()), C00_EXEC_NONE);
    // The running test program itself must count as a program.
    EXPECT_EQ(C00_TestExecFileType("/proc/self/exe"), C00_EXEC_PROGRAM);
}

TEST_F(FileFacts, VersionComparison)
{
    std::string older = write("old.so", asText(tavro::test::elfLibrary({1, 2, 3, 4})));
    std::string newer = write("new.so", asText(tavro::test::elfLibrary({1, 2, 3, 5})));
    // The result is 1 when the first file is newer and -1 when older; a missing second file gives
    // 2, a missing first -2, and both missing -10.
    EXPECT_EQ(C00_CompareFileVersions(newer.c_str(), older.c_str(), 0), 1);
    EXPECT_EQ(C00_CompareFileVersions(older.c_str(), newer.c_str(), 1), -1);
    EXPECT_EQ(C00_CompareFileVersions(older.c_str(), at("missing").c_str(), 0), 2);
    EXPECT_EQ(C00_CompareFileVersions(at("missing").c_str(), older.c_str(), 0), -2);
    EXPECT_EQ(C00_CompareFileVersions(at("missing").c_str(), at("gone").c_str(), 0), -10);
    std::string text = write("a.txt", "abc");
    std::string longer = write("b.txt", "abcd");
    setWriteTime(text, 100000);
    setWriteTime(longer, 100000);
    // Text files without versions and with equal write times compare equal under 0; third argument
    // 1 also compares sizes, so the 3-byte file gives -1.
    EXPECT_EQ(C00_CompareFileVersions(text.c_str(), longer.c_str(), 0), 0);
    EXPECT_EQ(C00_CompareFileVersions(text.c_str(), longer.c_str(), 1), -1);
    // A missing first file gives -2 for write times too.
    EXPECT_EQ(C00_CompareFileWriteTime(at("missing").c_str(), text.c_str()), -2);
}

TEST_F(FileFacts, Identity)
{
    std::string file = write("a.txt", "x");
    std::string twin = write("copy/a.txt", "x");
    setWriteTime(file, 5000);
    setWriteTime(twin, 5000);
    std::string link = folder("link") + "/A.TXT";
    // A hard link in another folder, under a name in another case, is still the same file.
    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
    EXPECT_TRUE(C00_TestFileIdentity(file.c_str(), link.c_str()));
    EXPECT_FALSE(C00_TestFileIdentity(file.c_str(), twin.c_str()));  // equal, but another file
    // A folder and the same folder with a trailing '/' are identical.
    EXPECT_TRUE(C00_TestFileIdentity(at("copy").c_str(), (at("copy") + "/").c_str()));
    EXPECT_FALSE(C00_TestFileIdentity(file.c_str(), at("missing").c_str()));
}

}  // namespace
