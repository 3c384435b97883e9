// Optional libraries (module C12): the case-tolerant look-up, information
// texts and factories, on libraries built for these tests.
#include "tavrolib/c12_libraries.h"
#include "tavrolib/c07_language.h"

#include "support/temp_root.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

// Builds the paths of the four test libraries, which the tests below use in three ways.
// C12_GetProcAddress searches a module already opened with dlopen for an export, optionally in any
// letter case. C12_GetDllInfoStr reads a library's information text and releases any library it
// had to load itself. The factory calls keep the loaded module in a caller's slot, call create and
// delete functions named by a prefix plus the class name, and release the library when deleting.
const std::string kLibraries = TEST_LIBRARIES;
const std::string kAlpha = kLibraries + "drva.so";
const std::string kBeta = kLibraries + "my.drv.so";
const std::string kNullInfo = kLibraries + "nullinfo.so";
const std::string kHalfPlugin = kLibraries + "halfplug.so";

using Function = int32_t (*)();

// The library for the look-up tests, loaded as a program would (and
// released after each test).
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle = dlopen(kAlpha.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        // The module value is simply the dlopen handle.
        module = static_cast<TavroModule>(handle);
    }
    void TearDown() override { dlclose(handle); }
    int32_t call(const char *name, TavroBool anyCase)
    {
        TavroProc found = C12_GetProcAddress(module, name, anyCase);
        // Every export in the table returns a non-negative number, so -1 can stand for "not
        // found".
        return found ? reinterpret_cast<Function>(found)() : -1;
    }

    void *handle = nullptr;
    TavroModule module = nullptr;
};

TEST_F(Library, CaseTolerantLookUp)
{
    // These names sit just under and at 32 letters: the 31-letter name is still found in another
    // case, the 32-letter one only when spelled exactly.
    std::string letters31 = "abcdefghijklmnopqrstuvwxyzabcde";
    std::string letters32 = letters31 + "f";
    std::string upper31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE";
    std::string upper32 = upper31 + "F";
    struct Case {
        std::string name;
        TavroBool anyCase;
        int32_t result;  // -1: not found
    } cases[] = {
        {"Foo", 0, 7},
        {"FOO", 1, 7},
        {"foo", 1, 7},
        {"fOo", 1, 7},
        {"foo", 0, -1},
        {"Fo", 1, -1},
        {"_42", 1, 42},        // no letters: only the exact name
        {"_43", 1, -1},
        {"bar", 1, 3},         // BAr (flips 0 and 1) comes before baR (flip 2)
        {"BAR", 1, 4},         // baR (flips 0 and 1) comes before BAr (flip 2)
        {upper31, 1, 31},
        {letters32, 0, 32},    // 32 letters: the exact name
        {upper32, 1, -1},      // ... but nothing else
        {"malloc", 0, -1},     // only the library's own exports
        {"malloc", 1, -1},
    };
    // For "bar" and "BAR", the export returned shows which case variant the search tries first, as
    // the comments in the table describe.
    for (const Case &c : cases)
        EXPECT_EQ(call(c.name.c_str(), c.anyCase), c.result) << c.name << " anyCase " << int(c.anyCase);
    // A null module, a null name and an empty name each give null.
    EXPECT_EQ(C12_GetProcAddress(nullptr, "Foo", 1), nullptr);
    EXPECT_EQ(C12_GetProcAddress(module, nullptr, 1), nullptr);
    EXPECT_EQ(C12_GetProcAddress(module, "", 1), nullptr);
}

TEST(LibraryInfo, TextsByEitherNameOfTheInformationFunction)
{
    // The messages name the information functions each library exports in another case, so the
    // look-up here is case-tolerant.
    EXPECT_STREQ(C12_GetDllInfoStr(kAlpha.c_str(), 10, 'E', nullptr), "Alpha driver") << "I_dll in other case";
    EXPECT_STREQ(C12_GetDllInfoStr(kBeta.c_str(), 10, 'E', nullptr), "beta driver") << "Imy_drv_so in other case";
    EXPECT_STREQ(C12_GetDllInfoStr(kBeta.c_str(), 20, 'E', nullptr), "command line");
    // Kind 99 makes the library echo the language character it was given. A language of 0 is
    // replaced by C07_GetJazyk's current language.
    EXPECT_STREQ(C12_GetDllInfoStr(kBeta.c_str(), 99, 'G', nullptr), "G");
    std::string current(1, C07_GetJazyk(nullptr));
    EXPECT_EQ(std::string(C12_GetDllInfoStr(kBeta.c_str(), 99, 0, nullptr)), current) << "language 0: the current one";
    // RTLD_NOLOAD gives null here, which shows the library loaded for the call was closed again.
    EXPECT_EQ(dlopen(kBeta.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library was released";
}

TEST(LibraryInfo, TheEmptyTextWhenThereIsNone)
{
    tavro::test::TempRoot root;
    std::string fake = tavro::test::writeFile(root.path() + "/fake.so", "not a library at all");
    std::string truncated = tavro::test::writeFile(root.path() + "/cut.so", "\x7f" "ELF\x02\x01\x01");
    // The list covers junk bytes, a truncated ELF header, a missing file, an information function
    // that returns null, and a library with a missing plug-in entry. Each gives a non-null empty
    // text, as does a null file name.
    for (const std::string &file : {fake, truncated, root.path() + "/missing.so", kNullInfo, kHalfPlugin}) {
        const char *text = C12_GetDllInfoStr(file.c_str(), 10, 'E', nullptr);
        ASSERT_NE(text, nullptr) << file;
        EXPECT_STREQ(text, "") << file;
    }
    ASSERT_NE(C12_GetDllInfoStr(nullptr, 10, 'E', nullptr), nullptr);
    EXPECT_STREQ(C12_GetDllInfoStr(nullptr, 10, 'E', nullptr), "");

    void *handle = dlopen(kNullInfo.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    // With a module passed in, the information function's own null comes back unchanged instead of
    // being turned into an empty text.
    EXPECT_EQ(C12_GetDllInfoStr(kNullInfo.c_str(), 10, 'E', static_cast<TavroModule>(handle)), nullptr)
        << "with a module, the function's own null";
    dlclose(handle);
    handle = dlopen(kAlpha.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_STREQ(C12_GetDllInfoStr(kAlpha.c_str(), 10, 'E', static_cast<TavroModule>(handle)), "Alpha driver");
    EXPECT_NE(dlopen(kAlpha.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the caller's module stays loaded";
    dlclose(handle);
    // The RTLD_NOLOAD open also took a reference, so a second close is needed to balance it.
    dlclose(handle);
}

TEST(LibraryObjects, CreatedAndDeletedThroughTheFactories)
{
    int value = 0;
    // The factories write through this address: XCreate sets 1, XDelete -1, Make 2 and Drop -2.
    auto param = reinterpret_cast<intptr_t>(&value);
    TavroModule slot = nullptr;
    // With the default prefixes, 11 shows that XCreateThing was called.
    EXPECT_EQ(C12_DllClassCreate(kAlpha.c_str(), "Thing", param, &slot), 11);
    EXPECT_EQ(value, 1);
    ASSERT_NE(slot, nullptr);
    TavroModule held = slot;
    EXPECT_EQ(C12_DllClassCreate(kAlpha.c_str(), "Thing", param, &slot), 0) << "the slot is taken";
    EXPECT_EQ(slot, held);

    // C12_ClassCreate and C12_ClassDelete use the module already in the slot, with the prefixes
    // set here.
    C12_SetClassHyperNames("Make", "Drop");
    EXPECT_EQ(C12_ClassCreate("Thing", param, slot), 22);
    C12_ClassDelete("Thing", param, slot);
    EXPECT_EQ(value, -2);
    C12_SetClassHyperNames(nullptr, nullptr);
    EXPECT_EQ(C12_ClassCreate("XCreateThing", param, slot), 11) << "empty prefixes";
    C12_SetClassHyperNames("XCreate", "XDelete");
    EXPECT_EQ(C12_ClassCreate("thing", param, slot), 0) << "factories are looked up exactly";
    // Adding the 7-letter XCreate prefix to 93 letters makes a 100-character name, which is
    // refused.
    EXPECT_EQ(C12_ClassCreate(std::string(93, 'T').c_str(), param, slot), 0) << "a name beyond 99 characters";
    EXPECT_EQ(C12_ClassCreate("Thing", 0, slot), 0);
    EXPECT_EQ(C12_ClassCreate(nullptr, param, slot), 0);
    EXPECT_EQ(C12_ClassCreate("Thing", param, nullptr), 0);

    // Calls XDeleteThing, closes the library and empties the slot.
    C12_DllClassDelete("Thing", param, &slot);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(dlopen(kAlpha.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "released";
}

TEST(LibraryObjects, WhatIsRefused)
{
    tavro::test::TempRoot root;
    std::string fake = tavro::test::writeFile(root.path() + "/fake.so", "not a library");
    int value = 0;
    auto param = reinterpret_cast<intptr_t>(&value);
    TavroModule slot = nullptr;
    EXPECT_EQ(C12_DllClassCreate(fake.c_str(), "Thing", param, &slot), 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(C12_DllClassCreate("a", "Thing", param, &slot), 0);
    EXPECT_EQ(C12_DllClassCreate(kAlpha.c_str(), nullptr, param, &slot), 0);
    EXPECT_EQ(C12_DllClassCreate(kAlpha.c_str(), "Thing", 0, &slot), 0);
    EXPECT_EQ(C12_DllClassCreate(kAlpha.c_str(), "Thing", param, nullptr), 0);
    EXPECT_EQ(slot, nullptr);
    // None of the refused calls touched the slot or the host's value.
    EXPECT_EQ(value, 0);

    // A library without the factory stays in the slot until it is deleted.
    EXPECT_EQ(C12_DllClassCreate(kBeta.c_str(), "Thing", param, &slot), 0);
    EXPECT_NE(slot, nullptr);
    C12_DllClassDelete("Thing", param, &slot);
    EXPECT_EQ(slot, nullptr);
    // Deleting from an empty slot, or through a null slot pointer, does nothing.
    C12_DllClassDelete("Thing", param, &slot);
    C12_DllClassDelete("Thing", param, nullptr);
}

}  // namespace
