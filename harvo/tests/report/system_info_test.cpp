// The system-information export: read from a made-up system tree, left in
// its "none" forms on an empty one, and added to a report in UTF-16 so that
// characters beyond the report's code page survive.
#include "installation_fixture.h"

#include "report/system_info.h"

#include "support/test_files.h"

#include <QString>
#include <filesystem>

namespace harvo::test {
namespace {

// Builds on InstallationTest. makeSystem writes a fake system tree whose values the tests below
// expect word for word, and suiteFolder gives the suite's folder under the root.
class HarvoSystemInfoTest : public InstallationTest {
protected:
    // A system tree under "system/": kernel, distribution, memory, two USB
    // devices and an interface, mounts, processes and a service unit.
    SystemRoots makeSystem()
    {
        const std::string s = "system/";
        makeFile(s + "proc/sys/kernel/ostype", "Linux\n");
        makeFile(s + "proc/sys/kernel/osrelease", "6.1.0-test\n");
        makeFile(s + "proc/sys/kernel/version", "#1 SMP Test\n");
        makeFile(s + "usr/lib/os-release", "NAME=Test\nPRETTY_NAME=\"Test Linux 12 (demo)\"\n");
        // Dividing by 1024 turns 8388608 kB and 4194304 kB into the 8192 MB and 4096 MB of the
        // summary.
        makeFile(s + "proc/meminfo", "MemTotal:  8388608 kB\nMemAvailable: 4194304 kB\nSwapTotal: 0 kB\n");
        // Two "model name" lines give "2 x Test CPU".
        makeFile(s + "proc/cpuinfo", "model name\t: Test CPU\nmodel name\t: Test CPU\n");
        using Device = std::tuple<const char *, const char *, const char *, const char *>;
        // The first product name contains '<' and '>', which must be escaped in HTML. The second
        // holds characters outside ASCII that must survive into the report.
        for (const auto &[device, vendor, product, name] :
             {Device{"1-1", "0403", "6001", "FTDI / USB <Serial>"}, Device{"2-3", "1234", "abcd", "Gerät ™"}}) {
            makeFile(s + "sys/bus/usb/devices/" + device + "/idVendor", std::string(vendor) + "\n");
            makeFile(s + "sys/bus/usb/devices/" + device + "/idProduct", std::string(product) + "\n");
            makeFile(s + "sys/bus/usb/devices/" + device + "/product", std::string(name) + "\n");
        }
        // Only device 1-1 gets an interface with a driver link, which the expected line shows as
        // ftdi_sio; 2-3 has none and shows "-".
        makeFile(s + "sys/bus/usb/devices/1-1:1.0/bInterfaceClass", "ff\n");
        makeFolder(s + "sys/bus/usb/drivers/ftdi_sio");
        std::filesystem::create_symlink("../../../bus/usb/drivers/ftdi_sio", rootPath(s + "sys/bus/usb/devices/1-1:1.0/driver"));
        // "shm" mounted twice the same way and "/no/such/point" with a file
        // system over another: each point shows once, with its top mount.
        const std::string data = makeFolder("my data");
        makeFolder("shm");
        // The proc mount and the line with too few fields leave no row. /no/such/point shows its
        // later nfs4 mount with "?" sizes because the point does not exist.
        makeFile(s + "proc/self/mounts", "/dev/sdz1 " + rootPath("my\\040data") + " ext4 rw 0 0\n"
                                         "proc /proc proc rw 0 0\n"
                                         "tmpfs " + rootPath("shm") + " tmpfs rw 0 0\n"
                                         "/dev/sdy1 /no/such/point ext4 rw 0 0\n"
                                         "tmpfs " + rootPath("shm") + " tmpfs rw 0 0\n"
                                         "server:/share /no/such/point nfs4 rw 0 0\n"
                                         "broken line\n");
        // Process 4242 runs a program from the suite folder and is listed with a version; process
        // 77 runs one from outside and is not listed.
        makeFolder(s + "proc/4242");
        std::filesystem::create_symlink(suiteFolder() + "demo/demo", rootPath(s + "proc/4242/exe"));
        makeFolder(s + "proc/77");
        std::filesystem::create_symlink("/usr/bin/other", rootPath(s + "proc/77/exe"));
        // tavro-backup.service is listed as a unit; other.service is not.
        makeFile(s + "etc/systemd/system/tavro-backup.service", "[Unit]\n");
        makeFile(s + "etc/systemd/system/other.service", "[Unit]\n");
        // The roots are given in the order sys, proc, etc, usr.
        return {rootPath(s + "sys"), rootPath(s + "proc"), rootPath(s + "etc"), rootPath(s + "usr")};
    }

    std::string suiteFolder() const { return rootPath("opt/TAVRO/"); }
};

TEST_F(HarvoSystemInfoTest, TheExportReadsTheSystemsOwnSources)
{
    const std::string text = systemInformation(makeSystem(), suiteFolder());
    // "re:" lines cover values that come from the host or vary, such as the OS name, the system
    // name, sizes and the version. "..." skips sections this test does not check. The PCI note
    // appears because the tree has no sys/bus/pci.
    const std::vector<std::string> expected = {
        "[System Summary]",
        "",
        "Item                          Value",
        "re:OS Name                       Linux .*",
        "Kernel                        Linux 6.1.0-test",
        "Kernel Build                  #1 SMP Test",
        "Distribution                  Test Linux 12 (demo)",
        "re:System Name                   .+",
        "Processors                    2 x Test CPU",
        "Total Physical Memory         8192 MB",
        "Available Physical Memory     4096 MB",
        "",
        "[PCI Devices]",
        "",
        "- no PCI bus in /sys (a container, or a machine without PCI) -",
        "",
        "[USB Devices]",
        "",
        "Device      ID          Driver          Manufacturer / Product",
        "1-1         0403:6001   ftdi_sio        FTDI / USB <Serial>",
        "2-3         1234:abcd   -               Gerät ™",
        "",
        "...",
        "[Mounted File Systems]",
        "",
        "Mount point                     Type       Size MB    Free MB    Device",
        "re:" + rootPath("my data") + " +ext4       [0-9]+ +[0-9]+ +/dev/sdz1",
        "re:" + rootPath("shm") + " +tmpfs      [0-9]+ +[0-9]+ +tmpfs",
        "/no/such/point                  nfs4       ?          ?          server:/share",
        "",
        "...",
        "[Suite Services]",
        "",
        "re:process 4242     " + suiteFolder() + "demo/demo  version \\d+\\.\\d+.*",
        "unit    " + rootPath("system/etc/systemd/system/tavro-backup.service"),
    };
    EXPECT_EQ(matchLines(linesOf(text), expected), "");
}

TEST_F(HarvoSystemInfoTest, AnEmptySystemTreeGivesTheNoneForms)
{
    const std::string missing = rootPath("nothing");
    // The root does not exist, so every reader must fall back to its "none" form.
    const std::string text = systemInformation({missing, missing, missing, missing}, suiteFolder());
    const std::vector<std::string> expected = {
        "[System Summary]", "", "Item                          Value", "re:OS Name .*", "re:System Name .*", "",
        "[PCI Devices]", "", "re:- no PCI bus .* -", "",
        "[USB Devices]", "", "- no USB bus in /sys -", "",
        "...",
        "[Mounted File Systems]", "", "re:Mount point .*", "",
        "...",
        "[Suite Services]", "", "- none -", "",
    };
    EXPECT_EQ(matchLines(linesOf(text), expected), "");
}

TEST_F(HarvoSystemInfoTest, TheExportEndsTheReportInUtf16)
{
    ReportSettings settings;
    settings.roots = makeSystem();
    settings.contact.customer = "Dr. Nov\xE1k";  // Windows-1250
    settings.systemInformation = true;
    for (const bool html : {true, false}) {
        settings.html = html;
        const std::string file = rootPath(html ? "report.html" : "report.log");
        ASSERT_TRUE(buildReport(settings, file, "Demo report"));
        const std::string bytes = tavro::test::readFile(file);
        // The bytes FF FE mark UTF-16 little-endian.
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        // The byte count is halved and reduced by one for the mark already skipped. An odd
        // trailing byte would be dropped by the division.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.data() + 2),
                                                static_cast<qsizetype>(bytes.size() / 2 - 1));
        EXPECT_TRUE(text.contains(QStringLiteral("Dr. Novák"))) << html;
        // The device name with its non-ASCII characters reaches the file unchanged in both forms.
        EXPECT_TRUE(text.contains(QStringLiteral("1234:abcd   -               Gerät ™\r\n"))) << html;
        // The mark has already been skipped, so any U+FEFF left would be a second mark, for
        // instance one added with the export.
        EXPECT_FALSE(text.contains(QChar(0xFEFF))) << "one byte-order mark only";
        if (html) {
            EXPECT_TRUE(text.contains(QStringLiteral(
                "<FONT SIZE=\"+2\"><strong>System Information Report</strong>\r\n</FONT>=====")));
            // In HTML the export's text is escaped; the plain form keeps '<' and '>'.
            EXPECT_TRUE(text.contains(QStringLiteral("FTDI / USB &lt;Serial&gt;")));
            EXPECT_TRUE(text.endsWith(QStringLiteral("</pre>\r\n</font></FONT>\r\n</BODY>\r\n</HTML>\r\n")));
        } else {
            // In plain text the export's title is followed by a line of 97 '=', and the report
            // ends with such a line.
            EXPECT_TRUE(text.contains(QStringLiteral("System Information Report\r\n" ) + QString(97, u'=')));
            EXPECT_TRUE(text.contains(QStringLiteral("FTDI / USB <Serial>")));
            EXPECT_TRUE(text.endsWith(QString(97, u'=') + QStringLiteral("\r\n")));
        }
    }
}

}  // namespace
}  // namespace harvo::test
