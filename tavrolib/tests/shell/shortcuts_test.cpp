// Module C11: shortcuts written as desktop entries and read back, desktop
// entries of other programs, Windows .lnk files copied to this system.
#include "support/desktop_entries.h"
#include "support/temp_root.h"
#include "tavrolib/c00_files.h"
#include "tavrolib/c11_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavro::test::TempRoot;

// Reads in binary mode so that CR bytes and UTF-8 bytes reach the assertions unchanged.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Building a std::string from the result needs a non-null pointer. The EXPECT_STREQ checks further
// down show that null and empty inputs still return "".
std::string texts(const std::string &file, int kind)
{
    return C11_GetShortcutStrings(file.c_str(), kind);
}

class ShortcutTest : public ::testing::Test {
protected:
    // The constructor body runs after `root` is built, because `root` is declared first. The
    // folder returned ends with a separator, so names are appended to `menu` directly.
    ShortcutTest()
    {
        // The menu of the user's programs, under the test's own root.
        menu = C11_GetSpecialFolders(1003);
        fs::create_directories(menu);
    }
    TempRoot root;
    std::string menu;
};

// `expected` is indexed by kind, so the loop assumes the kinds run from 0 at C11_SHORTCUT_TARGET,
// through working folder, description and icon file, to C11_SHORTCUT_ARGUMENTS. A null optional
// text must read back as "".
TEST_F(ShortcutTest, EveryTextComesBackAsItWasWritten)
{
    struct Case {
        const char *what, *target, *name, *workingFolder, *description, *arguments, *iconFile;
    };
    const Case cases[] = {
        {"plain", "/opt/TAVRO/app", "App", "/opt/TAVRO", "The app", "-x", "/opt/TAVRO/app.png"},
        {"Windows path, no optional texts", "C:\\App\\app.exe", "App2", nullptr, nullptr, nullptr,
         nullptr},
        {"Czech texts in the library's code page", "/opt/\x9Elu\x9Dou\xE8k\xFD", "K\xF9\xF2",
         "/home/\xE8\x65\x9Atina", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD", "/jazyk:\xC8", nullptr},
        {"characters an Exec line quotes", "/opt/my app/a$b`c\"d\\e%f", "Odd",
         " /leading blank", "two\nlines\tand\\backslash", "\"a b\" 100% $HOME `x` \\n", "icon"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(C11_CreateShortcut2(c.target, menu.c_str(), c.name, c.workingFolder,
                                      c.description, c.arguments, c.iconFile, 3),
                  0);
        // The entry is stored as the name plus ".desktop", whatever name the caller gives.
        const std::string file = menu + c.name + ".desktop";
        ASSERT_TRUE(C00_IsFile(file.c_str()));
        const std::string expected[] = {c.target, c.workingFolder ? c.workingFolder : "",
                                        c.description ? c.description : "",
                                        c.iconFile ? c.iconFile : "",
                                        c.arguments ? c.arguments : ""};
        for (int kind = C11_SHORTCUT_TARGET; kind <= C11_SHORTCUT_ARGUMENTS; ++kind) {
            EXPECT_EQ(texts(file, kind), expected[kind]) << "kind " << kind;
            // The name a Windows program uses finds the same entry.
            EXPECT_EQ(texts(menu + c.name + ".lnk", kind), expected[kind]) << "kind " << kind;
        }
        // Kinds outside the range, such as 5 or -1, give the empty text rather than another field.
        EXPECT_EQ(texts(file, 5), "");
        EXPECT_EQ(texts(file, -1), "");
    }
    // Whatever the texts, desktops accept the entries.
    for (const auto &entry : fs::directory_iterator(menu))
        if (auto complaints = tavro::test::desktopEntryComplaints(entry.path().string())) {
            EXPECT_EQ(*complaints, "") << readFile(entry.path());
        }
}

// Each Exec argument is quoted on its own, and '%' is doubled, so desktops do not read "5%" as a
// field code.
TEST_F(ShortcutTest, TheEntryStartsTheTargetWithItsArguments)
{
    ASSERT_EQ(C11_CreateShortcut2("/opt/TAVRO/my app", menu.c_str(), "App", "/work", "Comment",
                                  "-x \"a b\" 5%", "/i.png", 0),
              0);
    const std::string entry = readFile(menu + "App.desktop");
    // The group header and Type line must come first, in this order.
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n")) << entry;
    for (const char *line : {"\nName=App\n", "\nExec=\"/opt/TAVRO/my app\" \"-x\" \"a b\" \"5%%\"\n",
                             "\nPath=/work\n", "\nComment=Comment\n", "\nIcon=/i.png\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;

    // A Windows target is started as a path of this system; text is UTF-8.
    ASSERT_EQ(C11_CreateShortcut("C:\\App\\app.exe", menu.c_str(), "\x8A", nullptr, nullptr), 0);
    // The entry's name on the disk is UTF-8 too.
    const std::string czech = readFile(menu + "Š.desktop");
    EXPECT_NE(czech.find("\nExec=\"C:/App/app.exe\"\n"), std::string::npos) << czech;
    EXPECT_NE(czech.find("\nName=\xC5\xA0\n"), std::string::npos) << czech;
    // A null working folder and a null description leave out the Path and Comment lines entirely.
    EXPECT_EQ(czech.find("\nPath="), std::string::npos);
    EXPECT_EQ(czech.find("\nComment="), std::string::npos);
}

// Desktops start an entry that passes their checks and may be executed, and
// show its icon: the one given, the program's own, else the suite's.
TEST_F(ShortcutTest, EntriesAreValidExecutableAndCarryAnIcon)
{
    // "plain" has no image beside it, "tool" has tool.png and "other" has other.svg. This lets the
    // cases below pick among the given icon, the program's own image and the fallback.
    const std::string app = root.path() + "/opt/app/";
    fs::create_directories(app);
    for (const char *file : {"tool", "tool.png", "other", "other.svg", "plain"})
        writeFile(app + file, "x");
    struct Case {
        const char *what, *target, *iconFile, *icon;
    };
    const Case cases[] = {
        {"an image file", "plain", "/usr/share/pixmaps/app.png", "/usr/share/pixmaps/app.png"},
        {"an icon-theme name", "plain", "tavro-grantor", "tavro-grantor"},
        {"an image beside the target", "plain", "logo.xpm", "@logo.xpm"},
        {"the program's own image", "tool", nullptr, "@tool.png"},
        {"another program's image", "plain", "other", "@other.svg"},
        {"a Windows icon file", "plain", "C:\\App\\app.ico", "tavro-setup"},
        {"a program without an image", "plain", nullptr, "tavro-setup"},
        {"a target along PATH, a relative image", "", "logo.png", "tavro-setup"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty target in the table means the bare name "grantor", which is not a path.
        const std::string target = *c.target ? app + c.target : "grantor";
        ASSERT_EQ(C11_CreateShortcut2(target.c_str(), menu.c_str(), "App", app.c_str(), "Starts the app", "/a:1 \"b c\"",
                                      c.iconFile, 0),
                  0);
        const std::string file = menu + "App.desktop";
        // A leading '@' marks an icon expected beside the target, in the app folder.
        const std::string icon = c.icon[0] == '@' ? app + (c.icon + 1) : c.icon;
        EXPECT_NE(readFile(file).find("\nIcon=" + icon + "\n"), std::string::npos) << readFile(file);
        // Entries must be written with mode 0755, so that desktops agree to start them.
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0755));
        if (auto complaints = tavro::test::desktopEntryComplaints(file)) {
            EXPECT_EQ(*complaints, "") << readFile(file);
        }
    }
}

TEST_F(ShortcutTest, AFolderWithOrWithoutItsSeparatorGivesTheSameFile)
{
    // `menu` ends in '/', so the three variants are: no separator, '/' and '\'.
    const std::string bare = menu.substr(0, menu.size() - 1);
    for (const std::string &folder : {bare, menu, bare + "\\"}) {
        // The old entry is removed first, so each pass shows that its own call wrote the file.
        fs::remove(menu + "App.desktop");
        EXPECT_EQ(C11_CreateShortcut("/opt/app", folder.c_str(), "App", nullptr, nullptr), 0);
        EXPECT_TRUE(fs::is_regular_file(menu + "App.desktop")) << folder;
        // The only entry in the folder is App.desktop, so no variant wrote a file under another
        // name.
        EXPECT_EQ(fs::directory_iterator(menu)->path().filename(), "App.desktop");
    }
}

TEST_F(ShortcutTest, MissingOrUnsafeInputsWriteNothing)
{
    const char *folder = menu.c_str();
    // Missing target, folder or name: nothing written, and 0 as for success.
    EXPECT_EQ(C11_CreateShortcut("/opt/app", folder, "", nullptr, nullptr), 0);
    EXPECT_EQ(C11_CreateShortcut("/opt/app", folder, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(C11_CreateShortcut("", folder, "App", nullptr, nullptr), 0);
    EXPECT_EQ(C11_CreateShortcut(nullptr, folder, "App", nullptr, nullptr), 0);
    EXPECT_EQ(C11_CreateShortcut("/opt/app", "", "App", nullptr, nullptr), 0);
    EXPECT_TRUE(fs::is_empty(menu));

    // A name never leads out of the folder; failures to write are reported.
    for (const char *name : {"../App", "sub/App", "sub\\App", "..", "."})
        EXPECT_EQ(C11_CreateShortcut("/opt/app", folder, name, nullptr, nullptr), -1) << name;
    EXPECT_EQ(C11_CreateShortcut("/opt/app", (menu + "missing").c_str(), "App", nullptr, nullptr),
              -1);
    // This sizes the name so that menu + name + ".desktop" (8 characters) comes to 261 characters.
    // For example, a 40-character menu gives a 213-character name and a 261-character path, which
    // is refused. The next call, one character shorter, reaches exactly 260 and succeeds.
    const std::string longName(260 - menu.size() - 8 + 1, 'n');
    EXPECT_EQ(C11_CreateShortcut("/opt/app", folder, longName.c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(C11_CreateShortcut("/opt/app", folder, longName.substr(1).c_str(), nullptr, nullptr),
              0);
    // Only the 260-character entry was written; every refused call left nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(menu), fs::directory_iterator()), 1);
    // The path's first parent_path drops the trailing separator and the second reaches the folder
    // above the menu, where "../App" would have landed.
    EXPECT_FALSE(fs::exists(fs::path(menu).parent_path().parent_path() / "App.desktop"));

    // Reading: missing or absent files and folders give the empty text.
    EXPECT_EQ(texts(menu + "none.lnk", 0), "");
    // A folder given as the file also reads as empty.
    EXPECT_EQ(texts(menu, 0), "");
    EXPECT_STREQ(C11_GetShortcutStrings(nullptr, 0), "");
    EXPECT_STREQ(C11_GetShortcutStrings("", 0), "");
}

// Each case overwrites the same other.desktop file and reads four kinds from it. Field codes such
// as %U are dropped and "%%" becomes '%'. Only the first [Desktop Entry] group and its first
// unlocalised key are used. A missing group, missing Exec line or empty file gives empty texts.
TEST_F(ShortcutTest, DesktopEntriesOfOtherProgramsAreReadThroughTheirExecLine)
{
    struct Case {
        const char *what, *entry, *target, *arguments, *workingFolder, *description;
    };
    const Case cases[] = {
        {"field codes dropped, quotes and %% read",
         "[Desktop Entry]\nName=X\nExec=\"/usr/bin/my editor\" --new %U 50%% \"a \\\\\"q\\\\\"\"\n",
         "/usr/bin/my editor", "--new 50% \"a \"q\"\"", "", ""},
        {"CR LF lines, a BOM, blanks around '='",
         "\xEF\xBB\xBF[Desktop Entry]\r\nExec = /bin/app -v\r\nPath = /tmp\r\nComment=C\r\n",
         "/bin/app", "-v", "/tmp", "C"},
        {"only the first group, first key, unlocalised",
         "# a comment\n[Other]\nExec=/wrong\n[Desktop Entry]\nComment[cs]=\xC4\x8C\nComment=E\n"
         "Exec=/right\nExec=/second\n[Desktop Action New]\nPath=/wrong\n",
         "/right", "", "", "E"},
        {"UTF-8 read into the library's code page",
         "[Desktop Entry]\nExec=/opt/\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\n",
         "/opt/\x9Elu\x9Dou\xE8k\xFD", "", "", ""},
        {"no Exec line", "[Desktop Entry]\nName=X\nPath=/tmp\n", "", "", "", ""},
        {"no group", "Exec=/bin/app\n", "", "", "", ""},
        {"empty file", "", "", "", "", ""},
        {"an Exec line of blanks", "[Desktop Entry]\nExec=   \nPath=/p\n", "", "", "/p", ""},
        {"a lone quote and backslash", "[Desktop Entry]\nExec=\"/bin/a b\\\n", "/bin/a b\\", "", "",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = menu + "other.desktop";
        writeFile(file, c.entry);
        EXPECT_EQ(texts(file, C11_SHORTCUT_TARGET), c.target);
        EXPECT_EQ(texts(file, C11_SHORTCUT_ARGUMENTS), c.arguments);
        EXPECT_EQ(texts(file, C11_SHORTCUT_WORKING_FOLDER), c.workingFolder);
        EXPECT_EQ(texts(file, C11_SHORTCUT_DESCRIPTION), c.description);
    }

    // Bytes that are no UTF-8 and no 8-bit text give some text, never a fault.
    const std::string file = menu + "odd.desktop";
    // The explicit length keeps the embedded NUL bytes, which would otherwise end the literal
    // early.
    writeFile(file, std::string("[Desktop Entry]\nExec=/bin/\xFF\xFE\xC3\n\0\0Comment=\x80", 39));
    EXPECT_FALSE(texts(file, C11_SHORTCUT_TARGET).empty());
    // Texts longer than the result keep its first 260 characters.
    writeFile(file, "[Desktop Entry]\nExec=/" + std::string(400, 'a') + "\n");
    // A 401-character target keeps its first 260 characters: the '/' and 259 'a's.
    EXPECT_EQ(texts(file, C11_SHORTCUT_TARGET), "/" + std::string(259, 'a'));
}

TEST(ComponentState, TheLibrarysStartIsAnsweredAlike)
{
    // Each call answers 1, even repeated calls, and again after the matching uninitialize calls.
    EXPECT_EQ(C11_CoInitialize(), 1);
    EXPECT_EQ(C11_CoInitialize(), 1);
    C11_CoUninitialize();
    C11_CoUninitialize();
    EXPECT_EQ(C11_CoInitialize(), 1);
}

}  // namespace
