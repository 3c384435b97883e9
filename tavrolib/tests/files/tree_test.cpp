// The tree scan and file lists of module C19, and the tree functions built
// on them: copying, moving and deleting trees.
#include "tavrolib/c00_files.h"
#include "tavrolib/c19_filescan.h"

#include "files/file_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class Tree : public tavro::test::FileFixture {
protected:
    // tree/ a.txt b.log sub1/ c.txt deep/ d.txt sub2/
    void SetUp() override
    {
        write("tree/a.txt", "a");
        write("tree/b.log", "bb");
        write("tree/sub1/c.txt", "ccc");
        write("tree/sub1/deep/d.txt", "dddd");
        folder("tree/sub2");
    }

    // The list's entries as "D name" and "F name", relative to the work folder.
    std::vector<std::string> entries(TavroFileList list)
    {
        std::vector<std::string> out;
        TavroBool isFolder = 0;
        for (int32_t i = 0; const char *item = C19_GetFileListItem(list, i, &isFolder); ++i)
            out.push_back(std::string(isFolder ? "D " : "F ") + std::string(item).substr(dir.size() + 1));
        return out;
    }
};

std::vector<std::string> events;
std::string base;
int32_t stopAtPoll = 0;

int32_t record(int32_t event, const char *path, int32_t total, int32_t index, int32_t folders, int32_t depth,
               int32_t)
{
    std::string name = path ? std::string(path).substr(base.size()) : "-";
    events.push_back(std::to_string(event) + " " + name + " " + std::to_string(total) + " " +
                     std::to_string(index) + " " + std::to_string(folders) + " " + std::to_string(depth));
    return event == 5 && --stopAtPoll == 0 ? 1 : 0;
}

TEST_F(Tree, ScanReportsFoldersAndFilesDepthFirst)
{
    base = dir + "/tree";
    events.clear();
    stopAtPoll = 0;
    const char *masks[] = {"*.txt"};
    EXPECT_EQ(C19_Scan(base.c_str(), masks, 1, nullptr, record), 3);
    const std::vector<std::string> expected = {
        "5 - 0 0 0 0",           "20  0 0 0 0",           "30  0 0 0 1",           "10 /a.txt 0 0 1 1",
        "5 - 1 0 1 1",           "20 /sub1 1 0 1 1",      "30 /sub1 1 0 1 2",      "10 /sub1/c.txt 1 0 2 2",
        "5 - 2 0 2 2",           "20 /sub1/deep 2 0 2 2", "30 /sub1/deep 2 0 2 3", "10 /sub1/deep/d.txt 2 0 3 3",
        "40 /sub1/deep 3 0 3 2", "40 /sub1 3 0 3 1",      "5 - 3 0 3 1",           "20 /sub2 3 0 3 1",
        "30 /sub2 3 0 3 2",      "40 /sub2 3 0 4 1",      "40  3 0 4 0",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(Tree, ScanStops)
{
    base = dir + "/tree";
    events.clear();
    stopAtPoll = 2;  // the poll before sub1
    EXPECT_EQ(C19_Scan(base.c_str(), nullptr, 0, nullptr, record), 2);  // a.txt and b.log
    EXPECT_EQ(events.back(), "40  2 0 1 0");

    // C19_Stop from inside the scan ends it at the next folder; the next
    // scan begins afresh.
    int32_t files = C19_Scan(base.c_str(), nullptr, 0, nullptr,
                             [](int32_t event, const char *, int32_t, int32_t, int32_t, int32_t, int32_t) {
                                 if (event == 10)
                                     C19_Stop();
                                 return 0;
                             });
    EXPECT_EQ(files, 2);
    EXPECT_EQ(C19_Scan(base.c_str(), nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(C19_Scan(at("missing").c_str(), nullptr, 0, nullptr, nullptr), 0);
}

TEST_F(Tree, FileLists)
{
    const char *masks[] = {"*.txt"};
    TavroFileList all = C19_OpenFileList(at("tree").c_str(), masks, 1, 1);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(entries(all), (std::vector<std::string>{"D tree", "F tree/a.txt", "D tree/sub1", "F tree/sub1/c.txt",
                                                      "D tree/sub1/deep", "F tree/sub1/deep/d.txt", "D tree/sub2"}));
    EXPECT_EQ(C19_GetFileListCount(all, 0), 3);
    EXPECT_EQ(C19_GetFileListCount(all, 1), 4);
    TavroBool isFolder = 0;
    EXPECT_EQ(std::string(C19_GetFileListItem(all, -1, &isFolder)), at("tree/"));
    EXPECT_TRUE(isFolder);
    EXPECT_EQ(C19_GetFileListItem(all, 7, nullptr), nullptr);
    EXPECT_EQ(C19_GetFileListItem(all, -2, nullptr), nullptr);
    C19_CloseFileList(all);

    TavroFileList top = C19_OpenFileList((at("tree") + "\\").c_str(), nullptr, 0, 0);
    EXPECT_EQ(entries(top), (std::vector<std::string>{"D tree", "F tree/a.txt", "F tree/b.log", "D tree/sub1",
                                                      "D tree/sub2"}));
    C19_CloseFileList(top);

    TavroFileList none = C19_OpenFileList(at("missing").c_str(), nullptr, 0, 1);
    EXPECT_EQ(C19_GetFileListCount(none, 1), 0);
    C19_CloseFileList(none);
    EXPECT_EQ(C19_GetFileListCount(nullptr, 0), 0);
    C19_CloseFileList(nullptr);
}

std::vector<int32_t> progressCodes;

void progress(int32_t code, TavroFileList, int32_t, int32_t, int32_t, int32_t, const char *)
{
    progressCodes.push_back(code);
}

TEST_F(Tree, CopyAndMoveATree)
{
    makeReadOnly(at("tree/sub1/c.txt"));
    std::string target = at("copy");
    progressCodes.clear();
    int32_t flags = C00_XCopyOrMove(nullptr, at("tree/*.*").c_str(), target.c_str(), 0, 0, 1, 0, 0, 0, 0, progress);
    EXPECT_EQ(flags, C00_XCOPY_FOLDER_MADE | C00_XCOPY_FILE_COPIED);
    EXPECT_EQ(read(target + "/sub1/deep/d.txt"), "dddd");
    EXPECT_TRUE(readOnly(target + "/sub1/c.txt"));
    EXPECT_TRUE(C00_IsFolder((target + "/sub2").c_str()));
    // 100, then 101 for each of the four folders and 110 twice for each of
    // the four files, then 100.
    ASSERT_EQ(progressCodes.size(), 14u);
    EXPECT_EQ(progressCodes.front(), 100);
    EXPECT_EQ(progressCodes.back(), 100);
    EXPECT_EQ(std::count(progressCodes.begin(), progressCodes.end(), 110), 8);

    // Again without overwriting: nothing is copied, no folder made.
    flags = C00_XCopyOrMove(nullptr, at("tree/*.*").c_str(), target.c_str(), 1, 0, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(flags, C00_XCOPY_COPY_FAILED);

    // Moving into the copy: the read-only target stays, so its source and
    // the source's folders stay.
    flags = C00_XCopyOrMove(nullptr, at("tree/*.*").c_str(), target.c_str(), 0, 1, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(flags, C00_XCOPY_FILE_COPIED | C00_XCOPY_MOVE_FAILED | C00_XCOPY_FOLDER_KEPT);
    EXPECT_TRUE(exists(at("tree/sub1/c.txt")));
    EXPECT_FALSE(exists(at("tree/sub1/deep")));
    EXPECT_FALSE(exists(at("tree/sub2")));

    // A list given by the caller; with the clearing mode the move completes.
    TavroFileList list = C19_OpenFileList(at("tree").c_str(), nullptr, 0, 1);
    flags = C00_XCopyOrMove(list, nullptr, target.c_str(), 0, 1, 1, 0, 0, 0, C00_COPY_CLEAR_READONLY, nullptr);
    C19_CloseFileList(list);
    EXPECT_EQ(flags, C00_XCOPY_FILE_COPIED);
    EXPECT_FALSE(exists(at("tree")));
    EXPECT_EQ(read(target + "/sub1/c.txt"), "ccc");
}

// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A tree copy runs as one batch: names in another letter case are found in
// folders it lists once (also names it created itself), a file the disk has
// no room for is refused before any of it is written, a file that cannot be
// read fails alone, and the rest of the tree is copied.
TEST_F(Tree, BatchedTreeCopyFindsNamesAndRefusesSingleFiles)
{
    write("copy/A.TXT", "old");
    write("tree/sub1/deep/D.TXT", "DDDD");
    std::string target = at("copy");
    // A sparse file larger than the free space of the target's disk.
    auto space = std::filesystem::space(dir);
    bool hugeMade = truncate(write("tree/sub2/huge.bin", "").c_str(), off_t(space.available + (1LL << 30))) == 0;
    bool unreadable = geteuid() != 0 && chmod(at("tree/b.log").c_str(), 0) == 0;

    int32_t flags = C00_XCopyOrMove(nullptr, at("tree/*.*").c_str(), target.c_str(), 0, 0, 1, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(flags & C00_XCOPY_FILE_COPIED);
    std::vector<std::string> expected = {"A.TXT", "b.log", "sub1", "sub2"};
    if (unreadable)
        expected.erase(expected.begin() + 1);
    EXPECT_EQ(namesIn(target), expected);
    EXPECT_EQ(read(target + "/A.TXT"), "a");
    EXPECT_EQ(read(target + "/sub1/c.txt"), "ccc");
    // d.txt and D.TXT land in one file, whichever came first.
    EXPECT_EQ(namesIn(target + "/sub1/deep").size(), 1u);
    if (hugeMade) {
        EXPECT_TRUE(flags & C00_XCOPY_FILE_NOT_COPIED);
        EXPECT_TRUE(namesIn(target + "/sub2").empty());
    }
    if (unreadable) {
        EXPECT_TRUE(flags & C00_XCOPY_COPY_FAILED);
    }
}

TEST_F(Tree, CopyOfNothing)
{
    EXPECT_EQ(C00_XCopyOrMove(nullptr, nullptr, at("copy").c_str(), 0, 1, 1, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(C00_XCopyOrMove(nullptr, at("missing/*.*").c_str(), at("copy").c_str(), 0, 0, 1, 0, 0, 0, 0, nullptr),
              0);
    EXPECT_FALSE(exists(at("copy")));
}

TEST_F(Tree, DeleteTreeReadOnlyModes)
{
    struct Case {
        int32_t mode;
        TavroBool removeFolders;
        int32_t result;
        bool lockedStays, treeStays, deepStays;
    } cases[] = {
        {C00_DELETE_READONLY_FAILS, 1, 2, true, true, false},
        {C00_DELETE_READONLY_SKIP, 1, 1, true, true, false},
        {3, 1, 1, true, true, false},
        {C00_DELETE_READONLY_CLEAR, 1, 1, false, false, false},
        {C00_DELETE_READONLY_CLEAR, 0, 1, true, true, true},
    };
    for (const Case &c : cases) {
        SetUp();
        makeReadOnly(at("tree/sub1/c.txt"));
        EXPECT_EQ(C00_DeleteTree2(at("tree").c_str(), "*.*", c.removeFolders, nullptr, c.mode), c.result) << c.mode;
        EXPECT_EQ(exists(at("tree/sub1/c.txt")), c.lockedStays) << c.mode;
        EXPECT_EQ(exists(at("tree")), c.treeStays) << c.mode;
        EXPECT_EQ(exists(at("tree/sub1/deep/d.txt")), c.deepStays) << c.mode;
        EXPECT_FALSE(exists(at("tree/a.txt"))) << c.mode;
        C00_DeleteTree2(at("tree").c_str(), "*.*", 1, nullptr, C00_DELETE_READONLY_CLEAR);
    }
}

TEST_F(Tree, DeleteByMaskAbortAndMissing)
{
    // The mask taken from the path: only matching files go, and folders
    // that become empty.
    EXPECT_EQ(C00_DeleteTree(at("tree/*.txt").c_str(), nullptr, 1, nullptr), 1);
    EXPECT_TRUE(exists(at("tree/b.log")));
    EXPECT_FALSE(exists(at("tree/sub1")));
    EXPECT_FALSE(exists(at("tree/sub2")));

    uint8_t abort = 1;
    EXPECT_EQ(C00_DeleteTree(at("tree").c_str(), "*.*", 1, &abort), -1);
    EXPECT_TRUE(exists(at("tree/b.log")));
    EXPECT_EQ(C00_DeleteTree(at("missing").c_str(), "*.*", 1, nullptr), 0);
    EXPECT_FALSE(C00_DeleteFileFold(at("missing/x").c_str(), nullptr));
    EXPECT_TRUE(C00_DeleteFileFold(at("tree/b.log").c_str(), nullptr));
    EXPECT_FALSE(exists(at("tree/b.log")));
}

TEST_F(Tree, DeletingATreeNeverFollowsLinks)
{
    std::string outside = write("outside/keep.txt", "keep");
    ASSERT_EQ(::symlink(at("outside").c_str(), at("tree/sub1/link").c_str()), 0);
    EXPECT_EQ(C00_DeleteTree2(at("tree").c_str(), "*.*", 1, nullptr, C00_DELETE_READONLY_CLEAR), 1);
    EXPECT_FALSE(exists(at("tree")));
    EXPECT_EQ(read(outside), "keep");
}

TEST_F(Tree, DeleteFoldersByMask)
{
    write("tree/sub1.txt", "a file named like a folder");
    EXPECT_TRUE(C00_SmazejSlozky(at("tree").c_str(), "sub1*"));
    EXPECT_FALSE(exists(at("tree/sub1")));
    EXPECT_FALSE(exists(at("tree/sub1.txt")));
    EXPECT_TRUE(exists(at("tree/sub2")));
    makeReadOnly(at("tree/a.txt"));
    EXPECT_FALSE(C00_SmazejSlozky(at("tree").c_str(), nullptr));
    EXPECT_TRUE(exists(at("tree/a.txt")));
    EXPECT_FALSE(exists(at("tree/sub2")));
}

TEST_F(Tree, DeleteFilesToTrashOrFolder)
{
    std::string odd = write("tree/it's a; \"file\".txt", "odd");
    EXPECT_TRUE(C00_DeleteFiles(odd.c_str(), C00_DELETE_TO_RECYCLE, nullptr));
    std::string trash = root.path() + "/home/.local/share/Trash/";
    EXPECT_EQ(read(trash + "files/it's a; \"file\".txt"), "odd");
    std::string info = read(trash + "info/it's a; \"file\".txt.trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=" + dir + "/tree/it%27s%20a%3B%20%22file%22.txt\nDeletionDate="),
              std::string::npos)
        << info;
    // A second file of the same name gets a name of its own.
    write("tree/it's a; \"file\".txt", "second");
    EXPECT_TRUE(C00_DeleteFiles(odd.c_str(), C00_DELETE_TO_RECYCLE, nullptr));
    EXPECT_EQ(read(trash + "files/it's a; \"file\".2.txt"), "second");

    std::string target = folder("moved");
    EXPECT_TRUE(C00_DeleteFiles(at("tree/*.txt").c_str(), C00_DELETE_MOVE_TO, target.c_str()));
    EXPECT_EQ(read(target + "/a.txt"), "a");
    EXPECT_TRUE(exists(at("tree/b.log")));

    EXPECT_TRUE(C00_DeleteFiles(at("tree/*.log").c_str(), C00_DELETE_FILES, nullptr));
    EXPECT_FALSE(exists(at("tree/b.log")));
    // Nothing to do is success, unless the test is skipped.
    EXPECT_TRUE(C00_DeleteFiles(at("tree/none.txt").c_str(), C00_DELETE_TO_RECYCLE, nullptr));
    EXPECT_FALSE(C00_DeleteFiles(at("tree/none.txt").c_str(), C00_DELETE_TO_RECYCLE | C00_DELETE_NO_TEST, nullptr));
}

TEST_F(Tree, FolderSize)
{
    uint32_t low = 0, high = 9;
    int32_t files = 0, folders = 0;
    EXPECT_EQ(C00_GetFolderSize(at("tree").c_str(), nullptr, &low, &high, &files, &folders), 10);
    EXPECT_EQ(low, 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(files, 4);
    EXPECT_EQ(folders, 3);
    EXPECT_EQ(C00_GetFolderSize(at("tree").c_str(), "*.txt", nullptr, nullptr, &files, nullptr), 8);
    EXPECT_EQ(files, 3);
    EXPECT_EQ(C00_GetFolderSize(at("missing").c_str(), nullptr, &low, nullptr, &files, &folders), 0);
    EXPECT_EQ(folders, 0);
}

}  // namespace
