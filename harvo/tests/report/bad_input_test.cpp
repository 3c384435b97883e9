// Bad input never stops a report: broken and hostile index files, settings
// with binary garbage, logs that are no logs, odd sysfs trees and file
// names with every byte a name may hold. The section shows its "none" or
// "???" form or leaves its line out, and the report is finished.
#include "installation_fixture.h"

#include "report/database_summary.h"
#include "report/machine_files.h"

#include "support/byte_writer.h"
#include "support/test_files.h"

#include "tavrolib/c04_paths.h"

#include <filesystem>

namespace harvo::test {
namespace {

// Adds no members; the fixture supplies installDemo, report and the folder helpers.
class HarvoBadInputTest : public InstallationTest {};

// An index file: the "QDBif01" header with the given header size and
// entry length, followed by `body` bytes.
std::string indexBytes(uint32_t headSize, uint32_t entryLength, std::size_t body, std::size_t fileHead = 16384)
{
    // The file is the 8-byte magic, a u32 header size at offset 10, a byte 1 at offset 20, a u32
    // entry length at offset 24, and a total length of fileHead + body.
    tavro::test::ByteWriter bytes;
    bytes.text(0, std::string("QDBif01\0", 8));
    bytes.u32(10, headSize);
    bytes.u8(20, 1);
    bytes.u32(24, entryLength);
    bytes.grow(fileHead + body);
    const std::vector<uint8_t> data = bytes.take();
    return std::string(data.begin(), data.end());
}

// Patients are whole entries after the header: 330 / 140 is 2 with 50 left over, hence the
// "damaged at its end" note, and 660 / 220 is 3. Any body shorter than one entry, a file shorter
// than its stated header, a zero or huge entry length, a header size that disagrees with the file,
// or a wrong magic gives 0 and the "none" line.
TEST_F(HarvoBadInputTest, PatientCountsOfBrokenIndexes)
{
    const std::string none = " - no patients or database corupted";
    struct Case {
        const char *what;
        std::string index;
        int count;
        std::string line;
    };
    const Case cases[] = {
        {"two whole entries", indexBytes(16384, 140, 280), 2, " - patients in database: 2"},
        {"two entries and 50 bytes more", indexBytes(16384, 140, 330), 2,
         " - patients in database: 2, index file damaged at its end"},
        {"the veterinary entry length", indexBytes(16384, 220, 3 * 220), 3, " - patients in database: 3"},
        {"the header alone", indexBytes(16384, 140, 0), 0, none},
        {"less than one entry after the header", indexBytes(16384, 140, 50), 0, none},
        {"shorter than its header", indexBytes(16384, 140, 0, 100), 0, none},
        {"entry length 0", indexBytes(16384, 0, 280), 0, none},
        {"entry length beyond the limit", indexBytes(16384, 0xFFFFFFF0u, 280), 0, none},
        {"a header size that lies", indexBytes(8, 140, 280), 0, none},
        {"not an index", std::string(20000, '\xFF'), 0, none},
    };
    // Each case gets its own folder, so no index is left over from an earlier case.
    int n = 0;
    for (const Case &c : cases) {
        const std::string folder = makeFolder("db" + std::to_string(n++));
        tavro::test::writeFile(folder + "_f01p.fbd", c.index);
        EXPECT_EQ(patientCount(folder).patients, c.count) << c.what;
        const std::vector<std::string> lines = databaseLines(folder);
        // The count line is always the third of three lines, whether it shows a number or the
        // "none" text.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], c.line) << c.what;
    }
    // A folder without an index file counts as 0 patients, not as an error.
    EXPECT_EQ(patientCount(makeFolder("no-index")).patients, 0);
    // A missing folder gives only two lines: the folder and the unaccessible note, with no count
    // line.
    EXPECT_EQ(databaseLines(rootPath("gone/")),
              (std::vector<std::string>{"Database folder:         " + rootPath("gone/"),
                                        " - db volume currently unaccessible"}));
}

TEST_F(HarvoBadInputTest, GarbageSettingsAndLogsStillGiveAWholeReport)
{
    installDemo();
    // Re-initialised for demo so the folder-file calls below name the same settings and log files
    // installDemo wrote.
    C04_PS_InitPathSystem("TAVRO", "demo", 0, nullptr);
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 37) & 0xFF);
    tavro::test::writeFile(C04_PS_GetFolderFile(9, 1, 0, nullptr, nullptr, nullptr), garbage);
    const std::string logs = C04_PS_GetFolderFile(4, 0, 0, nullptr, nullptr, nullptr);
    tavro::test::writeFile(logs + "demo.fa1", garbage);
    tavro::test::writeFile(logs + "demo.fa2", "");
    // A folder with a log's name checks that reading it as a log does not stop the report.
    std::filesystem::create_directories(demoFolder + "trap.fa1");
    tavro::test::writeFile(demoFolder + "demo@.ver", garbage);

    ReportSettings settings;
    settings.html = false;
    const std::string text = report(settings);
    // Reaching these late sections and the final rule shows that no section gave up on the
    // garbage.
    EXPECT_NE(text.find("Service Log Files - Global"), std::string::npos);
    EXPECT_NE(text.find("Windows of Current Applications"), std::string::npos);
    EXPECT_EQ(linesOf(text).back(), std::string(97, '='));
}

TEST_F(HarvoBadInputTest, NamesWithEveryByteStayOnTheirLine)
{
    installDemo();
    std::string name;
    // Names can hold every byte except NUL and '/', which separates path parts.
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '/')
            name += static_cast<char>(byte);
    tavro::test::writeFile(demoFolder + name, "odd");
    tavro::test::writeFile(demoFolder + "<script>x.mls", "odd");

    ReportSettings plain;
    plain.html = false;
    const std::string text = report(plain);
    // After splitting into lines, no line may hold a control byte, so CR, LF, tab and the rest in
    // the name did not break lines or leak through.
    for (const std::string &line : linesOf(text))
        for (char c : line)
            ASSERT_GE(static_cast<unsigned char>(c), 32) << line;
    EXPECT_EQ(linesOf(text).back(), std::string(97, '='));

    // Default settings give the HTML form, where the name must appear escaped, never as a live
    // tag.
    const std::string html = report({});
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;x.mls"), std::string::npos);
}

TEST_F(HarvoBadInputTest, OddSysfsAndProcTrees)
{
    // Neither tree exists yet, so every reader must return empty or false and not fail.
    const SystemRoots roots{rootPath("sys"), rootPath("proc")};
    EXPECT_TRUE(firmwareTexts(roots).empty());
    EXPECT_TRUE(processorNames(roots).empty());
    EXPECT_FALSE(powerFacts(roots).hasBattery);
    EXPECT_FALSE(powerFacts(roots).known);
    EXPECT_FALSE(parallelPorts(roots));

    // Only the first line of a value is kept, and control bytes are cut. An empty file and a
    // folder in place of a file are left out.
    makeFile("sys/class/dmi/id/bios_vendor", "Vendor \x01\r\nsecond line");
    makeFile("sys/class/dmi/id/bios_version", "");
    makeFolder("sys/class/dmi/id/bios_date");
    // The text after the colon keeps its leading blank (" One"). A line without a colon is
    // skipped, and "model name:" gives an empty name.
    makeFile("proc/cpuinfo", "processor\t: 0\nmodel name\t: One\nmodel name no colon\nmodel name:\n");
    makeFile("sys/class/power_supply/BAT0/type", "Battery\n");
    // A capacity of 250, a negative time left and an online value of "yes" are all rejected, which
    // leaves percent, minutesLeft and mainsOnline unset. The level is lower-cased.
    makeFile("sys/class/power_supply/BAT0/capacity", "250\n");
    makeFile("sys/class/power_supply/BAT0/capacity_level", "Critical\n");
    makeFile("sys/class/power_supply/BAT0/time_to_empty_now", "-60\n");
    makeFile("sys/class/power_supply/AC/type", "Mains\n");
    makeFile("sys/class/power_supply/AC/online", "yes\n");
    makeFolder("sys/class/power_supply/empty");
    makeFolder("proc/sys/dev/parport/parport0");
    // Only numbered port folders count; "default" is skipped.
    makeFolder("proc/sys/dev/parport/default");

    EXPECT_EQ(firmwareTexts(roots), std::vector<std::string>{"Vendor"});
    EXPECT_EQ(processorNames(roots), (std::vector<std::string>{" One", ""}));
    EXPECT_EQ(parallelPorts(roots), std::vector<std::string>{"parport0"});
    const PowerFacts power = powerFacts(roots);
    EXPECT_TRUE(power.known);
    EXPECT_TRUE(power.hasBattery);
    EXPECT_FALSE(power.mainsOnline);
    EXPECT_FALSE(power.percent);
    EXPECT_FALSE(power.minutesLeft);
    EXPECT_EQ(power.level, "critical");
}

}  // namespace
}  // namespace harvo::test
