// Plug-ins (module C21): opening, the two entry points, and what is refused.
#include "tavrolib/c21_plugins.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

// C21_PlugInOpen loads a library and hands back a plug-in only when it has both entry points,
// PIint and PIstr. C21_FnInt and C21_FnIntStr pass their seven arguments to those entry points,
// and C21_PlugInClose releases the library.
const std::string kLibraries = TEST_LIBRARIES;

TEST(PlugIn, CallsReachBothEntryPoints)
{
    TavroPlugIn plugIn = C21_PlugInOpen((kLibraries + "drva.so").c_str());
    ASSERT_NE(plugIn, nullptr);
    // PIint returns function*1000 + flag*100 + a+b+c+d + the first character, so 3000 + 100 + 10 +
    // 'A'.
    EXPECT_EQ(C21_FnInt(plugIn, 3, 1, "A", 1, 2, 3, 4), 3000 + 100 + 10 + 'A');
    EXPECT_EQ(C21_FnInt(plugIn, 0, 0, nullptr, 0, 0, 0, -5), -5);
    EXPECT_STREQ(C21_FnIntStr(plugIn, 7, 0, "text", -1, 0, 1, 2), "7/0/text/-1,0,1,2");
    // The library itself prints a null text as "(null)".
    EXPECT_STREQ(C21_FnIntStr(plugIn, 7, 1, nullptr, 0, 0, 0, 0), "7/1/(null)/0,0,0,0");
    C21_PlugInClose(plugIn);
    EXPECT_EQ(dlopen((kLibraries + "drva.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "released";
}

TEST(PlugIn, NotOpened)
{
    tavro::test::TempRoot root;
    std::string fake = tavro::test::writeFile(root.path() + "/fake.so", "\x7f" "ELF but nothing more");
    std::string half = kLibraries + "halfplug.so";
    // An empty path and a folder are refused as well as broken, missing and incomplete libraries.
    for (const std::string &file : {half, fake, root.path() + "/missing.so", kLibraries + "my.drv.so",
                                    std::string(), root.path()})
        EXPECT_EQ(C21_PlugInOpen(file.c_str()), nullptr) << file;
    EXPECT_EQ(C21_PlugInOpen(nullptr), nullptr);
    EXPECT_EQ(dlopen(half.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "a plug-in without PIstr is released";
}

TEST(PlugIn, NullPlugInCallsNothing)
{
    // With no plug-in, the integer call gives 0 and the text call gives null.
    EXPECT_EQ(C21_FnInt(nullptr, 1, 1, "x", 1, 2, 3, 4), 0);
    EXPECT_EQ(C21_FnIntStr(nullptr, 1, 1, "x", 1, 2, 3, 4), nullptr);
    C21_PlugInClose(nullptr);
}

}  // namespace
