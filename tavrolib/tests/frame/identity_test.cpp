/*
 * Exercises the frame's identity functions through its C interface: the application identifier
 * built from a path or from the running executable, the library's information strings, the symbols
 * the loaded shared library exports, and the process-wide values the frame stores. Each test calls
 * the exported functions directly and compares their results with fixed expectations.
 */
#include "tavrolib/c00_frame.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

TEST(AppId, BuildsTheIdentifierFromAPath)
{
    // The identifier takes the last path part after '\' or '/', stops at a quote, and is
    // upper-cased with blanks and dots as underscores; a path ending in a separator gives an empty
    // text.
    struct Case {
        const char *path;
        const char *id;
    } cases[] = {
        {"C:\\Prog\\My App.exe", "APPID031207_MY_APP_EXE"},
        {"\"C:\\Prog\\setup.EXE\" /x", "APPID031207_SETUP_EXE"},
        {"/opt/TAVRO/harvo/harvo", "APPID031207_HARVO"},
        {"dir\\na\"me", "APPID031207_NA"},
        {"C:\\Prog\\", ""},
        {"/opt/tavro/", ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(C00_GetAppIdStr(c.path), c.id) << c.path;
}

TEST(AppId, DefaultsToTheOwnExecutable)
{
    EXPECT_STREQ(C00_GetAppIdStr(nullptr), "APPID031207_FRAME_TEST");
    EXPECT_STREQ(C00_GetAppIdStr(""), "APPID031207_FRAME_TEST");
}

TEST(AppId, CutsLongPathsTo260Characters)
{
    // The 1001-character path is read as 260 characters ('/' and 259 'a'), the 12-character prefix
    // makes 271, and the cut to 260 leaves 248 letters.
    std::string path = "/" + std::string(1000, 'a');
    std::string id = C00_GetAppIdStr(path.c_str());
    // The path is read up to 260 characters and the identifier cut to 260.
    EXPECT_EQ(id, "APPID031207_" + std::string(260 - 12, 'A'));
}

TEST(Identity, InformationKinds)
{
    // Kind 7 is known but empty, while kind 20 is unknown and gives null.
    EXPECT_NE(std::string(I_tavrolib_dll(0, 0)).find("TAVRO"), std::string::npos);
    EXPECT_STREQ(_tavrolib_dll(), I_tavrolib_dll(0, 'E'));
    EXPECT_STRNE(I_tavrolib_dll(1, 0), "");
    ASSERT_NE(I_tavrolib_dll(7, 0), nullptr);
    EXPECT_STREQ(I_tavrolib_dll(7, 0), "");
    EXPECT_EQ(I_tavrolib_dll(20, 0), nullptr);
}

TEST(Identity, SharedLibraryExportsOnlyItsInterface)
{
    void *lib = dlopen(TAVROLIB_FILE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << dlerror();
    EXPECT_NE(dlsym(lib, "C00_GetAppIdStr"), nullptr);
    EXPECT_NE(dlsym(lib, "I_tavrolib_dll"), nullptr);
    EXPECT_NE(dlsym(lib, "_tavrolib_dll"), nullptr);
    EXPECT_EQ(dlsym(lib, "LibraryStartStop"), nullptr);
    EXPECT_EQ(dlsym(lib, "_ZN5tavro4text9upperCharEc"), nullptr);
    dlclose(lib);
}

TEST(ProgramValues, StoreAndRead)
{
    EXPECT_EQ(C00_SetMainWindowHandle(0x1234), 0x1234u);
    EXPECT_EQ(C00_GetMainWindowHandle(), 0x1234u);
    EXPECT_EQ(C00_SetErrMsgIdent(0xC123), 0xC123);
    EXPECT_EQ(C00_GetErrMsgIdent(), 0xC123);

    EXPECT_EQ(C00_ApplicationMode(2), 2);
    // A negative argument only reads the current mode and leaves it unchanged.
    EXPECT_EQ(C00_ApplicationMode(-1), 2);
    EXPECT_EQ(C00_ApplicationMode(1), 1);

    // Any non-zero value is stored as 1, and -1 reads it back without changing it.
    EXPECT_EQ(C00_ApplicationTerminateFlag(5), 1);
    EXPECT_EQ(C00_ApplicationTerminateFlag(-1), 1);
    EXPECT_EQ(C00_ApplicationTerminateFlag(0), 0);

    // Clearing slots 1 and 2 together (3) first isolates the test; a read of 3 ORs both slots
    // (0x10 | 0x01 = 0x11), and 0 selects no slot.
    C00_SetChangesForSave(0, 3);
    C00_SetChangesForSave(0x10, 1);
    C00_SetChangesForSave(0x01, 2);
    EXPECT_EQ(C00_GetChangesForSave(1), 0x10);
    EXPECT_EQ(C00_GetChangesForSave(2), 0x01);
    EXPECT_EQ(C00_GetChangesForSave(3), 0x11);
    EXPECT_EQ(C00_GetChangesForSave(0), 0);
    EXPECT_EQ(C00_SetChangesForSave(0, 3), 0);

    EXPECT_EQ(C00_D20_Active(), 0);
    EXPECT_EQ(C00_D20_Ax(1, 2, 3, 4, 5, 6, 7, 8, 9), 0);
    EXPECT_EQ(C00_D20_Ac(1), 0);
}

}  // namespace
