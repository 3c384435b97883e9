// Lookups of names in another letter case while a lookup batch keeps the
// folders' lists: names created, removed or renamed behind the batch's back,
// and a watched folder replaced by another, are seen at the next lookup.
#include "platform/local_path.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using tavro::platform::CaseLookupBatch;
using tavro::platform::localFilePath;

class CaseLookups : public ::testing::Test {
protected:
    // The folder "files/" under the root with the given files in it.
    std::string folderWith(std::initializer_list<const char *> names)
    {
        fs::create_directories(folder);
        for (const char *name : names)
            std::ofstream(folder + name) << name;
        return folder;
    }

    tavro::test::TempRoot root;
    std::string folder = root.path() + "/files/";
};

TEST_F(CaseLookups, NamesChangedBehindTheBatchAreSeen)
{
    folderWith({"Kept.TXT", "Gone.TXT", "Renamed.TXT"});
    CaseLookupBatch batch;
    ASSERT_EQ(localFilePath(folder + "kept.txt"), folder + "Kept.TXT");  // the folder is listed now

    std::ofstream(folder + "New.TXT") << "new";
    fs::remove(folder + "Gone.TXT");
    fs::rename(folder + "Renamed.TXT", folder + "Moved.TXT");
    const struct {
        const char *asked, *found;
    } cases[] = {
        {"new.txt", "New.TXT"},         {"gone.txt", "gone.txt"}, {"renamed.txt", "renamed.txt"},
        {"moved.txt", "Moved.TXT"},     {"kept.txt", "Kept.TXT"}, {"KEPT.TXT", "Kept.TXT"},
        {"Moved.TXT", "Moved.TXT"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(localFilePath(folder + c.asked), folder + c.found) << c.asked;
}

TEST_F(CaseLookups, AReplacedFolderIsListedAgain)
{
    folderWith({"Old.TXT"});
    CaseLookupBatch batch;
    ASSERT_EQ(localFilePath(folder + "old.txt"), folder + "Old.TXT");

    // Removed and made again; then moved away and another one put there.
    fs::remove_all(folder);
    folderWith({"Fresh.TXT"});
    EXPECT_EQ(localFilePath(folder + "old.txt"), folder + "old.txt");
    EXPECT_EQ(localFilePath(folder + "fresh.txt"), folder + "Fresh.TXT");

    fs::rename(folder, root.path() + "/elsewhere");
    folderWith({"Other.TXT"});
    EXPECT_EQ(localFilePath(folder + "fresh.txt"), folder + "fresh.txt");
    EXPECT_EQ(localFilePath(folder + "other.txt"), folder + "Other.TXT");
}

}  // namespace
