/*
 * Runs the application registration calls against a store under a temporary root and checks which
 * keys they write and remove. SetUp gives each fixture test application info that includes the
 * version 2.1, so registration calls with null names take their names from it. TearDown clears
 * that info so no test inherits it. Values are read back through getStr and sub-keys through
 * keyExists. The install-script test checks the script folder, extension and file names, and each
 * setting there carries over to the calls after it.
 */
#include "support/registry_walk.h"
#include "support/temp_root.h"
#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <algorithm>

namespace {

namespace fs = std::filesystem;

constexpr TavroRegRoot HKLM = TAVRO_HKEY_LOCAL_MACHINE;
constexpr const char *kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\kartex";
constexpr const char *kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TAVRO Kartex Plus";

// A missing value comes back as null; mapping it to "<null>" lets the tables compare absent values
// with EXPECT_EQ like any text.
std::string getStr(const char *path, const char *name)
{
    const char *value = C17_GetRegistryItemStr(HKLM, path, name, nullptr, 0);
    return value ? value : "<null>";
}

// Index -1 asks for the number of matching sub-keys, and the result holds only for exactly one
// match, so a mask such as "*" gives false both with no sub-key and with several.
bool keyExists(const std::string &parent, const char *name)
{
    return C17_GetRegistryItemNameFromMask(HKLM, parent.c_str(), name, 0, nullptr, 0, -1) == 1;
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(C17_SetApplicationInfo("TAVRO", "Kartex Plus", "Kartex Plus", "2.1")); }
    // The info lives outside the fixture; clearing it with nulls keeps it out of the next test.
    void TearDown() override { C17_SetApplicationInfo(nullptr, nullptr, nullptr, nullptr); }

    void registerKartex()
    {
        // Null names take company and product from the application info; WritesTheSuiteLayout
        // expects this call to store NoModify as 0 and no NoRepair value.
        C17_RegisterApplication2(0, nullptr, nullptr, nullptr, nullptr, "/opt/TAVRO/kartex/kartex", "/srv/db",
                                 "/opt/TAVRO/_shared/", "/opt/TAVRO/_service/", "/opt/TAVRO/kartex/uninstall",
                                 "https://help.example", "TAVRO s.r.o.", "", 0, -1);
    }

    tavro::test::TempRoot root;
};

TEST_F(Registration, WritesTheSuiteLayout)
{
    registerKartex();
    // Each row holds a key path, a value name (empty for the default value) and the expected text.
    // The exe path is stored cut to its folder, the App Paths key is named after the exe file, and
    // its Path joins the exe, shared and service paths with semicolons.
    struct Case {
        const char *path, *name, *expected;
    } texts[] = {
        {"SOFTWARE\\TAVRO\\_shared", "", "/opt/TAVRO/_shared/"},
        {"SOFTWARE\\TAVRO\\_shared", "TAVRO_KartexAPlus", "true"},
        {"SOFTWARE\\TAVRO\\_service", "", "/opt/TAVRO/_service/"},
        {"SOFTWARE\\TAVRO\\_service", "TAVRO_KartexAPlus", "true"},
        {"SOFTWARE\\TAVRO\\Kartex Plus", "exepath", "/opt/TAVRO/kartex/"},
        {"SOFTWARE\\TAVRO\\Kartex Plus", "dbpath", "/srv/db"},
        {kAppPaths, "", "/opt/TAVRO/kartex/kartex"},
        {kAppPaths, "Path", "/opt/TAVRO/kartex/kartex;/opt/TAVRO/_shared/;/opt/TAVRO/_service/"},
        {kUninstall, "DisplayName", "TAVRO Kartex Plus"},
        {kUninstall, "UninstallString", "/opt/TAVRO/kartex/uninstall"},
        {kUninstall, "HelpLink", "https://help.example"},
        {kUninstall, "Publisher", "TAVRO s.r.o."},
        {kUninstall, "DisplayVersion", "2.1"},
        {kUninstall, "DisplayIcon", "<null>"},
    };
    for (const Case &c : texts)
        EXPECT_EQ(getStr(c.path, c.name), c.expected) << c.path << " " << c.name;
    TavroBool found = 0;
    // One registration leaves the installed number at 2; found is not checked here because the
    // next call overwrites it.
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, "SOFTWARE\\TAVRO\\Kartex Plus", "installed", &found), 2u);
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, kUninstall, "NoModify", &found), 0u);
    // found tells NoModify exists holding 0 apart from a missing value, which also reads 0.
    EXPECT_EQ(found, 1);
    C17_GetRegistryItemDWord(HKLM, kUninstall, "NoRepair", &found);
    EXPECT_EQ(found, 0);
}

TEST_F(Registration, RemovalLeavesOtherProgramsAlone)
{
    registerKartex();
    // A second product of the same company shares _shared and _service, leaving its own marker
    // value in each.
    C17_RegisterApplication2(0, "TAVRO", "Imagora", "Imagora", "", "/opt/TAVRO/imagora/imagora", nullptr,
                             "/opt/TAVRO/_shared/", "/opt/TAVRO/_service/", nullptr, nullptr, nullptr, nullptr, -1, -1);

    // Without a version (none given, none stored) the product key goes with its values.
    ASSERT_TRUE(C17_SetApplicationInfo("TAVRO", "Kartex Plus", "Kartex Plus", nullptr));
    // The exe path lets the removal find the App Paths key named after the exe file.
    C17_RegisterApplication2(TAVRO_REGISTER_REMOVE, nullptr, nullptr, nullptr, "", "/opt/TAVRO/kartex/kartex",
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1);
    EXPECT_FALSE(keyExists("SOFTWARE\\TAVRO", "Kartex Plus"));
    // Only the removed product's marker goes; the other marker keeps _shared alive.
    EXPECT_EQ(getStr("SOFTWARE\\TAVRO\\_shared", "TAVRO_KartexAPlus"), "<null>");
    EXPECT_EQ(getStr("SOFTWARE\\TAVRO\\_shared", "TAVRO_Imagora"), "true");
    EXPECT_FALSE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "kartex"));
    EXPECT_TRUE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "imagora"));
    EXPECT_FALSE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "TAVRO Kartex Plus"));

    // Explicit company and product override the application info, which still names the first
    // product.
    C17_RegisterApplication2(TAVRO_REGISTER_REMOVE, "TAVRO", "Imagora", "Imagora", "", "/opt/TAVRO/imagora/imagora",
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1);
    // With the last marker gone the whole company key goes, not just the product key.
    EXPECT_FALSE(keyExists("SOFTWARE", "TAVRO"));
    EXPECT_FALSE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "*"));
}

TEST_F(Registration, ProductKeyWithValuesStaysWhenAVersionIsGiven)
{
    registerKartex();
    // All-null arguments remove by the application info alone, which still carries the version
    // from SetUp.
    C17_RegisterApplication2(TAVRO_REGISTER_REMOVE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1);
    EXPECT_TRUE(keyExists("SOFTWARE\\TAVRO", "Kartex Plus"));
    // _shared held only this product's marker, so it goes though the product key stays.
    EXPECT_FALSE(keyExists("SOFTWARE\\TAVRO", "_shared"));
    // Without the exe path the product key names the App Paths key.
    EXPECT_FALSE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "kartex"));
}

// A removal as an uninstallation makes it (no exe path, no version) leaves
// the store as it was before the registration: other programs' keys stay,
// and no key the registration made is left, empty or not.
TEST_F(Registration, RemovalWithoutExePathLeavesTheStoreAsBefore)
{
    // A key outside the company and a user-root key with the product's own path must both survive
    // the machine-wide removal.
    ASSERT_TRUE(C17_SetRegistryItemStr(HKLM, "SOFTWARE\\Other\\x", "v", "1"));
    ASSERT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_USER, "SOFTWARE\\TAVRO\\Kartex Plus", "user", "u"));
    // An empty key left behind by the removal would make the later snapshot differ from this one.
    const std::vector<std::string> before = tavro::test::registryStore();
    registerKartex();
    ASSERT_TRUE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "kartex"));
    ASSERT_TRUE(C17_SetApplicationInfo("TAVRO", "Kartex Plus", "Kartex Plus", nullptr));
    C17_RegisterApplication2(TAVRO_REGISTER_REMOVE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1);
    EXPECT_EQ(tavro::test::registryStore(), before);
}

// The App Paths key goes with the product that registered it, not with a
// product whose program of the same name registered it since.
TEST_F(Registration, AnAppPathsKeyTakenOverByAnotherProductStays)
{
    registerKartex();
    // Same exe file name in another folder: this registration rewrites the default value of the
    // same App Paths key.
    C17_RegisterApplication2(0, "TAVRO", "Kartex Lite", "Kartex Lite", "", "/opt/TAVRO/lite/kartex", nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1);
    ASSERT_TRUE(C17_SetApplicationInfo("TAVRO", "Kartex Plus", "Kartex Plus", nullptr));
    C17_RegisterApplication2(TAVRO_REGISTER_REMOVE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1);
    EXPECT_FALSE(keyExists("SOFTWARE\\TAVRO", "Kartex Plus"));
    EXPECT_EQ(getStr(kAppPaths, ""), "/opt/TAVRO/lite/kartex");
}

TEST_F(Registration, NothingIsWrittenWithoutExePathOrCompany)
{
    C17_RegisterApplication2(0, "TAVRO", nullptr, nullptr, nullptr, nullptr, "/srv/db", "/opt/s/", nullptr, "u",
                             nullptr, nullptr, nullptr, -1, -1);
    C17_SetApplicationInfo(nullptr, nullptr, nullptr, nullptr);
    // The info is cleared first, so this call has an exe path but no company.
    C17_RegisterApplication2(0, nullptr, nullptr, "Kartex", nullptr, "/opt/k/kartex", nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, -1, -1);
    // No SOFTWARE key exists under the machine root, and the machine store file was never created.
    EXPECT_FALSE(keyExists("", "SOFTWARE"));
    EXPECT_FALSE(fs::exists(fs::path(root.path()) / "var/lib/tavro/registry/machine.reg"));
}

TEST_F(Registration, AFolderAsExePathNeverTouchesAppPathsItself)
{
    ASSERT_TRUE(C17_SetRegistryItemStr(HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\other", "Path", "x"));
    // An exe path ending in a slash names a folder, so there is no exe file name to name an App
    // Paths key.
    C17_RegisterApplication(0, nullptr, nullptr, nullptr, nullptr, "/opt/TAVRO/kartex/", nullptr, nullptr, nullptr,
                            "/opt/TAVRO/kartex/uninstall", nullptr, nullptr);
    // With no exe file, the icon is the folder, the product name from the application info and
    // ".exe".
    EXPECT_EQ(getStr(kUninstall, "DisplayIcon"), "/opt/TAVRO/kartex/Kartex Plus.exe");
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, kUninstall, "NoRepair", nullptr), 1u);
    // No default value was written to App Paths itself, which an empty file name would have
    // addressed.
    EXPECT_EQ(getStr("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", ""), "<null>");
    C17_RegisterApplication(TAVRO_REGISTER_REMOVE, nullptr, nullptr, nullptr, nullptr, "/opt/TAVRO/kartex/", nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "other"));
}

TEST_F(Registration, SingleRegistrationValues)
{
    char text[32] = "";
    int32_t number = 0;
    // All reads and deletes share a 32-byte text buffer and one number, with no explicit company
    // or product.
    auto call = [&](int32_t operation, int32_t which, const char *name) {
        return C17_GetSetDelRegister(operation, which, name, text, sizeof text, &number, nullptr, 0, nullptr, 0);
    };
    registerKartex();
    EXPECT_TRUE(call(TAVRO_REG_READ, 0x208002, nullptr));
    EXPECT_STREQ(text, "/opt/TAVRO/kartex/");
    // A number read fills both outputs, as 2 and as the text "2".
    EXPECT_TRUE(call(TAVRO_REG_READ, 0x200001, nullptr));
    EXPECT_EQ(number, 2);
    EXPECT_STREQ(text, "2");
    EXPECT_TRUE(call(TAVRO_REG_READ, 0x408002, nullptr));
    EXPECT_STREQ(text, "true");
    EXPECT_TRUE(call(TAVRO_REG_READ, 0x18002, nullptr));
    EXPECT_STREQ(text, "TAVRO Kartex Plus");

    std::strcpy(text, "-5");
    // The text "-5" is stored as a 32-bit number: 2^32 - 5 = 4294967291 = 0xFFFFFFFB.
    EXPECT_TRUE(C17_GetSetDelRegister(TAVRO_REG_WRITE, TAVRO_REG_PRODUCT, "level", text, 0, nullptr, nullptr, 0,
                                      nullptr, 0));
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, "SOFTWARE\\TAVRO\\Kartex Plus", "level", nullptr), 0xFFFFFFFBu);
    number = 42;
    // With TAVRO_REG_TEXT a number input is stored as decimal text.
    EXPECT_TRUE(C17_GetSetDelRegister(TAVRO_REG_WRITE, TAVRO_REG_SERVICE | TAVRO_REG_TEXT, "note", nullptr, 0, &number,
                                      nullptr, 0, nullptr, 0));
    EXPECT_EQ(getStr("SOFTWARE\\TAVRO\\_service", "note"), "42");
    // The explicit company and product arguments send the write to another product's key.
    EXPECT_TRUE(C17_GetSetDelRegister(TAVRO_REG_WRITE, 0x208003, nullptr, const_cast<char *>("/db2"), 0, nullptr,
                                      "TAVRO", 0, "Other", 0));
    EXPECT_EQ(getStr("SOFTWARE\\TAVRO\\Other", "dbpath"), "/db2");

    EXPECT_FALSE(call(TAVRO_REG_READ, 0x208004, nullptr));   // no such value
    EXPECT_FALSE(call(TAVRO_REG_READ, 0x208002 | 0x10000, nullptr));
    EXPECT_FALSE(call(TAVRO_REG_DELETE, TAVRO_REG_PRODUCT, "name"));  // deletes keys only
    EXPECT_TRUE(call(TAVRO_REG_DELETE, TAVRO_REG_UNINSTALL, nullptr));
    EXPECT_FALSE(keyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "*"));
    EXPECT_FALSE(call(TAVRO_REG_DELETE, TAVRO_REG_UNINSTALL, ""));  // gone already

    C17_SetApplicationInfo(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(call(TAVRO_REG_READ, 0x208002, nullptr));  // no company, no product
}

TEST(InstallScripts, FolderExtensionAndTimedNames)
{
    tavro::test::TempRoot root;
    std::string temp = root.path() + "/tmp/";
    // With a null text, 2 returns the current extension and 1 the current folder, here tmp/ under
    // the temporary root.
    EXPECT_EQ(C17_InstallScriptString(2, nullptr), std::string("aa$"));
    EXPECT_EQ(C17_InstallScriptString(1, nullptr), temp);
    EXPECT_EQ(C17_InstallScriptFilename(nullptr, 0), temp + "*.aa$");
    // Setting the folder turns backslashes into slashes, keeps 20 of the 28 given characters and
    // adds a slash.
    EXPECT_EQ(C17_InstallScriptString(1, "TAVRO\\scripts-with-aong-name"), temp + "TAVRO/scripts-with-a/");
    EXPECT_EQ(C17_InstallScriptString(2, "ih$"), std::string("ih$"));
    // An unknown selector gives an empty string.
    EXPECT_EQ(C17_InstallScriptString(3, "x"), std::string(""));
    std::string folder = temp + "TAVRO/scripts-with-a/";
    // A timed name is the folder set above, two letters, 14 digits and the extension: folder + 2 +
    // 14 + 4 characters.
    std::string timed = C17_InstallScriptFilename("t", 1);
    ASSERT_EQ(timed.size(), folder.size() + 2 + 14 + 4) << timed;
    EXPECT_EQ(timed.substr(0, folder.size() + 4), folder + "si20");
    std::string digits = timed.substr(folder.size() + 2, 14);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << timed;
    EXPECT_EQ(timed.substr(timed.size() - 4), ".ih$");
    // Making a file name creates the script folder on disk.
    EXPECT_TRUE(fs::is_directory(temp + "TAVRO/scripts-with-a"));
    // Without the timed flag the given name is used as is, with the extension set earlier.
    EXPECT_EQ(C17_InstallScriptFilename("setup", 0), temp + "TAVRO/scripts-with-a/setup.ih$");
}

}  // namespace
