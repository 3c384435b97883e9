/*
 * Tests the registry store through the C17 calls and importRegFile. Values round trip as text and
 * as numbers, key and value names match in any letter case, and each root is saved to its own file
 * under the fixture's TempRoot in the export format. Other tests check refused writes and roots,
 * mask enumeration of sub-keys and values, and control set paths. The rest import .reg files of
 * both export versions and read store files that are damaged or in another format.
 */
#include "core/registry/store.h"
#include "settings/reg_fixtures.h"
#include "settings/settings_files.h"
#include "support/temp_root.h"
#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace tavro::registry;
using tavro::test::readText;
using tavro::test::writeText;

constexpr TavroRegRoot HKLM = TAVRO_HKEY_LOCAL_MACHINE;
constexpr TavroRegRoot HKCU = TAVRO_HKEY_CURRENT_USER;
constexpr const char *kKey = "SOFTWARE\\TAVRO\\Test";

class RegistryValues : public ::testing::Test {
protected:
    tavro::test::TempRoot root;
    fs::path machineFile = fs::path(root.path()) / "var/lib/tavro/registry/machine.reg";
    fs::path userFile = fs::path(root.path()) / "home/.config/tavro/registry/user.reg";

    std::string getStr(TavroRegRoot r, const char *path, const char *name)
    {
        const char *value = C17_GetRegistryItemStr(r, path, name, nullptr, 0);
        return value ? value : "<null>";
    }
};

TEST_F(RegistryValues, TextAndNumberRoundTripsInTheirStoreFiles)
{
    const std::string czech = tavro::test::kCzech1250;
    EXPECT_TRUE(C17_SetRegistryItemStr(HKLM, kKey, "Text", czech.c_str()));
    // A null value stores an empty text, not a missing value.
    EXPECT_TRUE(C17_SetRegistryItemStr(HKLM, kKey, "Empty", nullptr));
    // The wide text reads back as the same narrow text as the narrow write above.
    EXPECT_TRUE(C17_SetRegistryItemWStr(HKLM, kKey, "Wide", tavro::test::kCzechWide.c_str()));
    EXPECT_TRUE(C17_SetRegistryItemDWord(HKLM, kKey, "Number", 0xFFFFFFFEu));
    // A null value name writes the key's default value, read back below with an empty name.
    EXPECT_TRUE(C17_SetRegistryItemDWord(HKCU, "Software\\User", nullptr, 7));

    EXPECT_EQ(getStr(HKLM, kKey, "Text"), czech);
    EXPECT_EQ(getStr(HKLM, "software\\tavro\\TEST", "text"), czech);
    EXPECT_EQ(getStr(HKLM, kKey, "Empty"), "");
    EXPECT_EQ(getStr(HKLM, kKey, "Wide"), czech);
    TavroBool found = 0;
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, kKey, "Number", &found), 0xFFFFFFFEu);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(C17_GetRegistryItemDWord(HKCU, "Software\\User", "", &found), 7u);
    EXPECT_EQ(found, 1);

    // Each root in its own file, in the export format.
    std::string machine = readText(machineFile);
    ASSERT_GE(machine.size(), 2u);
    // The file starts with the UTF-16LE byte order mark, and its lines end in CR LF.
    EXPECT_EQ(machine.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(machine.find(tavro::test::utf16le(u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\TAVRO\\Test]\r\n")), std::string::npos);
    // Numbers are saved as dword: with eight lowercase hex digits.
    EXPECT_NE(machine.find(tavro::test::utf16le(u"\"Number\"=dword:fffffffe\r\n")), std::string::npos);
    // The user root's default value is written as @ right after its key header.
    EXPECT_NE(readText(userFile).find(tavro::test::utf16le(u"[HKEY_CURRENT_USER\\Software\\User]\r\n@=dword:00000007")),
              std::string::npos);
}

TEST_F(RegistryValues, MissingKeysValuesAndShortBuffers)
{
    ASSERT_TRUE(C17_SetRegistryItemStr(HKLM, kKey, "Text", "abcdefgh"));
    char buffer[16] = "old";
    // On a missing key or value the buffer is emptied and null is returned.
    EXPECT_EQ(C17_GetRegistryItemStr(HKLM, "SOFTWARE\\Missing", "Text", buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "old");
    EXPECT_EQ(C17_GetRegistryItemStr(HKLM, kKey, "Missing", buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "");
    // Size 5 counts the terminator, so four characters of "abcdefgh" fit and the buffer itself is
    // returned.
    EXPECT_EQ(C17_GetRegistryItemStr(HKLM, kKey, "Text", buffer, 5), buffer);
    EXPECT_STREQ(buffer, "abcd");

    TavroBool found = 1;
    // found is reset to 0 though it came in as 1.
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, kKey, "Text", &found), 0u);  // a text is no number
    EXPECT_EQ(found, 0);
    EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, kKey, "Missing", nullptr), 0u);
}

TEST_F(RegistryValues, RefusedWritesAndRoots)
{
    // The store refuses an empty path, an empty or null name, a null path, a name with a line
    // break, a 256-character path part, and three roots.
    EXPECT_FALSE(C17_SetRegistryItemStr(HKLM, "", "x", "v"));
    EXPECT_FALSE(C17_SetRegistryItemStr(HKLM, kKey, "", "v"));
    EXPECT_FALSE(C17_SetRegistryItemStr(HKLM, kKey, nullptr, "v"));
    EXPECT_FALSE(C17_SetRegistryItemDWord(HKLM, nullptr, "x", 1));
    EXPECT_FALSE(C17_SetRegistryItemStr(HKLM, kKey, "two\nlines", "v"));
    EXPECT_FALSE(C17_SetRegistryItemStr(HKLM, ("SOFTWARE\\" + std::string(256, 'k')).c_str(), "x", "v"));
    EXPECT_FALSE(C17_SetRegistryItemStr(TAVRO_HKEY_USERS, kKey, "x", "v"));
    EXPECT_FALSE(C17_SetRegistryItemStr(TAVRO_HKEY_CURRENT_CONFIG, kKey, "x", "v"));
    EXPECT_FALSE(C17_SetRegistryItemStr(0x1234, kKey, "x", "v"));
    EXPECT_EQ(getStr(TAVRO_HKEY_USERS, kKey, "x"), "<null>");
    EXPECT_FALSE(fs::exists(machineFile));  // nothing was written at all
}

TEST_F(RegistryValues, ClassesRootIsTheMachineClassesKeyAndRootsMayBeSignExtended)
{
    // The classes root reads back under SOFTWARE\Classes of the machine root.
    EXPECT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_CLASSES_ROOT, ".tvr", "Content Type", "text/tavro"));
    EXPECT_EQ(getStr(HKLM, "SOFTWARE\\Classes\\.tvr", "Content Type"), "text/tavro");
    // As int32 this is negative, so widening to intptr_t fills the upper bits with ones on a
    // 64-bit build, and the root must still be recognised.
    TavroRegRoot extended = static_cast<TavroRegRoot>(static_cast<intptr_t>(static_cast<int32_t>(0x80000002u)));
    EXPECT_EQ(getStr(extended, "SOFTWARE\\Classes\\.tvr", "content type"), "text/tavro");
}

TEST_F(RegistryValues, NamesFromMask)
{
    const char *enumKey = "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS";
    for (const char *sub : {"VID_0403+PID_6001+B2", "VID_0403+PID_6001+A1", "VID_0403+PID_6010+C3", "vid_0403+pid_6001+d4"})
        ASSERT_TRUE(C17_SetRegistryItemStr(HKLM, (std::string(enumKey) + "\\" + sub).c_str(), "x", "1"));
    for (const char *value : {"PortName", "Port2", "Speed"})
        ASSERT_TRUE(C17_SetRegistryItemStr(HKLM, enumKey, value, "1"));

    char out[64] = "old";
    // Index -1 returns the number of matches and empties out; the lowercase key matches, the
    // PID_6010 key does not.
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, enumKey, "VID_0403+PID_6001+*", 0, out, 63, -1), 3);
    EXPECT_STREQ(out, "");
    // Sub-keys come in the order of their names.
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, enumKey, "VID_0403+PID_6001+*", 0, out, 63, 0), 1);
    EXPECT_STREQ(out, "VID_0403+PID_6001+A1");
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, enumKey, "VID_0403+PID_6001+*", 0, out, 63, 2), 3);
    EXPECT_STREQ(out, "vid_0403+pid_6001+d4");
    // ? stands for one character, so only the PID_6010 key matches; this size excludes the
    // terminator, so 5 yields five characters.
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, enumKey, "*+PID_60?0+*", 0, out, 5, 0), 1);
    EXPECT_STREQ(out, "VID_0");
    // Values come in the order they were created.
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, enumKey, "Port*", 1, out, 63, 1), 2);
    EXPECT_STREQ(out, "Port2");
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, enumKey, "*", 1, nullptr, 0, -1), 3);
    // A missing key yields 0 matches.
    EXPECT_EQ(C17_GetRegistryItemNameFromMask(HKLM, "SOFTWARE\\Missing", "*", 0, out, 63, 0), 0);
}

TEST_F(RegistryValues, ControlSetPaths)
{
    ASSERT_TRUE(C17_SetRegistryItemDWord(HKLM, "SYSTEM\\Select", "Current", 1));
    ASSERT_TRUE(C17_SetRegistryItemDWord(HKLM, "SYSTEM\\Select", "LastKnownGood", 12));
    // 0 needs no stored number; 1 and 4 give ControlSet001 and ControlSet012 from the stored 1 and
    // 12, padded to three digits; 2 and 5 give an empty string here.
    EXPECT_STREQ(C17_GetRegistryControlSetPath(0), "SYSTEM\\CurrentControlSet\\");
    EXPECT_STREQ(C17_GetRegistryControlSetPath(1), "SYSTEM\\ControlSet001\\");
    EXPECT_STREQ(C17_GetRegistryControlSetPath(2), "");
    EXPECT_STREQ(C17_GetRegistryControlSetPath(4), "SYSTEM\\ControlSet012\\");
    EXPECT_STREQ(C17_GetRegistryControlSetPath(5), "");
}

TEST_F(RegistryValues, ImportedFixturesReadBack)
{
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {{"regedit4.reg", tavro::test::regedit4File()}, {"regedit5.reg", tavro::test::regedit5File()}};
    const std::string key = "SOFTWARE\\Test\\" + tavro::test::kCzech1250;
    for (const Case &c : cases) {
        fs::path file = fs::path(root.path()) / c.name;
        writeText(file, c.bytes);
        ImportResult result = importRegFile(file.string());
        EXPECT_TRUE(result.imported) << c.name;
        EXPECT_EQ(result.badLines, 0u);
        EXPECT_EQ(getStr(HKLM, key.c_str(), nullptr), tavro::test::kCzech1250);
        EXPECT_EQ(getStr(HKLM, key.c_str(), "Cesta"), "C:\\Program Files\\\"TAVRO\"");
        EXPECT_EQ(getStr(HKLM, key.c_str(), "Expand"), "%TEMP%\\" + tavro::test::kCzech1250);
        // The multi-text value keeps its inner NUL: the two texts with their separator are 11
        // bytes, plus the final NUL.
        EXPECT_EQ(std::string(C17_GetRegistryItemStr(HKLM, key.c_str(), "Multi", nullptr, 0), 12),
                  std::string("jedna\0\xE8tvrt", 11) + '\0');
        EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, key.c_str(), "Number", nullptr), 0xABCDu);
        EXPECT_EQ(C17_GetRegistryItemDWord(HKLM, key.c_str(), "Bytes", nullptr), 0x030201u);
        // Changing the value between rounds makes the second import show that it overwrites
        // existing values.
        ASSERT_TRUE(C17_SetRegistryItemStr(HKLM, key.c_str(), "Cesta", "changed"));
    }
}

TEST_F(RegistryValues, ImportDeletesAndSkipsWhatTheStoreCannotHold)
{
    // The [-...] header must delete Gone with its sub-key; in Kept, "old"=- deletes only that
    // value.
    ASSERT_TRUE(C17_SetRegistryItemStr(HKCU, "Gone\\Sub", "x", "1"));
    ASSERT_TRUE(C17_SetRegistryItemStr(HKCU, "Kept", "old", "1"));
    ASSERT_TRUE(C17_SetRegistryItemStr(HKCU, "Kept", "stays", "1"));
    std::string deep = "HKEY_CURRENT_USER";
    // 600 levels make a path the store refuses.
    for (int i = 0; i < 600; ++i)
        deep += "\\d";
    fs::path file = fs::path(root.path()) / "import.reg";
    writeText(file, "REGEDIT4\r\n"
                    "[-HKEY_CURRENT_USER\\Gone]\r\n"
                    "[HKEY_CURRENT_USER\\Kept]\r\n\"old\"=-\r\n\"new\"=\"2\"\r\n\"" + std::string(20000, 'n') + "\"=\"x\"\r\n"
                    "[HKEY_USERS\\.DEFAULT\\Other]\r\n\"x\"=\"1\"\r\n"
                    "[" + deep + "]\r\n"
                    "[HKEY_CURRENT_USER\\" + std::string(300, 'k') + "]\r\n"
                    "[HKEY_CURRENT_USER\\Broken\r\n");
    // What the store refuses counts as skipped and the unclosed header as a bad line, yet the
    // import succeeds.
    ImportResult result = importRegFile(file.string());
    EXPECT_TRUE(result.imported);
    EXPECT_EQ(result.badLines, 1u);
    EXPECT_EQ(result.skipped, 4u);
    EXPECT_EQ(getStr(HKCU, "Gone\\Sub", "x"), "<null>");
    EXPECT_EQ(getStr(HKCU, "Kept", "old"), "<null>");
    EXPECT_EQ(getStr(HKCU, "Kept", "stays"), "1");
    EXPECT_EQ(getStr(HKCU, "Kept", "new"), "2");

    // Without the export header nothing is imported, even with a valid section after it.
    writeText(file, "not a registry file\r\n[HKEY_CURRENT_USER\\X]\r\n");
    EXPECT_FALSE(importRegFile(file.string()).imported);
    EXPECT_FALSE(importRegFile((root.path() + "/missing.reg")).imported);
}

TEST_F(RegistryValues, AStoreFileInAnotherFormatIsNeverOverwritten)
{
    // A user file in another format makes writes fail and stays unchanged.
    writeText(userFile, "something else entirely");
    EXPECT_FALSE(C17_SetRegistryItemStr(HKCU, "Software\\X", "x", "1"));
    EXPECT_EQ(readText(userFile), "something else entirely");

    // A damaged line of a store file costs only that line.
    writeText(userFile, "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=dword:zz\r\n\"y\"=\"1\"\r\n");
    EXPECT_EQ(getStr(HKCU, "A", "y"), "1");
    // Rewriting the file after the damaged line keeps the good value beside it.
    EXPECT_TRUE(C17_SetRegistryItemStr(HKCU, "A", "z", "2"));
    EXPECT_EQ(getStr(HKCU, "A", "y"), "1");
}

}  // namespace
