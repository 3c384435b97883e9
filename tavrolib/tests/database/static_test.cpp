// The compiled-in copy of the library refuses every database path.
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/library.h"
#include "support/temp_root.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavro::test {
namespace {

TEST(RecordsInTools, DatabasePathsAreRefused)
{
    TempRoot root;
    LibraryStartStop(1);
    ASSERT_EQ(C03_HlavickaOpen(5, 0, 0), 1);
    const std::string db = root.path() + "/db/";
    C06_SetDbPath(0, db.c_str());
    // The path set with C06_SetDbPath fails the drive test with 0, while an empty path with 16
    // passes with 1; patient writing and the wide sort table then fail with 0, and the folder is
    // never created.
    EXPECT_EQ(C06_TestAllowedDrive(db.c_str(), 17), 0);
    EXPECT_EQ(C06_TestAllowedDrive("", 16), 1);
    EXPECT_EQ(C06_PacientDoBase(0), 0);
    EXPECT_EQ(C06_OpenWideSortTable(0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(db));
    C03_HlavickaClose();
    LibraryStartStop(0);
}

}  // namespace
}  // namespace tavro::test
