// Names that come from the system, with Czech letters, in every section
// that shows one: the files and folders of the test's root, a running
// process of the suite, a USB device of a made-up sysfs tree, a printer, the
// computer, and the logged-in user. Each must read right in the UTF-16
// report and in the UTF-8 one.
#include "installation_fixture.h"

#include "output/layout.h"
#include "panels/library_text.h"
#include "report/computer.h"
#include "support/test_files.h"
#include "tool/system.h"
#include "tool/text.h"

#include "tavrolib/c11_shell.h"

#include <QString>
#include <chrono>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace harvo::test {
namespace {

namespace fs = std::filesystem;
using tavro::platform::toSystem;

// A finished report of either form as UTF-8.
std::string asUtf8(const std::string &file, TextForm form)
{
    const std::string bytes = tavro::test::readFile(file);
    if (form == TextForm::Utf8) {
        EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE") << "no byte-order mark in the UTF-8 form";
        return bytes;
    }
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())).toUtf8().toStdString();
}

class HarvoCzechNamesTest : public InstallationTest {
protected:
    void TearDown() override
    {
        if (child_ > 0) {
            tavro::platform::terminateProcess(child_);
            tavro::platform::waitForProcessEnd(child_, std::chrono::seconds(10));
        }
    }

    // A library folder and a UTF-8 name in it, created on disk.
    static std::string makeNamed(const std::string &libraryFolder, const std::string &utf8Name,
                                 const std::string &content)
    {
        const fs::path path = fs::path(toSystem(libraryFolder)) / utf8Name;
        fs::create_directories(path.parent_path());
        tavro::test::writeFile(path.string(), content);
        return path.string();
    }

    pid_t child_ = 0;
};

TEST_F(HarvoCzechNamesTest, SystemNamesReadRightInBothForms)
{
    const std::string suite = std::string(C11_GetSpecialFolders(C11_FOLDER_PROGRAM_FILES)) + "TAVRO/";
    makeNamed(suite, "Složka ěšč/Zpráva č.1.txt", "text");
    makeNamed(C11_GetSpecialFolders(1004), "Zpráva č.1.desktop", "[Desktop Entry]\n");

    // A running program of the suite with a Czech name: a copy of sleep.
    const std::string program = toSystem(suite) + "Nástroje/Zpráva";
    fs::create_directories(fs::path(program).parent_path());
    fs::copy_file(tavro::platform::findProgram("sleep"), program);
    child_ = tavro::platform::spawnProcess({tavro::platform::fromSystem(program), "60"});
    ASSERT_GT(child_, 0);

    // A USB device of a made-up sysfs tree.
    const std::string usb = rootPath("sys/bus/usb/devices/1-1/");
    tavro::test::writeFile(usb + "idVendor", "0403\n");
    tavro::test::writeFile(usb + "idProduct", "6001\n");
    tavro::test::writeFile(usb + "manufacturer", "Výrobce s.r.o.\n");
    tavro::test::writeFile(usb + "product", "Čtečka karet\n");

    passwd *user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);

    struct Row {
        const char *section;
        std::string expected;  // UTF-8
    };
    const Row rows[] = {
        {"application folder", " Složka ěšč"},
        {"folder listing", "File list of " + toSystem(suite) + "Složka ěšč/*.*"},
        {"file listing", "    Zpráva č.1.txt "},
        {"autorun files", "    Zpráva č.1.desktop "},
        {"printers", " > Tiskárna v přízemí"},
        {"logged-in user", std::string(" Logged in user: ") + user->pw_name},
        {"USB devices", " Výrobce s.r.o. / Čtečka karet\r\n"},
        {"suite processes", program},
    };
    for (TextForm form : {TextForm::Utf16, TextForm::Utf8}) {
        ReportSettings settings;
        settings.html = false;
        settings.form = form;
        settings.systemInformation = true;
        settings.roots.sys = rootPath("sys");
        const std::string printer = tavro::panels::toLibrary(QStringLiteral("Tiskárna v přízemí"));
        settings.printers = {{printer, "Laser"}, printer};
        const std::string file = rootPath("report.log");
        ASSERT_TRUE(buildReport(settings, file, "Report"));
        const std::string text = asUtf8(file, form);
        for (const Row &row : rows)
            EXPECT_NE(text.find(row.expected), std::string::npos)
                << row.section << " in the " << (form == TextForm::Utf8 ? "UTF-8" : "UTF-16") << " form";
    }
}

// The computer's name cannot be changed by a test; its line is written from
// the name as the platform reads it, in the library's code page.
TEST_F(HarvoCzechNamesTest, TheComputersNameInBothForms)
{
    ComputerFacts facts;
    facts.computerName = tavro::platform::fromSystem("Počítač-Dvořák");
    for (TextForm form : {TextForm::Utf16, TextForm::Utf8}) {
        const std::string file = rootPath("computer.log");
        {
            ReportWriter writer(false, file, "", form);
            writeComputerBlock(writer, facts);
            ASSERT_TRUE(writer.toWide());
            ASSERT_TRUE(writer.flush());
        }
        EXPECT_NE(asUtf8(file, form).find(" Computer name:  Počítač-Dvořák\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace harvo::test
