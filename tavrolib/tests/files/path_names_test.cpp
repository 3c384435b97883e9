// Splitting paths and deriving names: C00_ZjistiCestuJmeno and its family,
// on POSIX paths and on paths written on Windows.
#include "tavrolib/c00_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One case: a path, the kind of part to extract, and the expected text.
struct Split {
    const char *path;
    int32_t kind;
    const char *expected;
};

// Kinds: 0 is the name with its extension, 1 the name without its last extension, 2 the extension,
// 10 and 11 the folder with and without a final separator, and 20 and 21 the whole path with and
// without one. C00_PATH_SLASH or C00_PATH_BACKSLASH chooses the separator that is written, and an
// unknown kind such as 99 gives empty text.
const Split kSplits[] = {
    // The example of a Windows path.
    {"C:\\a\\b.c.txt", 0, "b.c.txt"},
    {"C:\\a\\b.c.txt", 1, "b.c"},
    {"C:\\a\\b.c.txt", 2, "txt"},
    {"C:\\a\\b.c.txt", 10, "C:\\a\\"},
    {"C:\\a\\b.c.txt", 11, "C:\\a"},
    {"C:\\a\\b.c.txt", 20, "C:\\a\\b.c.txt\\"},
    {"C:\\a\\b.c.txt", 21, "C:\\a\\b.c.txt"},
    // The same on this system.
    {"/home/u/b.c.txt", 0, "b.c.txt"},
    {"/home/u/b.c.txt", 1, "b.c"},
    {"/home/u/b.c.txt", 2, "txt"},
    {"/home/u/b.c.txt", 10, "/home/u/"},
    {"/home/u/b.c.txt", 11, "/home/u"},
    {"/home/u/b.c.txt", 20, "/home/u/b.c.txt/"},
    {"/home/u/b.c.txt", 21, "/home/u/b.c.txt"},
    // Separators: both are read, the first one is written, '/' when none.
    {"/data\\sub/x.y", 10, "/data/sub/"},
    {"\\data/sub\\x.y", 11, "\\data\\sub"},
    {"C:\\a\\b.txt", 10 | C00_PATH_SLASH, "C:/a/"},
    {"/a/b/c", 10 | C00_PATH_BACKSLASH, "\\a\\b\\"},
    {"C:", 20, "C:/"},
    {"/a/b//", 20, "/a/b/"},
    {"/a/b//", 21, "/a/b"},
    {"a//b", 10, "a/"},
    // The root of this system and UNC paths.
    {"/x", 10, "/"},
    {"/x", 11, ""},
    {"/", 21, "/"},
    {"\\\\server\\share\\f.txt", 10, "\\\\server\\share\\"},
    {"\\\\server\\share\\f.txt", 0, "f.txt"},
    // Drives; a colon elsewhere is part of a name here.
    {"C:file.txt", 0, "file.txt"},
    {"/logs/12:30.log", 0, "12:30.log"},
    // Points: trailing, hidden names, "." and "..".
    {"dir/file.", 0, "file"},
    {"dir/file.", 2, ""},
    {"/home/.bashrc", 1, ".bashrc"},
    {"/home/.bashrc", 2, ""},
    {"/home/arch.tar.gz", 2, "gz"},
    {"..", 0, ".."},
    {"../a.b", 1, "a"},
    {"../a.b", 10, "../"},
    {".profile", 1, ".profile"},
    // Kinds 20 and 21 take only paths that begin with a point, a drive or a
    // separator.
    {"dir/file", 20, ""},
    {"dir/file", 21, ""},
    {"./dir", 20, "./dir/"},
    {"", 0, ""},
    {"a/b", 99, ""},
};

TEST(PathNames, SplitsByKind)
{
    // Each case runs once with no buffer and once with a caller buffer and a maximum of -1, and
    // both must give the same text.
    for (const Split &c : kSplits) {
        char out[300];
        EXPECT_STREQ(C00_ZjistiCestuJmeno(c.path, c.kind, nullptr, -1), c.expected) << c.path << " kind " << c.kind;
        EXPECT_STREQ(C00_ZjistiCestuJmeno(c.path, c.kind, out, -1), c.expected) << c.path << " kind " << c.kind;
    }
}

TEST(PathNames, PathsOf260OrMoreAreRefused)
{
    // A slash, 253 letters and "/b.tx" make 259 characters, the longest path accepted; one more
    // character makes 260.
    std::string fits = "/" + std::string(253, 'a') + "/b.tx";
    std::string tooLong = fits + "t";
    ASSERT_EQ(fits.size(), 259u);
    EXPECT_STREQ(C00_ZjistiCestuJmeno(fits.c_str(), 2, nullptr, -1), "tx");
    // Every kind gives empty text for the 260-character path.
    for (int32_t kind : {0, 1, 2, 10, 11, 20, 21})
        EXPECT_STREQ(C00_ZjistiCestuJmeno(tooLong.c_str(), kind, nullptr, -1), "") << kind;
    EXPECT_STREQ(C00_GetFileFolderFromPath(tooLong.c_str(), nullptr, 0), "");
    EXPECT_STREQ(C00_ExtensionChange(tooLong.c_str(), "doc"), "");
    // The folder correction works in place, so it gets a writable copy with room to spare.
    std::string buffer = tooLong + std::string(20, 'x');
    EXPECT_STREQ(C00_StrFolderCorrection(buffer.data()), "");
}

TEST(PathNames, CallerBufferIsCutToItsMaximum)
{
    char out[8];
    // The buffer starts with no terminator, so the expected strings show that the calls write one
    // after cutting.
    std::memset(out, 'x', sizeof out);
    // A maximum of 4 cuts "name.txt" to "name", and C00_GetPath with 3 gives "/fo".
    EXPECT_STREQ(C00_ZjistiCestuJmeno("/folder/name.txt", 0, out, 4), "name");
    EXPECT_STREQ(C00_GetPath("/folder/name.txt", out, 3), "/fo");
}

TEST(PathNames, FolderCorrectionInPlace)
{
    char path[261] = "/data//";
    // Doubled trailing separators collapse to one, and a missing one is added in the separator
    // style the path already uses.
    EXPECT_STREQ(C00_StrFolderCorrection(path), "/data/");
    std::strcpy(path, "C:\\data");
    EXPECT_STREQ(C00_StrFolderCorrection(path), "C:\\data\\");
    // A null path comes back as null.
    EXPECT_EQ(C00_StrFolderCorrection(nullptr), nullptr);
}

TEST(PathNames, LastComponentAndParent)
{
    struct Case {
        const char *path, *name, *parent;
    } cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b/"},
        {"/a/b/", "b", "/a/"},
        {"C:\\x\\y", "y", "C:\\x\\"},
        {"C:y", "y", "C:"},
        {"name", "name", ""},
        {"ab", "ab", "ab"},  // two characters or fewer stay
        {"", "", ""},
    };
    // C00_GetFileFolderFromPath gives the last part and ignores a trailing separator;
    // C00_GetParentFolder gives what comes before it, with its separator, or the part up to a
    // drive's colon.
    for (const Case &c : cases) {
        EXPECT_STREQ(C00_GetFileFolderFromPath(c.path, nullptr, 0), c.name) << c.path;
        EXPECT_STREQ(C00_GetParentFolder(c.path), c.parent) << c.path;
    }
    char out[4];
    // With a maximum of 3 the name is cut to "lon".
    EXPECT_STREQ(C00_GetFileFolderFromPath("/a/long.txt", out, 3), "lon");
}

TEST(PathNames, ExtensionChangeAndTest)
{
    // Only the last extension is replaced. A point in a folder name is not an extension, a
    // trailing point is reused, an empty extension removes it, and a name with a leading point
    // keeps it and gains an extension.
    EXPECT_STREQ(C00_ExtensionChange("/a/b.c.txt", "doc"), "/a/b.c.doc");
    EXPECT_STREQ(C00_ExtensionChange("/a/b", ".doc"), "/a/b.doc");
    EXPECT_STREQ(C00_ExtensionChange("/a.d/b", "x"), "/a.d/b.x");
    EXPECT_STREQ(C00_ExtensionChange("/a/file.", "txt"), "/a/file.txt");
    EXPECT_STREQ(C00_ExtensionChange("/a/b.txt", ""), "/a/b");
    EXPECT_STREQ(C00_ExtensionChange("/home/.bashrc", "bak"), "/home/.bashrc.bak");

    // The test ignores case and an optional leading point, and "tx" does not match "txt". A name
    // made of only a leading point has no extension, which the empty string matches, and a null
    // path fails.
    EXPECT_TRUE(C00_TestExtension("/a/B.TXT", "txt"));
    EXPECT_TRUE(C00_TestExtension("/a/b.txt", ".TxT"));
    EXPECT_FALSE(C00_TestExtension("/a/b.txt", "tx"));
    EXPECT_FALSE(C00_TestExtension("/a/.txt", "txt"));
    EXPECT_TRUE(C00_TestExtension("/a/b", ""));
    EXPECT_FALSE(C00_TestExtension(nullptr, "txt"));
}

TEST(PathNames, ModifyPathName)
{
    char out[40] = "";
    const char *path = "/my docs/a.txt";
    // Mode 0 returns the input pointer itself and mode 1 an equal string; mode 2 writes the path
    // in double quotes to out and returns null, and mode 3 adds the quotes only when the path
    // contains a space.
    EXPECT_EQ(C00_ModifyPathName(path, out, 39, 0), path);
    EXPECT_STREQ(C00_ModifyPathName(path, out, 39, 1), path);
    EXPECT_EQ(C00_ModifyPathName(path, out, 39, 2), nullptr);
    EXPECT_STREQ(out, "\"/my docs/a.txt\"");
    EXPECT_EQ(C00_ModifyPathName("/docs/a.txt", out, 39, 3), nullptr);
    EXPECT_STREQ(out, "/docs/a.txt");
    C00_ModifyPathName(path, out, 39, 3);
    EXPECT_STREQ(out, "\"/my docs/a.txt\"");
}

TEST(PathNames, RootPath)
{
    struct Case {
        const char *path;
        TavroBool withSeparator;
        const char *root;
    } cases[] = {
        {"C:\\a\\b", 1, "C:\\"},
        {"C:\\a\\b", 0, "C:"},
        {"c", 1, "c:\\"},
        {"D:", 1, "D:\\"},
        {"\\\\server\\share\\x", 1, "\\\\server\\"},
        {"\\\\server\\share\\x", 0, "\\\\server"},
        {"\\\\?\\UNC\\server\\share", 1, "\\\\server\\"},
        {"\\\\?\\C:\\x", 1, "C:\\"},
        {"/usr/lib", 1, "/"},
        {"/usr/lib", 0, "/"},
        {"relative/x", 1, ""},
    };
    for (const Case &c : cases) {
        int32_t type = -1;
        EXPECT_STREQ(C00_GetRootPath(c.path, c.withSeparator, 1, 1, &type), c.root) << c.path;
    }
    // Only slashes count: a backslash path has no root.
    EXPECT_STREQ(C00_GetRootPath("\\a\\b", 1, 0, 1, nullptr), "");
    int32_t type = -1;
    C00_GetRootPath("C:\\x", 1, 1, 1, &type);
    // A drive letter has no root here, while a UNC server counts as remote.
    EXPECT_EQ(type, C00_DRIVE_NO_ROOT);
    C00_GetRootPath("\\\\srv\\share", 1, 1, 1, &type);
    EXPECT_EQ(type, C00_DRIVE_REMOTE);
}

TEST(PathNames, DriveTypes)
{
    EXPECT_EQ(C00_GetDriveType("C:\\windows"), C00_DRIVE_NO_ROOT);
    EXPECT_EQ(C00_GetDriveType("\\\\server\\share"), C00_DRIVE_REMOTE);
    // /proc/self gives the unknown type.
    EXPECT_EQ(C00_GetDriveType("/proc/self"), C00_DRIVE_UNKNOWN);
    // A missing path lies on the file system of its nearest existing folder.
    EXPECT_EQ(C00_GetDriveType("/usr/no/such/folder"), C00_GetDriveType("/usr"));
}

}  // namespace
