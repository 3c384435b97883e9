// Module C00's use of the system's programs: opening documents, folders and
// e-mail (xdg-open), power requests (systemctl) and flushing media, each
// against a stand-in that records how it was started.
#include "tavrolib/c00_files.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c17_registry.h"

#include "support/scoped_env.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A folder with stand-ins for the desktop's programs that record their
// arguments, one per line, and end with the code in FAKE_EXIT.
class DesktopPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::mkdir(bin.c_str(), 0700);
        for (const char *program : {"xdg-open", "systemctl", "udisksctl", "eject"}) {
            std::string path = bin + "/" + program;
            std::ofstream(path) << "#!/bin/sh\n"
                                   "printf '%s\\n' \"" << program << "\" >> \"$FAKE_RECORD\"\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$FAKE_RECORD\"; done\n"
                                   "exit ${FAKE_EXIT:-0}\n";
            ::chmod(path.c_str(), 0700);
        }
        env.set("PATH", bin);
        env.set("FAKE_RECORD", record);
        env.unset("FAKE_EXIT");
        env.unset("TAVRO_POWER_DRY_RUN");
    }

    std::string recorded() { return readFile(record); }

    tavro::test::TempRoot root;
    tavro::test::ScopedEnv env;
    std::string bin = root.path() + "/bin";
    std::string record = root.path() + "/record.txt";
};

TEST_F(DesktopPrograms, DocumentsAndFoldersAreOneArgument)
{
    std::string odd = root.path() + "/it's a; \"doc\" $(x).pdf";
    std::ofstream(odd) << "pdf";
    EXPECT_TRUE(C00_RunDocument(odd.c_str()));
    EXPECT_TRUE(C00_RunDocument("https://example.org/a b"));
    // An address is text: "?AB" stays as it reads, "č" goes in UTF-8.
    EXPECT_TRUE(C00_RunDocument("https://example.org/\xE8?AB=1"));
    EXPECT_TRUE(C00_ExploreFolder(root.path().c_str(), 1));
    EXPECT_FALSE(C00_ExploreFolder((root.path() + "/missing").c_str(), 0));
    EXPECT_FALSE(C00_RunDocument(""));
    EXPECT_EQ(recorded(), "xdg-open\n" + odd + "\nxdg-open\nhttps://example.org/a b\nxdg-open\nhttps://example.org/č?AB=1\n"
                          "xdg-open\n" + root.path() + "\n");
    env.set("FAKE_EXIT", "3");
    EXPECT_FALSE(C00_RunDocument(odd.c_str()));
    env.set("PATH", root.path() + "/empty");
    EXPECT_FALSE(C00_RunDocument(odd.c_str()));
}

TEST_F(DesktopPrograms, MailAddress)
{
    // "Ř" in Windows-1250 is 0xD8; mail programs read the values in UTF-8.
    EXPECT_TRUE(C00_SendEMail("a b@x.cz", "Hi there", nullptr, "c@x.cz", "Line\r\n\xD8"));
    EXPECT_TRUE(C00_SendEMail("d@x.cz", "", "", nullptr, nullptr));
    EXPECT_TRUE(C00_SendEMail("e@x.cz", nullptr, "f@x.cz", nullptr, nullptr));
    EXPECT_EQ(recorded(), "xdg-open\nmailto:a%20b@x.cz?Subject=Hi%20there&Bcc=c@x.cz&Body=Line%0D%0A%C5%98\n"
                          "xdg-open\nmailto:d@x.cz\n"
                          "xdg-open\nmailto:e@x.cz?Cc=f@x.cz\n");
}

// Characters that part the address or read as escapes are percent-encoded,
// so a value keeps them and the parts after it arrive.
TEST_F(DesktopPrograms, MailValuesKeepReservedCharacters)
{
    struct {
        const char *to, *subject, *address;
    } cases[] = {
        {"x@x.cz", "Q&A", "mailto:x@x.cz?Subject=Q%26A&Body=rest"},
        {"x@x.cz", "why? #1 at 100%", "mailto:x@x.cz?Subject=why%3F%20%231%20at%20100%25&Body=rest"},
        {"x@x.cz", "a=b/c\\d", "mailto:x@x.cz?Subject=a%3Db%2Fc%5Cd&Body=rest"},
        {"x@x.cz", "[x]{y}<z>\"q\"|^`", "mailto:x@x.cz?Subject=%5Bx%5D%7By%7D%3Cz%3E%22q%22%7C%5E%60&Body=rest"},
        {"x@x.cz", "(1),'x';a+b!$5*~_-.:@", "mailto:x@x.cz?Subject=(1),'x';a+b!$5*~_-.:@&Body=rest"},
        {"a&b?c#d%@x.cz", "s", "mailto:a%26b%3Fc%23d%25@x.cz?Subject=s&Body=rest"},
    };
    for (const auto &c : cases) {
        std::remove(record.c_str());
        EXPECT_TRUE(C00_SendEMail(c.to, c.subject, nullptr, nullptr, "rest"));
        EXPECT_EQ(recorded(), std::string("xdg-open\n") + c.address + "\n") << c.subject;
    }
}

TEST_F(DesktopPrograms, PowerRequestsAreGuarded)
{
    // Without the setting nothing is started.
    EXPECT_FALSE(C00_ExitWindows(C00_EXIT_POWER_OFF, 0));
    EXPECT_EQ(recorded(), "");
    // The dry run records instead of doing it.
    env.set("TAVRO_POWER_DRY_RUN", "1");
    EXPECT_TRUE(C00_ExitWindows(C00_EXIT_RESTART_INSTALL, 7));
    EXPECT_TRUE(C00_ExitWindows(C00_EXIT_HIBERNATE, 0));
    EXPECT_FALSE(C00_ExitWindows(5, 0));
    EXPECT_EQ(readFile(root.path() + "/run/tavro/power-requests.log"), "reboot 11 7\nhibernate 101 0\n");
    EXPECT_EQ(recorded(), "");
    // With the setting, the system's command is asked (here the stand-in).
    env.unset("TAVRO_POWER_DRY_RUN");
    ASSERT_TRUE(C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", "PowerActions", "system"));
    EXPECT_TRUE(C00_ExitWindows(C00_EXIT_SUSPEND, 0));
    EXPECT_EQ(recorded(), "systemctl\nsuspend\n");
}

TEST_F(DesktopPrograms, FlushingAFixedDriveOnlyFlushes)
{
    int32_t type = C00_GetDriveType(root.path().c_str());
    EXPECT_EQ(C00_FlushMedia(root.path().c_str(), 0), type);
    if (type != C00_DRIVE_REMOVABLE) {
        EXPECT_EQ(recorded(), "");
    }
    EXPECT_EQ(C00_FlushMedia("C:\\", 0), 0);
}

}  // namespace
