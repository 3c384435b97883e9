/*
 * Tests the start-up steps of the path system against the shared PathSystemTest fixture, which
 * supplies the root R, appFolder, init(), folderFile() and file helpers. An ini path modifier
 * given once by a switch is kept in a file under the root's tmp folder, so later starts without
 * the switch still use it until a stop removes it. A cache path is read from another program's
 * user ini, and the path system is set from a version file next to the application. Folder
 * emulation lays out Windows-style folders and logs writes to forbidden places. After each change,
 * init() has to run before folderFile() reflects it.
 */
#include "path_fixture.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c17_registry.h"
#include "workplace/paths/database_program.h"
#include "workplace/paths/ini_path_modifier.h"
#include "workplace/paths/workplace_names.h"

namespace {

using namespace tavro::test;
using tavro::pathsys::iniPathModifier;
using StartSteps = PathSystemTest;

constexpr auto npos = std::string::npos;

TEST_F(StartSteps, ModifierGivenOnceAppliesUntilAProgramStops)
{
    // The existence of this file is what carries the modifier from one program start into the
    // next.
    const std::string file = R + "/tmp/tavrolib@inimod.$$$";
    // The command line has to be set before startIniPathModifier reads it. The test expects the
    // value te/st:.. to come out as _test: the slash, colon and dots are dropped and an underscore
    // is put in front.
    C00_CmdLineInit("/@inimod:te/st:.. /x", 0);
    tavro::lifecycle::startIniPathModifier();
    EXPECT_EQ(iniPathModifier(), "_test");
    // The start step writes the modifier into the file as an inimod= line, so a later start can
    // find it.
    EXPECT_NE(readFile(file).find("inimod=_test"), npos);

    // The next program starts without the switch.
    C00_CmdLineInit("", 0);
    // No switch is given here, so the modifier can only come from the file written above.
    tavro::lifecycle::startIniPathModifier();
    EXPECT_EQ(iniPathModifier(), "_test");

    // Stopping clears the modifier in memory and removes the file, so the next start begins with
    // none.
    tavro::lifecycle::stopIniPathModifier();
    EXPECT_EQ(iniPathModifier(), "");
    EXPECT_FALSE(fs::exists(file));

    // A 100-character value is cut: the expected result is an underscore plus 31 characters, 32 in
    // all.
    C00_CmdLineInit(("/@inimod:" + std::string(100, 'm')).c_str(), 0);
    tavro::lifecycle::startIniPathModifier();
    EXPECT_EQ(iniPathModifier(), "_" + std::string(31, 'm'));
}

TEST_F(StartSteps, ABadModifierFileGivesNoModifier)
{
    const std::string file = R + "/tmp/tavrolib@inimod.$$$";
    // Every content here must be rejected: bytes that do not form an ini file, a value with a
    // slash, dots, a value without the leading underscore, and an underscore with nothing after
    // it.
    for (const std::string &content :
         {std::string("\x01\xff garbage"), std::string("[IniPathModifStr]\r\ninimod=_a/b\r\n"),
          std::string("[IniPathModifStr]\r\ninimod=..\r\n"), std::string("[IniPathModifStr]\r\ninimod=plain\r\n"),
          std::string("[IniPathModifStr]\r\ninimod=_\r\n")}) {
        writeFile(file, content);
        tavro::lifecycle::startIniPathModifier();
        EXPECT_EQ(iniPathModifier(), "") << content;
        // With the modifier rejected, the user ini name carries no modifier part.
        init();
        EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");
    }
}

TEST_F(StartSteps, NoModifierSwitchLeavesTheModifierFileAlone)
{
    const std::string file = R + "/tmp/tavrolib@inimod.$$$";
    writeFile(file, "[IniPathModifStr]\r\ninimod=_keep\r\n");
    // /@noinimod wins over the /@inimod switch given after it.
    C00_CmdLineInit("/@noinimod /@inimod:other", 0);
    tavro::lifecycle::startIniPathModifier();
    EXPECT_EQ(iniPathModifier(), "");
    tavro::lifecycle::stopIniPathModifier();
    // Without an active modifier, stopping leaves the other program's file and its value in place.
    EXPECT_NE(readFile(file).find("_keep"), npos);
}

TEST_F(StartSteps, DatabaseCachePathFromItsUserIniFile)
{
    init();
    // Before any kartex user ini exists, there is no cache path.
    EXPECT_EQ(tavro::pathsys::databaseCachePath(), "");
    const std::string ini = R + "/home/.config/TAVRO/kartex/kartex@u.ini";
    // The expected values show the rules: CachingD=1 switches caching on and Caching=0 switches it
    // off again. CachePath is preferred over CachePathD, a relative path or unreadable content
    // gives nothing, and a trailing slash is added.
    const struct {
        std::string content;
        std::string expected;
    } cases[] = {
        {"[General]\r\nCachingD=1\r\nCachePathD=" + R + "/cacheD\r\n", R + "/cacheD/"},
        {"[General]\r\nCachingD=1\r\nCachePathD=" + R + "/cacheD\r\nCachePath=" + R + "/cache\r\n", R + "/cache/"},
        {"[General]\r\nCachingD=1\r\nCaching=0\r\nCachePath=" + R + "/cache\r\n", ""},
        {"[General]\r\nCachePath=" + R + "/cache\r\n", ""},
        {"[General]\r\nCaching=1\r\nCachePath=relative/cache\r\n", ""},
        {"\x01\x02\xff", ""},
    };
    for (const auto &c : cases) {
        writeFile(ini, c.content);
        EXPECT_EQ(tavro::pathsys::databaseCachePath(), c.expected) << c.content;
    }
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");  // the program's own settings stay
}

TEST_F(StartSteps, PathSystemFromTheVersionFile)
{
    // The version file sits in the application folder and is named after the program.
    const std::string versionFile = appFolder + "imagora.ver";
    // With mode, cmp and snm all given, the test expects the user ini under /var/lib/, in folders
    // named by cmp and snm.
    writeFile(versionFile, "[PathSys]\r\nmode=1\r\ncmp=ACME\r\nsnm=viewer\r\n");
    tavro::lifecycle::initPathSystemFromVersionFile();
    EXPECT_EQ(folderFile(9), R + "/var/lib/ACME/viewer/viewer@u.ini");

    // What the file does not give comes from the tags of the version block.
    writeFile(versionFile, "[PathSys]\r\ncmp=AC/../ME\r\n");
    // The cmp value AC/../ME comes out as ACME, with the slash and dots left out. Mode and snm are
    // missing, so the default .config place and the tag name paths_test are used.
    tavro::lifecycle::initPathSystemFromVersionFile();
    EXPECT_EQ(folderFile(9), R + "/home/.config/ACME/paths_test/paths_test@u.ini");
    // Unreadable content or a non-numeric mode rejects the whole file, so the company part falls
    // back to TAVRO as well.
    for (std::string content : {std::string("\x01\x02 junk"), std::string("[PathSys]\r\nmode=zz\r\n")}) {
        writeFile(versionFile, content);
        tavro::lifecycle::initPathSystemFromVersionFile();
        EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/paths_test/paths_test@u.ini");
    }
    fs::remove(versionFile);
    // A missing version file gives the same defaults as a rejected one.
    tavro::lifecycle::initPathSystemFromVersionFile();
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/paths_test/paths_test@u.ini");
}

class FolderEmulation : public PathSystemTest {
protected:
    // The emulated Users folder is named after the real system user.
    const std::string user = tavro::pathsys::systemUserName();
    // The log of suspicious writes is kept on the Desktop folder under the root.
    const std::string log = R + "/home/Desktop/_fww.log";
};

TEST_F(FolderEmulation, LaysOutWindowsFoldersAndLogsSuspiciousWrites)
{
    ASSERT_FALSE(user.empty());
    tavro::emulation::start("prog /#fww:m1v1c1s0l1 /x");
    init();
    // Under this switch, user data goes to an AppData tree below R/Users/<user>.
    const std::string data = R + "/Users/" + user + "/AppData/";
    EXPECT_EQ(folderFile(9), data + "Roaming/TAVRO/imagora/imagora@u.ini");
    EXPECT_EQ(folderFile(10), data + "Local/TAVRO/imagora/imagora@h.ini");
    EXPECT_EQ(folderFile(11), data + "Local/Temp/TAVRO/imagora/imagora@$.tmp");
    EXPECT_EQ(folderFile(8), R + "/ProgramData/TAVRO/imagora/imagora@g.ini");
    // The virtual store holds a per-user copy of the Program Files location for the program's ini
    // file.
    EXPECT_EQ(folderFile(12), data + "Local/VirtualStore/Program Files/TAVRO/imagora/imagora.ini");
    EXPECT_EQ(folderFile(1), R + "/opt/TAVRO/imagora/imagora");
    // The emulated folders are created on disk, not just reported.
    EXPECT_TRUE(fs::is_directory(data + "Roaming"));
    // Special folder 100 is not touched by the emulation and stays the .config folder under the
    // root.
    EXPECT_EQ(text(C11_GetSpecialFolders(100)), R + "/home/.config/");
    // Each run is marked in the log by a line of 40 equals signs, followed by the command line and
    // CRLF.
    EXPECT_NE(readFile(log).find(std::string(40, '=') + " prog /#fww:m1v1c1s0l1 /x\r\n"), npos);

    fs::create_directories(R + "/opt/TAVRO");
    C00_ForbiddenWriteWarning((R + "/opt/TAVRO/imagora/x.ini").c_str(), "C15w", 0);
    C00_ForbiddenWriteWarning("SOFTWARE\\TAVRO", "SetReg", TAVRO_HKEY_LOCAL_MACHINE);
    C00_ForbiddenWriteWarning("HKEY_LOCAL_MACHINE\\SOFTWARE", "AppReg", 0);
    C00_ForbiddenWriteWarning("C:\\Program Files\\TAVRO\\x", "Copy", 0);
    // A lower-case drive letter and forward slashes still count as a WINDOWS path.
    C00_ForbiddenWriteWarning("d:/WINDOWS/x.dll", "XCop", 0);
    C00_ForbiddenWriteWarning((R + "/home/.config/fine.ini").c_str(), "Fine", 0);
    C00_ForbiddenWriteWarning("SOFTWARE\\TAVRO", "UserReg", TAVRO_HKEY_CURRENT_USER);
    // Saving a file into a forbidden place logs the write on its own, under the tag SaFi.
    C00_SaveFile((R + "/opt/TAVRO/data.bin").c_str(), "x", 1, 0, 0, 0, 0);

    // Each log entry is the tag on one line, then the path indented by two spaces on the next.
    std::string text = readFile(log);
    for (const std::string &warning :
         {"C15w\r\n  " + R + "/opt/TAVRO/imagora/x.ini\r\n", std::string("SetReg\r\n  HKEY_LOCAL_MACHINE\\SOFTWARE\\TAVRO\r\n"),
          std::string("AppReg\r\n  HKEY_LOCAL_MACHINE\\SOFTWARE\r\n"), std::string("Copy\r\n  C:\\Program Files\\TAVRO\\x\r\n"),
          std::string("XCop\r\n  d:/WINDOWS/x.dll\r\n"), "SaFi\r\n  " + R + "/opt/TAVRO/data.bin\r\n"})
        EXPECT_NE(text.find(warning), npos) << warning;
    // A path under the user's config folder is not logged.
    EXPECT_EQ(text.find("Fine"), npos);
    // A key under the current user is not logged either.
    EXPECT_EQ(text.find("UserReg"), npos);
}

TEST_F(FolderEmulation, OffUnlessAModeIsGiven)
{
    // m0 keeps emulation off even though the other parts of the switch are on, so nothing is
    // logged and the paths stay plain.
    tavro::emulation::start("prog /#fww:m0v1c1s1l1");
    init();
    C00_ForbiddenWriteWarning((R + "/opt/x").c_str(), "SaFi", 0);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");

    // The switch name is also recognised in upper case, and it need not follow a program name.
    tavro::emulation::start("/#FWW:m2");
    init();
    EXPECT_EQ(folderFile(9), R + "/emuVista/Users/" + user + "/AppData/Roaming/TAVRO/imagora/imagora@u.ini");
    EXPECT_EQ(folderFile(12), "<null>");  // no virtual store without its switch
    // Unlike the m1 run, this layout leaves the emuVista tree uncreated on disk.
    EXPECT_FALSE(fs::exists(R + "/emuVista"));

    // Stopping takes effect at once, without another init().
    tavro::lifecycle::stopFolderEmulation();
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");

    // A folder of that name inside a path switches nothing on.
    tavro::emulation::start("prog /path:/media/usb/#fww:m2/ \"/home/a b/#fww:m1\"");
    init();
    EXPECT_EQ(folderFile(9), R + "/home/.config/TAVRO/imagora/imagora@u.ini");
}

}  // namespace
