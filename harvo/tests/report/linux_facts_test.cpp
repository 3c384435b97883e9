// The Linux facts of the system-information export, read from this
// machine's own sources and checked by their form; the same readers on a
// tree without the sources, on a tree with more devices than a section
// lists, and with journalctl missing, refusing or talking at length.
#include "report_fixture.h"

#include "report/linux/journal.h"
#include "report/linux/pci_devices.h"
#include "output/layout.h"
#include "report/system_info.h"
#include "support/scoped_env.h"
#include "support/test_files.h"

#include <filesystem>
#include <regex>

namespace harvo::test {
namespace {

// Adds nothing to HarvoTest; it only gives these tests their own fixture name on top of the base's
// temporary root, makeFile, makeFolder and rootPath.
class HarvoLinuxFactsTest : public HarvoTest {};

// The lines of section `name` of the export, without its heading.
std::vector<std::string> sectionLines(const std::string &text, const std::string &name)
{
    // Walks every line of the export: the heading "[name]" turns collection on, and the first
    // empty line after it ends the section. A section therefore cannot hold blank lines of its
    // own, and a name that never appears gives an empty vector.
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::string> section;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "[" + name + "]") {
            inside = true;
            // Skipping this line without looking at it keeps the blank under the heading from
            // ending the section straight away.
            ++i;  // the blank line after the heading
            continue;
        }
        // Only the first section with this name is returned; a later heading of the same name is
        // never reached.
        if (inside && lines[i].empty())
            break;
        if (inside)
            section.push_back(lines[i]);
    }
    return section;
}

TEST_F(HarvoLinuxFactsTest, TheFactsOfThisMachineHaveTheirForm)
{
    // The facts come from the host, so no line can be compared with fixed text. Each one is
    // checked against regular expressions for its section instead.
    const std::string text = systemInformation(SystemRoots{}, rootPath("suite/"));
    // Any section except Libraries may consist of such a note (for example "- no USB bus in /sys
    // -") instead of entries. Libraries must always give real lines.
    const std::string note = R"(- .+ -)";
    // Each section maps to alternative forms, and a line passes when std::regex_match finds one
    // that covers the whole line. For example, "0000:00:00.0 8086:1237 0600 ..." fits the third
    // PCI form: domain:bus:slot.function, vendor:device, then a class of up to four hex digits or
    // '?'.
    const std::map<std::string, std::vector<std::string>> forms = {
        {"PCI Devices",
         {note, R"(Address +ID +Class +Driver +Vendor / Model)",
          R"([0-9a-f]{4}:[0-9a-f]{2}:[0-9a-f]{2}\.[0-7] [0-9a-f]{4}:[0-9a-f]{4} +[0-9a-f?]{1,4} +\S+ +.*)"}},
        {"USB Devices",
         {note, R"(Device +ID +Driver +Manufacturer / Product)", R"(\S+ +[0-9a-f]{4}:[0-9a-f]{4} +\S+ +.*)"}},
        {"Graphics",
         {note, R"(Display server +(none|Wayland \(.+\).*|X11 \(.+\)))", R"(Card card\d+ +driver \S+)",
          R"(  \S+ +(connected|disconnected|unknown)( \S+)?)"}},
        {"Network Interfaces",
         {note, R"(\S+ +link (up|down|unknown|dormant|lowerlayerdown|notpresent|testing)(, .+)?)",
          R"(  inet6? +[0-9a-f.:]+/\d+)"}},
        {"Disks", {note, R"(\S+ +\d+\.\d GB, (fixed|removable), (rotating|solid state)(, .+)?)"}},
        {"Libraries",
         {R"(Qt +6\.\d+\.\d+ \(built with 6\.\d+\.\d+\))", R"(libcurl +\d+\.\d+\.\d+(, .+)?)",
          R"(C library +GNU C Library \d+\.\d+)", R"(FFmpeg lib(avformat|avcodec|swscale|avutil) +(\d+(\.\d+)*|not installed))"}},
        {"Journal Errors of the Suite's Services", {note, R"(.+)"}},
    };
    // The map is visited in section-name order. Every listed section must be present and
    // non-empty, and a failure names the section.
    for (const auto &[name, patterns] : forms) {
        const std::vector<std::string> lines = sectionLines(text, name);
        EXPECT_FALSE(lines.empty()) << name;
        for (const std::string &line : lines) {
            bool matched = false;
            for (const std::string &pattern : patterns)
                matched = matched || std::regex_match(line, std::regex(pattern));
            EXPECT_TRUE(matched) << name << ": \"" << line << "\"";
        }
    }
    // A line starting with "lo " is required only where this host has a loopback interface in
    // /sys; on other hosts the check is left out.
    if (std::filesystem::exists("/sys/class/net/lo")) {
        const auto network = sectionLines(text, "Network Interfaces");
        EXPECT_NE(std::find_if(network.begin(), network.end(), [](const std::string &l) { return l.rfind("lo ", 0) == 0; }),
                  network.end());
    }
}

TEST_F(HarvoLinuxFactsTest, MissingSourcesSaySoAndLongListsAreCut)
{
    // The same empty folder serves as every root, so each reader finds no source and must print
    // its "none" note.
    const std::string empty = makeFolder("empty");
    const std::string bare = systemInformation({empty, empty, empty, empty, empty}, rootPath("suite/"));
    // Libraries has no note. A missing FFmpeg library instead gets its own padded line that ends
    // in "not installed".
    for (const char *said : {"- no PCI bus in /sys (a container, or a machine without PCI) -", "- no USB bus in /sys -",
                             "- no graphics devices in /sys/class/drm -", "- no network interfaces in /sys/class/net -",
                             "- no block devices in /sys/block -", "FFmpeg libavformat            not installed"})
        EXPECT_NE(bare.find(said), std::string::npos) << said;

    // Makes 100 fake devices, 0000:00:00.0 to 0000:00:63.0; the slot is printed in hex, so 99
    // becomes 63.
    for (int i = 0; i < 100; ++i) {
        const std::string device = format("sys/bus/pci/devices/0000:00:%02x.0/", i);
        makeFile(device + "vendor", "0x8086\n");
        makeFile(device + "device", "0x1237\n");
        makeFile(device + "class", "0x060000\n");
    }
    // Only the first device gets udev names, so only its line can show "vendor / model".
    makeFile("run/udev/data/+pci:0000:00:00.0", "E:ID_VENDOR_FROM_DATABASE=Intel Corporation\nE:ID_MODEL_FROM_DATABASE=440FX\n");
    // Here the sys tree is the first root and the run tree holding the udev data is the fifth; the
    // rest stay empty.
    SystemRoots roots{rootPath("sys"), empty, empty, empty, rootPath("run")};
    std::string out;
    linux_facts::writePciDevices(out, roots);
    const std::vector<std::string> lines = linesOf(out);
    // Index 0 is the heading, 1 the blank line and 2 the column header, so index 3 is the first
    // device. It has no driver link, so the driver shows "-", and class 0x060000 is shown as 0600.
    EXPECT_EQ(lines[3], "0000:00:00.0 8086:1237 0600   -               Intel Corporation / 440FX");
    EXPECT_EQ(lines.size(), 2u + 1u + 64u + 1u + 1u) << "heading, blank, header, 64 devices, the cut, blank";
    // 100 devices minus the 64 listed leaves the 36 named in the cut line.
    EXPECT_NE(out.find("- 36 more not listed -"), std::string::npos);
}

// journalctl is started with its argument vector; its output is listed,
// bounded, and a refusal or its absence is said plainly.
TEST_F(HarvoLinuxFactsTest, TheJournalThroughJournalctl)
{
    // This folder is the only entry on PATH, so journalctl is either the script placed here or
    // absent.
    const std::string bin = makeFolder("bin");
    tavro::test::ScopedEnv env;
    env.set("PATH", bin);
    struct Case {
        const char *what;
        const char *script;  // nothing: no journalctl
        std::string expected;
    };
    // The "its arguments" script echoes each argument on its own line, which makes the expected
    // text the exact argument vector. A star in an argument would be expanded if a shell took
    // part, so the literal "--unit=tavro*" shows there is none. In the last case only the first
    // stderr line reaches the note, and "second" is dropped.
    const Case cases[] = {
        {"not installed", nullptr, "- journalctl is not installed -\r\n"},
        {"its arguments", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done\n",
         "--no-pager\r\n--quiet\r\n--priority=err\r\n--lines=50\r\n--output=short-iso\r\n--unit=tavro*\r\n"},
        {"nothing found", "#!/bin/sh\nexit 0\n", "- no errors of the suite's services -\r\n"},
        {"not readable", "#!/bin/sh\nexit 1\n", "- the journal is not readable here (journalctl ended with 1) -\r\n"},
        {"its own message", "#!/bin/sh\necho 'Failed to add filter for units: No data available' >&2\necho second >&2\nexit 1\n",
         "- the journal is not readable here (journalctl ended with 1: Failed to add filter for units: No data "
         "available) -\r\n"},
    };
    for (const Case &c : cases) {
        // Each case starts without a script. std::filesystem::remove simply returns false when
        // there is nothing to remove, as in the first case.
        std::filesystem::remove(bin + "journalctl");
        if (c.script) {
            makeFile("bin/journalctl", c.script);
            // owner_all gives the owner read, write and execute, which is enough to run the
            // script.
            std::filesystem::permissions(bin + "journalctl", std::filesystem::perms::owner_all);
        }
        std::string out;
        ::testing::internal::CaptureStderr();
        // Stderr is captured around the call so the test can check that journalctl's own messages
        // end up in the note and not on the terminal.
        linux_facts::writeJournal(out);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what << ": the terminal stays clean";
        // Every case yields the heading, a blank line, the case's text and a closing blank line,
        // all ending in CR LF.
        EXPECT_EQ(out, "[Journal Errors of the Suite's Services]\r\n\r\n" + c.expected + "\r\n") << c.what;
    }
    // About 5000 lines of roughly 27 bytes, over 130 KB in all. The script ignores --lines=50, so
    // the writer itself must keep the output below 40 KiB.
    makeFile("bin/journalctl", "#!/bin/sh\ni=0; while [ $i -lt 5000 ]; do echo \"line $i of a long journal\"; i=$((i+1)); done\n");
    std::string out;
    linux_facts::writeJournal(out);
    EXPECT_LT(out.size(), 40u * 1024u) << "the output is bounded";
    // The very first line is kept, so whatever the bounding drops, it is not the start of the
    // output.
    EXPECT_NE(out.find("line 0 of a long journal\r\n"), std::string::npos);
}

}  // namespace
}  // namespace harvo::test
