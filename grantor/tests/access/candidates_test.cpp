// The object list: folders of the database program from the registry store
// and its INI file, in their order, existing ones only, each once.
#include "access/candidates.h"
#include "grantor_fixture.h"
#include "support/test_files.h"

#include "tavrolib/c17_registry.h"

#include <QComboBox>

namespace grantor::test {
namespace {

// Registry value identifiers passed to store() for the program folder and the database folder.
constexpr int32_t kExePath = 0x208002;
constexpr int32_t kDbPath = 0x208003;

// Each test starts from the fixture's empty root, so only the values stored here are in the
// registry.
class CandidatesTest : public GrantorTest {
protected:
    void store(const char *product, int32_t which, const std::string &value)
    {
        // Copied because value is const, and data() on the copy gives a writable char pointer for
        // the registry call.
        std::string text = value;
        ASSERT_TRUE(C17_GetSetDelRegister(TAVRO_REG_WRITE, which, nullptr, text.data(), 0, nullptr, "TAVRO", 0,
                                          product, 0));
    }
};

TEST_F(CandidatesTest, WithoutRegistryEntriesTheListIsEmpty)
{
    // With nothing stored the list is empty, and the window's object box has no items and no text.
    EXPECT_TRUE(candidateFolders().empty());
    GrantorWindow form(Language::English);
    EXPECT_EQ(form.CBoxObject->count(), 0);
    EXPECT_TRUE(form.CBoxObject->currentText().isEmpty());
}

TEST_F(CandidatesTest, ProgramFoldersComeBeforeDatabaseFoldersEachOnce)
{
    const std::string program = makeFolder("opt/kartex");
    const std::string edition = makeFolder("opt/kartexv");
    const std::string database = makeFolder("data/db");
    const std::string unused = makeFolder("data/registry-db");
    // The trailing '/' is stored on purpose; the expected list holds the folder without it.
    store("kartex", kExePath, program + "/");
    store("kartex", kDbPath, unused);  // the INI file's value wins
    tavro::test::writeFile(program + "/kartex.ini", "[General]\r\nDb00Path=" + database + "\r\n");
    // The edition's program folder is stored without a slash, so both forms are tested.
    store("kartexv", kExePath, edition);
    store("kartexv", kDbPath, program);  // the same folder again

    const std::vector<std::string> expected{program, edition, database};
    // Order: each product's program folder, then the database folder; kartexv's database value
    // repeats program and is dropped.
    EXPECT_EQ(candidateFolders(), expected);
    GrantorWindow form(Language::English);
    ASSERT_EQ(form.CBoxObject->count(), 3);
    // The first candidate becomes the box's current text.
    EXPECT_EQ(form.CBoxObject->currentText().toStdString(), program);
    EXPECT_EQ(form.CBoxObject->itemText(2).toStdString(), database);
}

TEST_F(CandidatesTest, MissingFoldersAndEmptyValuesAreLeftOut)
{
    const std::string database = makeFolder("data/with blank");
    // A path that does not exist is left out, and so are the empty values.
    store("kartex", kExePath, root.path() + "/opt/missing");
    store("kartex", kDbPath, "");
    store("kartexv", kExePath, "");
    // A Windows-style path with backslashes and a trailing backslash still resolves to the folder
    // made above.
    store("kartexv", kDbPath, root.path() + "\\data\\with blank\\");
    EXPECT_EQ(candidateFolders(), std::vector<std::string>{database});
}

// The practice's database folder from the site settings is offered for an
// installed database program that names none of its own.
TEST_F(CandidatesTest, TheSiteDatabaseFolderFillsInWhereNoneIsNamed)
{
    const std::string program = makeFolder("opt/kartex");
    const std::string site = makeFolder("srv/practice-db");
    store("kartex", kExePath, program);
    // The site file lives under the test root, so this setting reaches only this test.
    tavro::test::writeFile(root.path() + "/etc/tavro/site.d/database.ini", "[GENERAL]\nDb00Path=" + site + "/\n");
    EXPECT_EQ(candidateFolders(), (std::vector<std::string>{program, site}));

    const std::string own = makeFolder("data/own");
    store("kartex", kDbPath, own);
    EXPECT_EQ(candidateFolders(), (std::vector<std::string>{program, own}))
        << "the program's own folder wins, and the edition that is not installed offers none";
}

}  // namespace
}  // namespace grantor::test
