// Driver lists (module C14): the libraries of a folder with their
// information texts, the none row, and command-line drivers.
#include "tavrolib/c14_drivers.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Copies four test libraries into a fresh drivers folder, alongside a subfolder named like a
// library, a .so file that is not a library and a text file. Each test builds or searches lists in
// that folder, and TearDown frees the list with C14_DrvListDelete after every test.
class DriverList : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = root.path() + "/drivers/";
        fs::create_directories(folder + "sub.so");
        for (const char *name : {"drva.so", "my.drv.so", "nullinfo.so", "halfplug.so"})
            fs::copy_file(std::string(TEST_LIBRARIES) + name, folder + name);
        tavro::test::writeFile(folder + "fake.so", "not a library");
        tavro::test::writeFile(folder + "readme.txt", "text");
    }
    void TearDown() override { C14_DrvListDelete(&list); }

    tavro::test::TempRoot root;
    std::string folder;
    TavroSeznam list = nullptr;
};

TEST_F(DriverList, LibrariesWithTextsSortedUnderANoneRow)
{
    // The trailing "whatever" is not read as a folder. The count of 3 includes the none row, and
    // only the two libraries with a kind-10 text become rows.
    ASSERT_EQ(C14_DrvListCreate(&list, (folder + "whatever").c_str(), "*.so", "(none)"), 3);
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 0, 0), "(none)");
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 1, 0), "Alpha driver");
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 2, 0), "beta driver");
    // Column 1 holds the full path, which is empty for the none row. A row past the end reads as
    // an empty text.
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 0, 1), "");
    EXPECT_EQ(std::string(C14_GetDrvTextFrom(&list, 2, 1)), folder + "my.drv.so");
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 3, 0), "");

    // The match is on the file name alone, whatever its folder.
    EXPECT_EQ(C14_GetDrvIndex(&list, "/elsewhere/my.drv.so"), 2);
    EXPECT_EQ(C14_GetDrvIndex(&list, "drva.so"), 1);
    EXPECT_EQ(C14_GetDrvIndex(&list, "DRVA.so"), 0) << "exact case; not found gives the none row";
    EXPECT_EQ(C14_GetDrvIndex(&list, "drva"), 0);
}

TEST_F(DriverList, WithoutNoneRowAndWithAMask)
{
    ASSERT_EQ(C14_DrvListCreate(&list, folder.c_str(), "my*", nullptr), 1);
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 0, 0), "beta driver");
    EXPECT_EQ(C14_GetDrvIndex(&list, "drva.so"), -1);
    EXPECT_EQ(C14_GetDrvIndex(&list, nullptr), -1);
}

TEST_F(DriverList, NothingFound)
{
    // When only the none row would remain, no list is made: the result is 0 and the list stays
    // null.
    EXPECT_EQ(C14_DrvListCreate(&list, (root.path() + "/missing/x").c_str(), "*", "(none)"), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(C14_DrvListCreate(&list, folder.c_str(), "*.txt", "(none)"), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(C14_DrvListCreate(nullptr, folder.c_str(), "*", nullptr), 0);
    EXPECT_STREQ(C14_GetDrvTextFrom(&list, 0, 0), "");
    EXPECT_EQ(C14_GetDrvIndex(&list, "drva.so"), -1);
}

TEST_F(DriverList, CommandLineDriver)
{
    // Returns the bare file name of the only library that answers kind 20, or null when the mask
    // or the folder finds none.
    EXPECT_STREQ(C14_FindCmdLineDrv(folder.c_str(), "*"), "my.drv.so");
    EXPECT_EQ(C14_FindCmdLineDrv(folder.c_str(), "d*"), nullptr);
    EXPECT_EQ(C14_FindCmdLineDrv((root.path() + "/missing/").c_str(), "*"), nullptr);
}

}  // namespace
