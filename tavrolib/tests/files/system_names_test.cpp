// Names in the library's code page meet the disk in UTF-8: files the library
// makes carry their names as the system writes them, and files the system
// holds under names the code page cannot carry are reached without touching
// any other file.
#include "files/file_fixture.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c19_filescan.h"

#include <dirent.h>

#include <set>

namespace tavro::test {
namespace {

// The names in a folder as the system lists them (raw bytes).
std::set<std::string> systemNames(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// The names the library lists for `mask`.
std::set<std::string> libraryNames(const std::string &mask)
{
    std::set<std::string> names;
    char path[300];
    const int count = C00_GetFileNameFromMask(mask.c_str(), nullptr, 0, -1);
    for (int i = 0; i < count; ++i)
        if (C00_GetFileNameFromMask(mask.c_str(), path, sizeof path - 1, i) > 0)
            names.insert(std::string(path).substr(std::string(path).rfind('/') + 1));
    return names;
}

struct Name {
    const char *what;
    std::string library;  // windows-1250
    std::string system;   // the bytes on disk
};

// Test output names the case, not its bytes.
void PrintTo(const Name &c, std::ostream *out)
{
    *out << c.what;
}

const Name kLibraryNames[] = {
    {"ascii", "report.txt", "report.txt"},
    {"czech inside", "Zpr\xE1va \xE8.1.txt", "Zpráva č.1.txt"},
    {"czech first", "\xC8tvrtek.txt", "Čtvrtek.txt"},
    {"czech last", "Ko\xF2.txt", "Koň.txt"},
    {"czech only", "\xE8\xF8\x9E.txt", "čřž.txt"},
};

class LibraryNamesTest : public FileFixture, public ::testing::WithParamInterface<Name> {};

TEST_P(LibraryNamesTest, CreateListFindCopyMoveDelete)
{
    const Name &n = GetParam();
    const std::string content = "patient report";
    const std::string path = dir + "/" + n.library;

    ASSERT_EQ(C00_SaveFile(path.c_str(), content.data(), static_cast<int32_t>(content.size()), 0, 0, 0, 0),
              static_cast<int32_t>(content.size()));
    EXPECT_EQ(systemNames(dir), std::set<std::string>{n.system}) << n.what;
    EXPECT_EQ(read(dir + "/" + n.system), content);
    EXPECT_TRUE(C00_IsFile(path.c_str()));
    EXPECT_EQ(libraryNames(dir + "/*.txt"), std::set<std::string>{n.library});

    folder("copy");
    ASSERT_GT(C00_FileCopyOrMove(path.c_str(), (dir + "/copy").c_str(), 0, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(systemNames(dir + "/copy"), std::set<std::string>{n.system});
    ASSERT_GT(C00_FileCopyOrMove((dir + "/copy/" + n.library).c_str(), (dir + "/moved " + n.library).c_str(),
                                 0, 1, 1, 0, 0, 0),
              0);
    EXPECT_TRUE(exists(dir + "/moved " + n.system));
    EXPECT_TRUE(systemNames(dir + "/copy").empty());

    EXPECT_TRUE(C00_DeleteFiles((dir + "/*.txt").c_str(), C00_DELETE_FILES, nullptr));
    EXPECT_EQ(systemNames(dir), std::set<std::string>{"copy"});
}

TEST_P(LibraryNamesTest, FolderScanListsTheNames)
{
    const Name &n = GetParam();
    write(n.system + ".d/" + n.system, "x");
    TavroFileList list = C19_OpenFileList(dir.c_str(), nullptr, 0, 1);
    ASSERT_NE(list, nullptr);
    std::set<std::string> paths;
    for (int i = 0; i < C19_GetFileListCount(list, 0) + C19_GetFileListCount(list, 1); ++i)
        paths.insert(C19_GetFileListItem(list, i, nullptr));
    C19_CloseFileList(list);
    EXPECT_TRUE(paths.count(dir + "/" + n.library + ".d/" + n.library)) << n.what;
}

TEST_P(LibraryNamesTest, ShortcutNameAndTargetInUtf8)
{
    const Name &n = GetParam();
    const std::string target = dir + "/" + n.library;
    ASSERT_EQ(C11_CreateShortcut(target.c_str(), dir.c_str(), n.library.c_str(), dir.c_str(), n.library.c_str()), 0);
    const std::string entry = dir + "/" + n.system + ".desktop";
    ASSERT_TRUE(exists(entry)) << n.what;
    EXPECT_NE(read(entry).find("Comment=" + n.system), std::string::npos);
    EXPECT_EQ(C11_GetShortcutStrings((dir + "/" + n.library + ".desktop").c_str(), C11_SHORTCUT_TARGET), target);
}

INSTANTIATE_TEST_SUITE_P(Names, LibraryNamesTest, ::testing::ValuesIn(kLibraryNames));

// Names made by the system that the code page cannot hold: characters
// outside it, bytes that are not UTF-8, a '?' before hex digits. Each is
// listed, read, copied and deleted through the library, and no other file
// of the folder changes.
const Name kSystemNames[] = {
    {"chinese", "?E4?B8?AD?E6?96?87.txt", "中文.txt"},
    {"old windows-1250 bytes", "Zpr?E1va.txt", "Zpr\xE1va.txt"},
    {"question mark and hex", "a?3F41.txt", "a?41.txt"},
};

class SystemNamesTest : public FileFixture, public ::testing::WithParamInterface<Name> {};

TEST_P(SystemNamesTest, ReachedWithoutTouchingOtherFiles)
{
    const Name &n = GetParam();
    // Neighbours whose names an unsafe conversion would produce.
    write("Zpráva.txt", "neighbour 1");
    write("A.txt", "neighbour 2");
    write("?.txt", "neighbour 3");
    write(n.system, "the file");
    const std::set<std::string> before = systemNames(dir);

    std::set<std::string> listed = libraryNames(dir + "/*.txt");
    ASSERT_TRUE(listed.count(n.library)) << n.what;
    const std::string path = dir + "/" + n.library;

    char buffer[32] = {};
    int32_t count = sizeof buffer - 1;
    ASSERT_TRUE(C00_LoadFile(path.c_str(), buffer, &count, 0, 0));
    EXPECT_EQ(std::string(buffer, count), "the file");

    folder("copy");
    ASSERT_GT(C00_FileCopyOrMove(path.c_str(), (dir + "/copy").c_str(), 0, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(systemNames(dir + "/copy"), std::set<std::string>{n.system});

    EXPECT_TRUE(C00_DeleteFiles(path.c_str(), C00_DELETE_FILES, nullptr));
    std::set<std::string> after = before;
    after.erase(n.system);
    after.insert("copy");
    EXPECT_EQ(systemNames(dir), after);
    EXPECT_EQ(read(dir + "/Zpráva.txt"), "neighbour 1");
    EXPECT_EQ(read(dir + "/A.txt"), "neighbour 2");
    EXPECT_EQ(read(dir + "/?.txt"), "neighbour 3");
}

INSTANTIATE_TEST_SUITE_P(Names, SystemNamesTest, ::testing::ValuesIn(kSystemNames));

}  // namespace
}  // namespace tavro::test
