/*
 * Builds a made-up installation on disk and in the registry, then turns it into report text.
 * installDemo lays out five folders under the program-files folder's TAVRO folder plus a database
 * folder under the root. It registers some of them, writes settings through the path system and
 * records through the record database, and adds autorun entries. writePatientIndex is the shared
 * way to fill a patient index. report builds a report from the result, so it only sees an
 * installation after installDemo has run. installDemo leaves the path system initialised for
 * "demo".
 */
#include "installation_fixture.h"

#include "support/test_files.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c17_registry.h"

#include <filesystem>

namespace harvo::test {

namespace {

// A program with version information: this test binary, linked in place.
void linkProgram(const std::string &path)
{
    // The link points at the running test binary, so each listed "program" is a real executable
    // that carries version information. create_symlink throws if `path` already exists.
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), path);
}

void registerFolder(const std::string &product, const std::string &folder)
{
    // Registration means an "exepath" value under SOFTWARE\TAVRO\<product> naming the folder. The
    // folder itself need not exist, which the "gone" product relies on.
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, ("SOFTWARE\\TAVRO\\" + product).c_str(), "exepath",
                           folder.c_str());
}

}  // namespace

// Entry i is 70 UTF-16 units, i.e. 140 bytes, of blanks with the letter 'A' + i first. So count 3
// writes A, B, C, and a count above 26 runs past 'Z'. With count 0 nothing is written, but the
// path is still returned.
std::string InstallationTest::writePatientIndex(const std::string &folder, int count)
{
    std::filesystem::create_directories(folder);
    const std::string index = folder + "_f01p.fbd";
    for (int i = 0; i < count; ++i) {
        std::u16string entry(70, u' ');
        entry[0] = static_cast<char16_t>(u'A' + i);
        EXPECT_EQ(C06_VlozPolozku(index.c_str(), i, entry.data(), 70, 1), 1);
    }
    return index;
}

void InstallationTest::installDemo()
{
    // Only the folders that get contents or are created explicitly exist afterwards; goneFolder is
    // never created.
    const std::string company = std::string(C11_GetSpecialFolders(C11_FOLDER_PROGRAM_FILES)) + "TAVRO/";
    demoFolder = company + "demo/";
    twinFolder = company + "twin/";
    toolsFolder = company + "tools/";
    emptyFolder = company + "empty/";
    goneFolder = company + "gone/";
    databaseFolder = rootPath("practice-db/");

    // demo: registered, with version file, settings, database, logs and a
    // backup folder of the installer.
    std::filesystem::create_directories(demoFolder + "20100315_0930");
    tavro::test::writeFile(demoFolder + "demo.mls", "texts");
    // Together with demo.mls, the linked binary is what lets the report list this folder as a
    // program; demo@.ver supplies the "2.1 / 2024/03/05  release 7" line.
    linkProgram(demoFolder + "demo");
    tavro::test::writeFile(demoFolder + "demo@.ver", "[Info]\r\nv=2.1\r\nd=2024/03/05\r\nr=release 7\r\n");
    tavro::test::writeFile(demoFolder + "protocol.epf", "[Protocol]\r\nsteps=3\r\n");
    registerFolder("demo", demoFolder);
    // The path system must be set to the demo product before the GetFolderFile calls below, or
    // they would name another product's files.
    C04_PS_InitPathSystem("TAVRO", "demo", 0, nullptr);
    // Db00Path sends the report to databaseFolder, where the three patients written at the end are
    // counted.
    tavro::test::writeFile(C04_PS_GetFolderFile(9, 1, 0, nullptr, nullptr, nullptr),
                           "[GENERAL]\r\nDb00Path=" + databaseFolder + "\r\nUName=Jan Lekar\r\nUCompany=Clinic\r\n");
    tavro::test::writeFile(C04_PS_GetFolderFile(8, 1, 0, nullptr, nullptr, nullptr), "[GENERAL]\r\nLanguage=E\r\n");
    const std::string globalLogs = C04_PS_GetFolderFile(4, 0, 0, nullptr, nullptr, nullptr);
    tavro::test::writeFile(globalLogs + "demo.fa1", "-\r\n10:00:00 [0001] Start\r\n");
    // Three entries give "patients in database: 3" in both the application list and the full
    // section.
    writePatientIndex(databaseFolder, 3);

    // twin: two programs in one folder, registered.
    tavro::test::writeFile(twinFolder + "alpha.mls", "texts");
    // Two programs share one folder, so the report lists the folder under both alpha and beta.
    tavro::test::writeFile(twinFolder + "beta.mls", "texts");
    linkProgram(twinFolder + "alpha");
    linkProgram(twinFolder + "beta");
    registerFolder("twin", twinFolder);

    // tools: no program description, not registered; empty: nothing in it;
    // gone: registered, deleted.
    tavro::test::writeFile(toolsFolder + "readme.txt", "read me");
    // This log is what the tools section shows as the installer's trace, although the folder is
    // neither registered nor described.
    tavro::test::writeFile(toolsFolder + "install.log", "installed 2024/03/05\r\n");
    std::filesystem::create_directories(emptyFolder);
    // goneFolder is registered but never created, so it lands under "Registry pointer to" in
    // Invalid Folders.
    registerFolder("gone", goneFolder);

    // Autorun: a start-up entry and a Run value.
    tavro::test::writeFile(std::string(C11_GetSpecialFolders(1004)) + "agent.desktop",
                           "[Desktop Entry]\nType=Application\nExec=/opt/agent --quiet\n");
    // This value becomes the only entry under the local-machine Run key in "AUTORUN - Registry
    // Items".
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "Agent",
                           "/opt/agent --quiet");
}

std::string InstallationTest::report(ReportSettings settings)
{
    // The file name follows the form, so HTML and plain reports from one test do not overwrite
    // each other. A failed build is reported, and the file is read anyway.
    const std::string file = rootPath(settings.html ? "report.html" : "report.log");
    EXPECT_TRUE(buildReport(settings, file, "Demo report"));
    return readReport(file);
}

}  // namespace harvo::test
