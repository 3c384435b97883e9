/*
 * Checks what C04_PS_ManageFolderFile creates, empties and removes, and what it leaves alone.
 * Creating the shared or service folder writes a mark file for each program, named after company
 * and program. A removal deletes that program's own marks and folders, and deletes a shared or
 * company folder only when no other program's mark or folder is left in it. Every call returns the
 * managed folder, or null when it refused or left the folder in place.
 */
#include "path_fixture.h"

#include <sys/stat.h>

namespace {

using namespace tavro::test;

// Adds helpers for managing folders to the path fixture.
class ManageFolders : public PathSystemTest {
protected:
    const std::string shared = R + "/opt/TAVRO/_shared/";

    // Second argument 0 makes the call return the folder, not a file in it.
    std::string manage(int kind, int32_t actions)
    {
        return text(C04_PS_ManageFolderFile(kind, 0, 0, nullptr, nullptr, nullptr, actions));
    }

    // A program of the company creates the shared folder, leaving its mark.
    void installShared(const char *program)
    {
        // The program is set through init first, so each call leaves its own mark.
        init("TAVRO", program);
        ASSERT_EQ(manage(2, C04_PS_CREATE), shared) << program;
    }
};

TEST_F(ManageFolders, CreatingTheSharedFolderLeavesAnInstallMark)
{
    installShared("imagora");
    std::string mark = readFile(shared + "@_TAVRO_imagora.dax");
    // The mark starts with an install date line and ends with company and folder name after a CR
    // LF.
    EXPECT_TRUE(mark.starts_with("Install Date: ")) << mark;
    EXPECT_TRUE(mark.ends_with("\r\nTAVRO _shared")) << mark;

    init();
    EXPECT_EQ(manage(3, C04_PS_CREATE), R + "/opt/TAVRO/_service/");
    EXPECT_TRUE(readFile(R + "/opt/TAVRO/_service/@_TAVRO_imagora.dax").ends_with("TAVRO _service"));
}

TEST_F(ManageFolders, ASharedFolderAnotherProgramStillMarksIsKept)
{
    installShared("harvo");
    installShared("imagora");
    writeFile(shared + "common.dat", "data");

    init();
    // Another program's mark remains, so only this program's mark goes, the folder and its data
    // stay, and the call returns null.
    EXPECT_EQ(manage(2, C04_PS_REMOVE_FOLDER), "<null>");
    EXPECT_FALSE(fs::exists(shared + "@_TAVRO_imagora.dax"));
    EXPECT_TRUE(fs::exists(shared + "@_TAVRO_harvo.dax"));
    EXPECT_TRUE(fs::exists(shared + "common.dat"));

    init("TAVRO", "harvo");
    // The last marking program removes the shared folder, but the company folder above it stays.
    EXPECT_EQ(manage(2, C04_PS_REMOVE_FOLDER), shared);
    EXPECT_FALSE(fs::exists(shared));
    EXPECT_TRUE(fs::exists(R + "/opt/TAVRO"));
}

TEST_F(ManageFolders, RemovingTheProgramReleasesItsMarks)
{
    installShared("harvo");
    installShared("imagora");
    init();
    ASSERT_EQ(manage(1, C04_PS_CREATE), R + "/opt/TAVRO/imagora/");
    // Removing the program folder also deletes the program's mark in the shared folder, while the
    // other program's mark stays.
    EXPECT_EQ(manage(1, C04_PS_REMOVE_FOLDER), R + "/opt/TAVRO/imagora/");
    EXPECT_FALSE(fs::exists(R + "/opt/TAVRO/imagora"));
    EXPECT_FALSE(fs::exists(shared + "@_TAVRO_imagora.dax"));
    EXPECT_TRUE(fs::exists(shared + "@_TAVRO_harvo.dax"));
}

TEST_F(ManageFolders, RemovalDeletesOnlyTheProgramsOwnFolders)
{
    const std::string company = R + "/home/.config/TAVRO/";
    const std::string folder = company + "imagora/";
    init();
    ASSERT_EQ(text(C04_PS_ManageFolderFile(9, 1, 0, nullptr, nullptr, nullptr, C04_PS_CREATE)),
              folder + "imagora@u.ini");
    writeFile(folder + "imagora@u.ini", "[x]");
    // The read-only file in a subfolder checks that emptying also deletes files that are not
    // writable.
    writeFile(folder + "sub/locked.dat", "x");
    ::chmod((folder + "sub/locked.dat").c_str(), 0444);
    writeFile(company + "harvo/harvo@u.ini", "other program");
    writeFile(company + "company.ini", "company file");
    writeFile(R + "/home/.config/outside.txt", "outside");

    EXPECT_EQ(manage(9, C04_PS_EMPTY_FOLDER), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    // The company's own files go with the program folder, but the company folder stays while
    // another program's folder is in it.
    EXPECT_EQ(manage(9, C04_PS_REMOVE_COMPANY), folder);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(company + "company.ini"));
    EXPECT_EQ(readFile(company + "harvo/harvo@u.ini"), "other program");  // the company folder stays for it

    init("TAVRO", "harvo");
    EXPECT_EQ(manage(9, C04_PS_REMOVE_COMPANY), company + "harvo/");
    // Once the last program folder is gone the company folder goes too; the file beside it is
    // untouched.
    EXPECT_FALSE(fs::exists(company));
    EXPECT_EQ(readFile(R + "/home/.config/outside.txt"), "outside");
}

TEST_F(ManageFolders, CreateClearsReadOnlyFilesWhenAsked)
{
    init();
    const std::string folder = R + "/var/lib/TAVRO/imagora/";
    writeFile(folder + "old.ini", "x");
    ::chmod((folder + "old.ini").c_str(), 0444);
    // Creating an existing folder leaves a read-only file as it is; only C04_PS_CLEAR_READONLY
    // makes it writable.
    EXPECT_EQ(manage(8, C04_PS_CREATE), folder);
    EXPECT_EQ(fs::status(folder + "old.ini").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(manage(8, C04_PS_CREATE | C04_PS_CLEAR_READONLY), folder);
    EXPECT_NE(fs::status(folder + "old.ini").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(ManageFolders, ALinkedFolderIsNotFollowed)
{
    writeFile(R + "/precious/keep.txt", "keep");
    fs::create_directories(R + "/home/.config/TAVRO");
    fs::create_directory_symlink(R + "/precious", R + "/home/.config/TAVRO/imagora");
    init();
    // The program folder is a symbolic link, so removal refuses with null and the linked target
    // keeps its file.
    EXPECT_EQ(manage(9, C04_PS_REMOVE_FOLDER), "<null>");
    EXPECT_EQ(readFile(R + "/precious/keep.txt"), "keep");
}

TEST_F(ManageFolders, AFolderThatIsNotTheProgramsOwnIsKept)
{
    // With the application folder as program folder, kind 1 is that folder;
    // it is emptied only when its name is the program's.
    writeFile(R + "/apps/imagora/file.txt", "x");
    // "*" makes the application folder the program folder; its name "imagora" differs from
    // "viewer", so emptying is refused.
    init("TAVRO", "viewer", 0, "*");
    EXPECT_EQ(manage(1, C04_PS_EMPTY_FOLDER), "<null>");
    EXPECT_TRUE(fs::exists(R + "/apps/imagora/file.txt"));

    init("TAVRO", "imagora", 0, "*");
    EXPECT_EQ(manage(1, C04_PS_EMPTY_FOLDER), appFolder);
    EXPECT_FALSE(fs::exists(R + "/apps/imagora/file.txt"));
}

TEST_F(ManageFolders, ActionZeroOnlyFormsThePath)
{
    init();
    // Action 0 returns the path but creates nothing on disk.
    EXPECT_EQ(manage(9, 0), R + "/home/.config/TAVRO/imagora/");
    EXPECT_FALSE(fs::exists(R + "/home/.config/TAVRO"));
    // Kind 12 has no folder without a virtual store, so creating it gives null.
    EXPECT_EQ(manage(12, C04_PS_CREATE), "<null>");
}

}  // namespace
