// The access routine on real access-control lists: grants on folders and
// files, what new files inherit, user names that must never reach the
// tool, a file system without ACLs, and how a listing is decoded.
#include "access/tool.h"
#include "grantor_fixture.h"
#include "support/scoped_env.h"
#include "support/test_files.h"

#include "tavrolib/c04_paths.h"

#include <filesystem>

namespace grantor::test {
namespace {

// Messages the routine would have shown.
struct Notes {
    // Every message the routine would have shown to the user, in order.
    QStringList shown;
    std::function<void(const QString &)> sink()
    {
        // Captures this, so a Notes object must outlive every tool that uses its sink.
        return [this](const QString &text) { shown << text; };
    }
};

bool has(const std::string &acl, const std::string &entry)
{
    // A plain substring search; the tests append "\n" where the whole rights field must match.
    return acl.find(entry) != std::string::npos;
}

using AccessToolTest = GrantorTest;

TEST_F(AccessToolTest, GrantsReachTheWholeTreeAndNewFilesInheritThem)
{
    GRANTOR_REQUIRE_ACLS();
    const std::string top = makeFolder("db folder");
    const std::string file = makeFile("db folder/record.dat");
    const std::string sub = makeFolder("db folder/sub");
    Notes notes;
    AccessTool tool(Language::English, notes.sink());
    const QString object = QString::fromStdString(top);

    // A read-only grant on a folder goes to the whole tree: r-X gives x only to folders, so the
    // file gets r-- while folders get r-x and a default entry.
    RunResult readOnly = tool.run(object, QString::fromStdString(kUser), Action::ReadOnly, false);
    EXPECT_EQ(readOnly.status, RunStatus::Done) << readOnly.text.toStdString();
    EXPECT_TRUE(has(aclOf(top), "user:nobody:r-x\n")) << aclOf(top);
    EXPECT_TRUE(has(aclOf(top), "default:user:nobody:r-x\n")) << aclOf(top);
    EXPECT_TRUE(has(aclOf(file), "user:nobody:r--\n")) << aclOf(file);
    EXPECT_TRUE(has(aclOf(sub), "default:user:nobody:r-x\n")) << aclOf(sub);

    // A second grant on the same tree replaces the user's entries instead of adding new ones.
    RunResult readWrite = tool.run(object, QString::fromStdString(kUser), Action::ReadWrite, false);
    EXPECT_EQ(readWrite.status, RunStatus::Done) << readWrite.text.toStdString();
    EXPECT_TRUE(has(aclOf(file), "user:nobody:rw-\n")) << aclOf(file);
    EXPECT_TRUE(has(aclOf(sub), "default:user:nobody:rwx\n")) << aclOf(sub);
    EXPECT_FALSE(has(aclOf(sub), "user:nobody:r-x")) << "the read-only entries are replaced: " << aclOf(sub);

    // A file created after the grant inherits from the sub folder's default entry; only "rw" is
    // checked, because the file's own mode can limit the rest.
    const std::string later = makeFile("db folder/sub/later.dat");
    EXPECT_TRUE(has(aclOf(later), "user:nobody:rw")) << aclOf(later);
    // A successful run shows no message.
    EXPECT_TRUE(notes.shown.isEmpty()) << notes.shown.join('|').toStdString();
}

TEST_F(AccessToolTest, AFileGetsTheAccessEntryOnly)
{
    GRANTOR_REQUIRE_ACLS();
    const std::string file = makeFile("single.txt");
    AccessTool tool(Language::English, [](const QString &) {});
    RunResult result = tool.run(QString::fromStdString(file), QString::fromStdString(kUser), Action::ReadOnly, false);
    EXPECT_EQ(result.status, RunStatus::Done) << result.text.toStdString();
    EXPECT_TRUE(has(aclOf(file), "user:nobody:r--\n")) << aclOf(file);
}

TEST_F(AccessToolTest, NamesThatWouldRunCommandsOrAddEntriesNeverReachTheTool)
{
    GRANTOR_REQUIRE_ACLS();
    const std::string top = makeFolder("shared");
    const std::string marker = root.path() + "/marker";
    const std::string before = aclOf(top);
    // Names that hold shell commands or extra ACL entries; each must be refused before any tool
    // runs.
    const std::string names[] = {
        "x;touch " + marker,
        kUser + "; touch " + marker,
        "\"" + kUser + "\" $(touch " + marker + ")",
        "`touch " + marker + "`",
        kUser + " && touch " + marker,
        kUser + ",u:root:---",
        kUser + ",d:u:root:---",
    };
    for (const std::string &name : names) {
        Notes notes;
        AccessTool tool(Language::English, notes.sink());
        // show is set, yet nothing is listed, because the user check comes first.
        RunResult result = tool.run(QString::fromStdString(top), QString::fromStdString(name), Action::ReadWrite, true);
        EXPECT_EQ(result.status, RunStatus::BadUser) << name;
        // Exactly one message per refusal: the bad-user text.
        EXPECT_EQ(notes.shown, QStringList{messages(Language::English).badUser}) << name;
    }
    // No command in a name ran, and the folder's ACL is unchanged.
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(aclOf(top), before);
}

TEST_F(AccessToolTest, MissingObjectsAndUsersStopBeforeAnythingRuns)
{
    // Runs in Czech, so each expected message is the Czech text.
    const std::string top = makeFolder("here");
    struct Case {
        std::string object;
        std::string user;
        Action action;
        RunStatus status;
        QString message;
    } const cases[] = {
        {root.path() + "/missing", kUser, Action::ReadWrite, RunStatus::NoObject,
         QString::fromUtf8("Specifikovaný objekt (složka, soubor) neexistuje!")},
        {"", kUser, Action::List, RunStatus::NoObject,
         QString::fromUtf8("Není zadán objekt: napište nebo vyberte složku či soubor.")},
        {"  ", kUser, Action::ReadOnly, RunStatus::NoObject,
         QString::fromUtf8("Není zadán objekt: napište nebo vyberte složku či soubor.")},
        {top, "", Action::ReadOnly, RunStatus::NoUser, QString::fromUtf8("Není definováno uživatelské jméno!")},
        {top, "tavro-no-such-user", Action::ReadOnly, RunStatus::BadUser,
         QString::fromUtf8("Uživatelské jméno je neplatné nebo je systém nezná!")},
    };
    for (const Case &c : cases) {
        Notes notes;
        AccessTool tool(Language::Czech, notes.sink());
        RunResult result = tool.run(QString::fromStdString(c.object), QString::fromStdString(c.user), c.action, true);
        EXPECT_EQ(result.status, c.status) << c.object << " / " << c.user;
        // The routine stops before writing the object and failure lines, so text stays empty.
        EXPECT_TRUE(result.text.isEmpty()) << result.text.toStdString();
        EXPECT_EQ(notes.shown, QStringList{c.message}) << c.object << " / " << c.user;
    }
}

// procfs takes no ACL entries: the grant fails, changes nothing, and the
// failure names the file system.
TEST_F(AccessToolTest, AFileSystemWithoutAclsReportsTheFailure)
{
    // If this system's procfs accepts the entry, the test is skipped rather than failed.
    const std::string object = "/proc/self/comm";
    const std::string before = aclOf(object);
    Notes notes;
    AccessTool tool(Language::English, notes.sink());
    RunResult result = tool.run(QString::fromStdString(object), QString::fromStdString(kUser), Action::ReadOnly, false);
    if (result.status == RunStatus::Done)
        GTEST_SKIP() << "this system's procfs took an ACL entry";
    EXPECT_EQ(result.status, RunStatus::Failed);
    // The failure text is the two failure lines joined by '\n', naming the file system as
    // fileSystemOf reports it.
    EXPECT_EQ(result.text, "Object: /proc/self/comm\nUnable to complete the action for proc file system!");
    // A tool failure goes into the memo text, not to notify.
    EXPECT_TRUE(notes.shown.isEmpty());
    EXPECT_EQ(aclOf(object), before);
}

// Without the acl package the tools are missing: the memo's failure lines
// name the tool and the package, in the language of the window.
TEST_F(AccessToolTest, AMissingToolIsNamedWithItsPackage)
{
    const std::string object = makeFolder("db");
    const std::string emptyPath = makeFolder("no tools");
    tavro::test::ScopedEnv env;
    // PATH points at an empty folder, so neither setfacl nor getfacl can be found.
    env.set("PATH", emptyPath);
    for (auto [language, expected] : {std::pair{Language::English, "The tool setfacl is not installed"},
                                      std::pair{Language::Czech, "Nástroj getfacl není nainstalován"}}) {
        Notes notes;
        AccessTool tool(language, notes.sink());
        // English runs a grant, which needs setfacl; Czech runs a listing, which needs getfacl.
        // Each message must name the tool that was actually wanted.
        const Action action = language == Language::English ? Action::ReadWrite : Action::List;
        RunResult result = tool.run(QString::fromStdString(object), QString::fromStdString(kUser), action, true);
        EXPECT_EQ(result.status, RunStatus::Failed);
        const QStringList lines = result.text.split('\n');
        // Three lines: the object, the failure on the file system, and the line about the missing
        // tool and its package.
        ASSERT_EQ(lines.size(), 3) << result.text.toStdString();
        EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8(expected))) << result.text.toStdString();
        EXPECT_TRUE(lines[2].endsWith(" acl.")) << result.text.toStdString();
        EXPECT_TRUE(notes.shown.isEmpty()) << notes.shown.join('|').toStdString();
    }
}

TEST_F(AccessToolTest, AListingComesBehindTheLegendAndItsFileIsRemoved)
{
    // A folder name outside ASCII checks that the listing is decoded as UTF-8 when no table is
    // given.
    const std::string top = makeFolder("žluťoučký kůň");
    AccessTool tool(Language::English, [](const QString &) {});
    RunResult result = tool.run(QString::fromUtf8(top.c_str()), {}, Action::List, true);
    ASSERT_EQ(result.status, RunStatus::Done) << result.text.toStdString();
    QStringList lines = result.text.split('\n');
    ASSERT_GE(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith("Grantor Quick Help ====="));
    EXPECT_EQ(lines[9], QString(81, '='));
    EXPECT_EQ(lines[10], "File system: " + fileSystemOf(top));
    EXPECT_FALSE(fileSystemOf(top).isEmpty());
    EXPECT_EQ(lines[11], QString::fromUtf8(("# file: " + top).c_str()));
    // The temporary listing file is deleted after the run.
    EXPECT_FALSE(std::filesystem::exists(listingFile()));
}

TEST(CharacterTables, AnOverrideTranslatesTheHighBytesBeforeTheCodePage)
{
    tavro::test::TempRoot root;
    const std::string folder = root.path() + "/app/";
    // Without grantor.cpt there is no table.
    EXPECT_FALSE(loadCharacterTable(folder));
    // Three bytes only: 0x80 -> 'A', 0x81 -> 0x8A (Š in Windows-1250), 0x82 -> 'C'; the rest stays.
    tavro::test::writeFile(folder + "grantor.cpt", "A\x8A" "C");
    auto table = loadCharacterTable(folder);
    ASSERT_TRUE(table);
    // Index 0 holds the translation of byte 0x80.
    EXPECT_EQ((*table)[0], 'A');
    // Positions past the file's three bytes keep the identity: index 3 is 0x83 and index 127 is
    // 0xFF.
    EXPECT_EQ((*table)[3], 0x83);
    EXPECT_EQ((*table)[127], 0xFF);
    // Bytes the file leaves alone, such as 0x9E, pass through untranslated to the code page read.
    EXPECT_EQ(decodeListing("x\x80\x81\x82\x9E", table), QString::fromUtf8("xAŠCž"));
    // Without a table the bytes are read as UTF-8.
    EXPECT_EQ(decodeListing("# file: /data/žluť", std::nullopt), QString::fromUtf8("# file: /data/žluť"));
}

TEST_F(AccessToolTest, TheApplicationFoldersTableIsUsedForTheListing)
{
    // Saves the real application path so it can be restored after the run.
    const std::string own = C04_GetApplicationPathFileExe();
    // The table is looked up in the application's folder, so this points it at root/app/.
    C04_SetApplicationPathFile((root.path() + "/app/grantor").c_str());
    // Every entry is '.', so each byte from 128 to 255 in the listing becomes a dot.
    tavro::test::writeFile(root.path() + "/app/grantor.cpt", std::string(128, '.'));
    // In UTF-8 "ž" is two bytes, both above 127, so the listing shows the folder as "..".
    const std::string top = makeFolder("ž");
    AccessTool tool(Language::English, [](const QString &) {});
    RunResult result = tool.run(QString::fromUtf8(top.c_str()), {}, Action::List, true);
    // The path is restored before the check, so a failed expectation does not leave the changed
    // application path to later tests.
    C04_SetApplicationPathFile(own.c_str());
    EXPECT_TRUE(result.text.contains(QString::fromStdString("# file: " + root.path() + "/..\n")))
        << result.text.toStdString();
}

}  // namespace
}  // namespace grantor::test
