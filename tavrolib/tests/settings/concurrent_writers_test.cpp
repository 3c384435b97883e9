/*
 * Runs settings helper processes against one temporary root. Two helpers write to the registry or
 * to one ini file at the same time, and every value from both must survive. A helper stopped by a
 * signal in the middle of a write must leave the file exactly as it was before. Each helper gets
 * the same arguments plus its own prefix, "a" or "b", and names its values prefix + index.
 */
#include "settings/settings_files.h"
#include "support/child_process.h"
#include "support/temp_root.h"
#include "tavrolib/c15_ini.h"
#include "tavrolib/c17_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tavro::test::ChildProcess;
using tavro::test::helperPath;

// Each helper writes this many values, and the value at index i is i itself.
constexpr int kWrites = 150;

class ConcurrentWriters : public ::testing::Test {
protected:
    // Starts two helpers with `args` + their prefix, releases them together
    // and waits until both are done.
    void race(std::vector<std::string> args)
    {
        std::vector<std::unique_ptr<ChildProcess>> helpers;
        for (const char *prefix : {"a", "b"}) {
            std::vector<std::string> own = args;
            own.push_back(prefix);
            helpers.push_back(std::make_unique<ChildProcess>(helperPath("tavro_settings_helper"), own));
            ASSERT_TRUE(helpers.back()->started());
            ASSERT_EQ(helpers.back()->readLine(), "ready");
        }
        for (auto &helper : helpers)
            helper->sendLine("go");
        for (auto &helper : helpers) {
            EXPECT_EQ(helper->readLine(), "done");
            EXPECT_EQ(helper->wait(), 0);
        }
    }

    // Runs a helper that the system stops in the middle of writing `file`;
    // the file must be as it was before.
    void crashWhileWriting(const std::string &file, std::vector<std::string> args)
    {
        std::string before = tavro::test::readText(file);
        // An empty file would make the before-and-after comparison say nothing.
        ASSERT_FALSE(before.empty());
        ChildProcess helper(helperPath("tavro_settings_helper"), args);
        EXPECT_EQ(helper.wait(), -1);  // ended by a signal
        EXPECT_EQ(tavro::test::readText(file), before);
    }

    tavro::test::TempRoot root;
};

TEST_F(ConcurrentWriters, TwoProcessesKeepEveryRegistryValue)
{
    race({"reg", std::to_string(kWrites)});
    for (const char *prefix : {"a", "b"})
        for (int i = 0; i < kWrites; ++i) {
            // `found` starts at 0, so a missing value shows as a failed flag and not just as a
            // wrong number.
            TavroBool found = 0;
            std::string name = prefix + std::to_string(i);
            EXPECT_EQ(C17_GetRegistryItemDWord(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Race", name.c_str(), &found),
                      static_cast<uint32_t>(i));
            ASSERT_EQ(found, 1) << name;
        }
}

TEST_F(ConcurrentWriters, TwoProcessesKeepEveryIniValue)
{
    std::string file = root.path() + "/race.ini";
    race({"ini", file, std::to_string(kWrites)});
    TavroIni ini = nullptr;
    ASSERT_TRUE(C15_IniOpen(&ini, file.c_str()));
    for (const char *prefix : {"a", "b"})
        for (int i = 0; i < kWrites; ++i) {
            // -1 is the default the read leaves in place, so a lost key shows up as -1.
            int32_t value = -1;
            std::string key = prefix + std::to_string(i);
            C15_IniReadWrite(&ini, "Race", key.c_str(), &value, TAVRO_INI_INT, 0, nullptr);
            ASSERT_EQ(value, i) << key;
        }
    C15_IniClose(&ini);
}

TEST_F(ConcurrentWriters, AWriterStoppedMidwayLeavesTheOldRegistryFile)
{
    ASSERT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", "kept", "1"));
    // The machine-wide registry file under the temporary root is the file that must stay
    // unchanged.
    crashWhileWriting(root.path() + "/var/lib/tavro/registry/machine.reg", {"reg-crash", "65536"});
    char text[8];
    EXPECT_STREQ(C17_GetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", "kept", text, 8), "1");
    // After the killed writer, a new write to the same store must still succeed.
    EXPECT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Crash", "after", "1"));
}

TEST_F(ConcurrentWriters, AWriterStoppedMidwayLeavesTheOldIniFile)
{
    std::string file = root.path() + "/crash.ini";
    tavro::test::writeText(file, "[Crash]\r\nkept=1\r\n");
    crashWhileWriting(file, {"ini-crash", file, "65536"});
}

}  // namespace
