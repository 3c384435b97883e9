// Whole reports of a made-up installation: every section in its order in
// plain text, the links, colours and frame of the HTML page, and the
// UTF-16 file with Czech text.
#include "installation_fixture.h"

#include "support/test_files.h"

#include "tavrolib/c11_shell.h"

namespace harvo::test {
namespace {

// Adds no members; each test calls installDemo itself when it needs the installation.
class HarvoReportTest : public InstallationTest {};

// The same rules, dash lines and list header appear in many places in the expected report.
const std::string kRule(97, '=');
const std::string kDashes(77, '-');
const std::string kDots(77, '.');
const std::string kListRule = "   " + std::string(94, '-');
const std::string kListHeader =
    "   folder/file                                  size   date        time      att   version/info";
// A listed file: its name, size and a last-write time of today.
std::string listed(const std::string &name, const std::string &rest)
{
    // Gives a pattern line ("re:"), so callers escape dots in names and pass the size, stamp and
    // version part as patterns.
    return "re:    " + name + " +" + rest;
}

TEST_F(HarvoReportTest, PlainTextReportOfADemoInstallation)
{
    installDemo();
    ReportSettings settings;
    settings.html = false;
    // The fourth contact field is empty and leaves no line, while the CRLF in the last field
    // splits the problem text into two lines below the dotted rule.
    settings.contact = {"Clinic", "clinic@example.org", "Petr", "", "Printer jams\r\nafter update"};
    // The hour is padded with a blank before 10 o'clock.
    const std::string stamp = R"(\d{4}/\d\d/\d\d  [ \d]\d:\d\d:\d\d {8})";
    // Matches the version the linked test binary carries, read from the program itself.
    const std::string version = R"(\d+\.\d+ / \d\d\.\d{4})";
    const std::string program = demoFolder + "demo";
    // Programs appear in the application list in folder order: demo, tools, then both twin
    // programs. Demo's installation date comes from its 20100315_0930 backup folder. The listed
    // sizes are the written texts: "texts" is 5 bytes, the version file 8+7+14+13 = 42 bytes, the
    // protocol 12+9 = 21 bytes. So demo shows 1 folder and 4 files, and twin shows 4 files: two
    // .mls files and two links.
    const std::vector<std::string> expected = {
        "re:TAVRO Service Data Collector \\d+\\.\\d+",
        R"(re:Current date: \d{4}/\d\d/\d\d \d\d:\d\d:\d\d)",
        kRule,
        "Customer:               Clinic",
        "Customer contact:       clinic@example.org",
        "Service worker:         Petr",
        kDots,
        "Printer jams",
        "after update",
        kRule,
        "re: Computer name:  .+",
        "re: Logged in user: .*",
        "re: OS:             Linux .*",
        " OS path:        " + root.path() + "/etc/",
        "...",
        " " + std::string(76, '.'),
        "...",
        "re: RAM:            \\d+ KB \\(\\d+ KB free\\)",
        " Disk drives: ",
        "      type       serial nr.  fsystem  fnames     size MB     free MB    name",
        "...",
        " COM-ports: ",
        "...",
        " LPT-ports: ",
        "re:   - (none|no parallel port driver loaded) -|   parport.*",
        " Printers: ",
        "   - none -",
        kRule,
        "Application List",
        "",
        " Unit tests",
        "re:   2\\.1 / 2024/03/05  release 7   \\(" + version + "\\)",
        "   Installation/update:     2010/03/15 09:30",
        "   " + program,
        "   Database folder:         " + databaseFolder,
        "re:    - db volume free space: \\d+ MB",
        "    - patients in database: 3",
        "   User:                    Jan Lekar",
        "   User company:            Clinic",
        " tools",
        "   " + toolsFolder,
        " Unit tests",
        "re:   \\(" + version + "\\)",
        R"(re:   Installation:            \d{4}/\d\d/\d\d \d\d:\d\d)",
        "   " + twinFolder + "alpha",
        " Unit tests",
        "...",
        "   " + twinFolder + "beta",
        kRule,
        "Invalid Folders",
        "",
        "   - Empty folder:        " + emptyFolder,
        "   - Registry pointer to: " + goneFolder,
        kRule,
        // The full sections: demo with its settings, protocol and log.
        kRule,
        "Unit tests",
        "...",
        "    - patients in database: 3",
        "...",
        kDashes,
        kDashes,
        "Global Configuration Template",
        "re:   " + root.path() + "/var/lib/TAVRO/demo/demo@g\\.ini",
        kDots,
        "[GENERAL]",
        "Language=E",
        "",
        kDashes,
        "User Configuration",
        "re:   " + root.path() + "/home/.*/demo@u\\.ini",
        "...",
        "Ergometry Protocol Files",
        kDashes,
        "   " + demoFolder + "protocol.epf",
        "...",
        "Service Log Files - Global",
        "re:   .*/demo\\.fa1",
        kDots,
        "-",
        "10:00:00 [0001] Start",
        "",
        kDashes,
        "",
        "File list of " + demoFolder + "*.*",
        kListHeader,
        kListRule,
        "re:   \\\\20100315_0930 +\\[folder\\]   " + stamp,
        listed("demo", "\\d+   " + stamp + version + "  "),
        listed("demo\\.mls", "5   " + stamp),
        listed("demo@\\.ver", "42   " + stamp),
        listed("protocol\\.epf", "21   " + stamp),
        "   ------- folders: 1 ------- files: 4 " + std::string(58, '-'),
        kRule,
        kRule,
        // tools: by its name, its listing and the installer's log.
        "tools",
        "",
        "File list of " + toolsFolder + "*.*",
        "...",
        kDashes,
        "   " + toolsFolder + "install.log",
        kDots,
        "installed 2024/03/05",
        "",
        kRule,
        "Unit tests",
        "...",
        "   " + twinFolder + "beta",
        "...",
        "   ------- folders: 0 ------- files: 4 " + std::string(58, '-'),
        kRule,
        kRule,
        kRule,
        "CONTROL FILES ",
        kRule,
        "AUTORUN - Files ",
        kDashes,
        "",
        "File list of " + root.path() + "/home/.config/autostart/*.*",
        kListHeader,
        kListRule,
        listed("agent\\.desktop", "\\d+   " + stamp + "/opt/agent  "),
        "   ------- folders: 0 ------- files: 1 " + std::string(58, '-'),
        kDashes,
        kDashes,
        kRule,
        "AUTORUN - Registry Items ",
        " HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
        "   Agent                                  /opt/agent --quiet",
        " HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
        kRule,
        kRule,
        "Windows of Current Applications",
        kDashes,
        "   PID        HWND      Class                     Title",
        "   " + std::string(81, '-'),
        kRule,
        kRule,
        kRule,
    };
    const std::vector<std::string> lines = linesOf(report(settings));
    EXPECT_EQ(matchLines(lines, expected), "");

    // A report that is cut short would still match the "..." entries, so the last line is checked
    // on its own.
    EXPECT_EQ(lines.back(), kRule) << "the report ends with its last line";
}

TEST_F(HarvoReportTest, HtmlReportLinksEveryProgramToItsSection)
{
    installDemo();
    // Default settings give the HTML form.
    const std::string html = report({});
    // Each program in the list gets its own colour and a link whose target appears later as an
    // anchor before that program's full section.
    const std::vector<std::string> expected = {
        "<HTML>",
        "...",
        "<TITLE>Demo report</TITLE>",
        "...",
        "re:TAVRO Service Data Collector .*<br>",
        "...",
        "<pre><hr>",
        "...",
        "<strong>Application List</strong>",
        "",
        R"(re:<font color="#b0b011"> <A HREF="#lbl000a0"><strong>Unit tests</strong></A>)",
        "...",
        R"(re:</font><font color="#0048b0"> <A HREF="##lbl003b0"><strong>tools</strong></A>)",
        "...",
        R"(re:</font><font color="#00b080"> <A HREF="#lbl004a0"><strong>Unit tests</strong></A>)",
        "...",
        R"(re:</font><font color="#b000a0"> <A HREF="#lbl004a1"><strong>Unit tests</strong></A>)",
        "...",
        R"(re:.*<A NAME="lbl000a0"></A><pre><FONT SIZE="\+2"><strong>Unit tests</strong></FONT>)",
        "...",
        R"(re:.*<A NAME="#lbl003b0"></A><FONT SIZE="\+2"><strong>tools</strong></FONT>)",
        "...",
        R"(re:.*<A NAME="lbl004a1"></A><pre><FONT SIZE="\+2"><strong>Unit tests</strong></FONT>)",
        "...",
        "</pre>",
        "</font></FONT>",
        "</BODY>",
        "</HTML>",
    };
    EXPECT_EQ(matchLines(linesOf(html), expected), "");
}

TEST_F(HarvoReportTest, CzechTextsReachTheUtf16FileAsCzechLetters)
{
    ReportSettings settings;
    settings.html = false;
    // "Ordinace Žďár, paní Šťastná" in the Central European code page.
    settings.contact.customer = "Ordinace \x8E\xEF\xE1r, pan\xED \x8A\x9D" "astn\xE1";
    const std::string file = rootPath("czech.log");
    ASSERT_TRUE(buildReport(settings, file, "czech"));
    const std::string bytes = tavro::test::readFile(file);
    const std::u16string expected = u"Customer:               Ordinace Žďár, paní Šťastná\r\n";
    std::string utf16;
    for (char16_t unit : expected) {
        // Each UTF-16 unit is written low byte first, the layout the FF FE mark at the file's
        // start announces.
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(bytes.find(utf16), std::string::npos);
}

// Names the system holds in UTF-8 (a start-up entry made by the desktop,
// its target) are listed in the report as they read, and a name outside the
// code page keeps its bytes as an escape instead of becoming another name.
TEST_F(HarvoReportTest, NamesFromTheDiskReadAsWritten)
{
    installDemo();
    const std::string autostart = C11_GetSpecialFolders(1004);
    tavro::test::writeFile(autostart + "Zpráva č.1.desktop",
                           "[Desktop Entry]\nType=Application\nExec=/opt/Dvořák --quiet\n");
    // This name has no letter in the code page, unlike the Czech names above.
    tavro::test::writeFile(autostart + "中.desktop", "[Desktop Entry]\nType=Application\nExec=/opt/x\n");
    ReportSettings settings;
    settings.html = false;
    const std::string text = report(settings);
    // The UTF-8 names on disk and in the Exec line come out as code page letters in the 8-bit
    // report text.
    EXPECT_NE(text.find("Zpr\xE1va \xE8.1.desktop"), std::string::npos);
    EXPECT_NE(text.find("/opt/Dvo\xF8\xE1k"), std::string::npos);
    // Each byte of the unconvertible UTF-8 name appears as '?' followed by two hex digits, so it
    // stays distinct from other names.
    EXPECT_NE(text.find("?E4?B8?AD.desktop"), std::string::npos);
    // The Czech name's UTF-8 bytes must not appear unconverted anywhere.
    EXPECT_EQ(text.find("Zpr\xC3"), std::string::npos);
}

}  // namespace
}  // namespace harvo::test
