// The report's sections on given facts: the computer block, drive lines,
// ports and printers with their "none" forms, window entries, the
// installation period and the session's windows.
#include "report_fixture.h"

#include "report/computer.h"
#include "report/drives.h"
#include "report/installation.h"
#include "report/ports.h"
#include "report/window_list.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/tavro_windows.h"

namespace harvo::test {
namespace {

// Adds nothing to HarvoTest beyond a fixture name for these tests.
class HarvoSectionsTest : public HarvoTest {};

TEST_F(HarvoSectionsTest, ProcessorLinesFollowTheNumberOfProcessors)
{
    ComputerFacts one;
    one.processors = 1;
    one.processorNames = {"  Intel(R)  Core(TM)   i5  "};
    // The comma operator chains four assignments into one statement.
    one.processorType = 8664, one.architecture = 9, one.level = 6, one.revision = 0x9E0A;
    const std::string single = written(false, [&](ReportWriter &w) { writeComputerBlock(w, one); });
    // The padded name comes out with its inner runs of spaces reduced to one and its outer spaces
    // removed.
    EXPECT_NE(single.find(" Processor:      Intel(R) Core(TM) i5\r\n"), std::string::npos) << single;
    // The revision is printed in decimal: 0x9E0A is 9·4096 + 14·256 + 10 = 40458.
    EXPECT_NE(single.find(" Processor info: 1x  type: 8664  architecture: 9  level: 6  revision: 40458\r\n"),
              std::string::npos);
    // No screen facts were set, so no Graphics line is written.
    EXPECT_EQ(single.find(" Graphics:"), std::string::npos);

    ComputerFacts two = one;
    two.processors = 2;
    two.processorNames = {"First", "Second"};
    two.screen = ScreenFacts{1920, 1080, 24};
    two.firmware = {"Vendor", "1.2.3"};
    const std::string dual = written(false, [&](ReportWriter &w) { writeComputerBlock(w, two); });
    // With two processors each name gets a line numbered 00, 01, and the combined "Processor info"
    // line is left out.
    EXPECT_NE(dual.find(" Processor 00:   First\r\n Processor 01:   Second\r\n"), std::string::npos) << dual;
    EXPECT_EQ(dual.find(" Processor info:"), std::string::npos);
    EXPECT_NE(dual.find(" Graphics:       1920x1080 / 24 bits\r\n"), std::string::npos);
    // The firmware's second field goes on a continuation line, indented to the value column.
    EXPECT_NE(dual.find(" BIOS:           Vendor\r\n                 1.2.3\r\n"), std::string::npos);
}

TEST_F(HarvoSectionsTest, PowerTexts)
{
    PowerFacts onBattery;
    onBattery.known = true;
    onBattery.hasBattery = true;
    onBattery.level = "low";
    onBattery.charging = true;
    onBattery.percent = 45;
    onBattery.minutesLeft = 90;
    PowerFacts mains = onBattery;
    mains.mainsOnline = true;
    // On battery the text gives the level, the charging state and the percent, and 90 minutes left
    // is written as ~1:30.
    EXPECT_EQ(powerText(onBattery), "battery low charging 45 % [~1:30 remains]");
    // Once mains is online, only the battery percent remains, in brackets; the level and the time
    // left drop out.
    EXPECT_EQ(powerText(mains), "AC-line (battery 45 %)");
    PowerFacts desktop;
    desktop.known = true;
    desktop.mainsOnline = true;
    // Mains without a battery leaves "AC-line " with its trailing space.
    EXPECT_EQ(powerText(desktop), "AC-line ");
    desktop.mainsOnline = false;
    EXPECT_EQ(powerText(desktop), "no battery");
    // Facts that are not known give the text naming the missing /sys source.
    EXPECT_EQ(powerText(PowerFacts{}), "not reported by the system (no /sys/class/power_supply)");
}

TEST_F(HarvoSectionsTest, DriveLines)
{
    // 2^20 bytes; the sizes below are printed in MB, so 1024 * mb appears as 1024.
    const uint64_t mb = 1048576;
    struct Case {
        DriveFacts drive;
        std::string line;
    };
    const Case cases[] = {
        {{"/data", false, C00_DRIVE_FIXED, 0xABCD, "ext4", "DATA", 255, 1024 * mb, 512 * mb},
         "      fixed      ABCD        ext4     255           1024         512    /data [DATA]"},
        {{"/", true, C00_DRIVE_FIXED, 0x1234ABCD, "xfs", "", 255, (uint64_t{1} << 32) * mb, (uint64_t{1} << 32) * mb},
         " >    fixed      1234ABCD    xfs      255       >4096 TB    >4096 TB    /"},
        {{"/mnt/x", false, C00_DRIVE_FIXED, 0, "ext4", "", 0, 0, 0}, "      ???" + std::string(63, ' ') + "/mnt/x"},
        {{"/net", false, C00_DRIVE_REMOTE, 7, "nfs4", "", 255, 10 * mb, 0},
         "      network    7                    255             10           0    /net"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(driveLine(c.drive), c.line);
}

TEST_F(HarvoSectionsTest, PortsAndPrintersWithAndWithoutEntries)
{
    const std::string none = written(false, [](ReportWriter &w) {
        writeSerialPorts(w, {});
        writeParallelPorts(w, std::vector<std::string>{});
        writeParallelPorts(w, std::nullopt);
        writePrinters(w, {});
    });
    EXPECT_EQ(none, " COM-ports: \r\n   ???\r\n LPT-ports: \r\n   - none -\r\n"
                    " LPT-ports: \r\n   - no parallel port driver loaded -\r\n Printers: \r\n   - none -\r\n");

    const std::string some = written(false, [](ReportWriter &w) {
        writeSerialPorts(w, {{"ttyUSB0", "ftdi_sio", true}, {"ttyS0", "serial8250", false}});
        writeParallelPorts(w, std::vector<std::string>{"parport1", "parport0"});
        writePrinters(w, {{"Office", "Lab"}, "Office"});
    });
    // Each list is written in name order, so ttyS0 comes before ttyUSB0. The in-use port gets
    // "currently used", parallel ports get their /dev path, and the printer named as the default
    // is marked " > ".
    EXPECT_EQ(some, " COM-ports: \r\n"
                    "   ttyS0   serial8250                   \r\n"
                    "   ttyUSB0 ftdi_sio                     currently used\r\n"
                    " LPT-ports: \r\n   parport0    /dev/parport0\r\n   parport1    /dev/parport1\r\n"
                    " Printers: \r\n   Lab\r\n > Office\r\n");
}

TEST_F(HarvoSectionsTest, WindowEntriesAreBroughtTo49Characters)
{
    // Handles are printed as eight hex digits. The prefix "   XXXXXXXX / XXXXXXXX  " is 24
    // characters and the class is padded to 25 ("TForm1" plus 19 spaces), which gives the 49.
    EXPECT_EQ(windowEntry(0x1F, 0x10002, "TForm1", "Title"),
              "   0000001F / 00010002  TForm1" + std::string(19, ' ') + " Title");
    // A 40-character class is cut to 22 characters plus "...", keeping the width at 25. The
    // newline in the title becomes '?'.
    EXPECT_EQ(windowEntry(1, 2, std::string(40, 'C'), "T\nx"),
              "   00000001 / 00000002  " + std::string(22, 'C') + "... T?x");
}

TEST_F(HarvoSectionsTest, InstallationPeriodFromBackupFolders)
{
    struct Case {
        std::vector<std::string> folders;
        std::optional<std::string> period;
    };
    // A single folder named YYYYMMDD_HHMM gives one time; with several, the earliest and the
    // latest make the period and "other" is ignored. A lone folder ending in 0000 gives no period,
    // and so do a wrong length, a '-' separator or a non-digit.
    const Case cases[] = {
        {{"20100315_0930"}, "2010/03/15 09:30"},
        {{"20100315_0930", "20090102_0800", "20091231_2359", "other"}, "2009/01/02 08:00  -  2010/03/15 09:30"},
        {{"20100315_0000"}, std::nullopt},
        {{"2010031509301", "20100315-0930", "2010031x_0930"}, std::nullopt},
        {{}, std::nullopt},
    };
    int n = 0;
    for (const Case &c : cases) {
        const std::string folder = makeFolder("app" + std::to_string(n++));
        for (const std::string &name : c.folders)
            makeFolder(folder.substr(root.path().size() + 1) + name);
        // Every case also gets a file with a backup-like name dated 2011. No expected period
        // reaches 2011, so only folders are counted.
        makeFile(folder.substr(root.path().size() + 1) + "20110101_1010", "a file, not a backup");
        EXPECT_EQ(installationPeriod(folder), c.period) << folder;
    }
    // A folder that does not exist gives no period either.
    EXPECT_EQ(installationPeriod(rootPath("missing/")), std::nullopt);
}

TEST_F(HarvoSectionsTest, TheWindowListShowsTheSessionsWindows)
{
    const TavroWindow window = Tavro_WindowCreate("TForm1", "TAVRO Service Data Collector", nullptr, nullptr);
    ASSERT_NE(window, 0u);
    // The entries are read while the window exists, and exactly one is expected, so the session
    // must have no other windows.
    const std::vector<std::string> entries = windowEntries();
    Tavro_WindowDestroy(window);
    ASSERT_EQ(entries.size(), 1u);
    // The last 29 characters are one space plus the 28-character title.
    EXPECT_EQ(entries[0].substr(entries[0].size() - 29), " TAVRO Service Data Collector");
    // The class begins at offset 24, right after the handle prefix.
    EXPECT_EQ(entries[0].substr(24, 6), "TForm1");
}

}  // namespace
}  // namespace harvo::test
