// One language per window: the main form, the listing form and the folder
// dialog, with Czech and with English chosen, show no text of the other
// language (grantor's text table and common words of both); F1 opens the
// help of the language with the desktop's program (a stand-in xdg-open
// first on the PATH), and says where the file is when nothing opens it.
// Screenshots: grantor_<form>_<letter>.png in the tests' build folder.
#include "window/forms.h"
#include "grantor_fixture.h"

#include "window_texts.h"

#include "panels/library_text.h"
#include "platform/account_names.h"
#include "support/scoped_env.h"
#include "support/test_files.h"
#include "tavrolib/c04_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <sys/stat.h>

namespace grantor::test {
namespace {

namespace wt = tavro::window_texts;

const Language kLanguages[] = {Language::Czech, Language::English};

class WindowLanguageTest : public GrantorTest {
protected:
    // Names that are the same in every language: the login, the offered
    // users and folders, the test's own paths.
    QStringList names(const GrantorWindow &form) const
    {
        QStringList allowed{QString::fromStdString(tavro::platform::loginName()), "...", "OK", "Info"};
        for (const QComboBox *box : {form.EditUser, form.CBoxObject})
            for (int i = 0; i < box->count(); ++i)
                allowed << box->itemText(i);
        return allowed;
    }

    // The texts of `window` that belong to the other language than `language`.
    static QStringList foreign(const QWidget &window, Language language, const QStringList &allowed)
    {
        static const std::vector<wt::Table> tables{wt::readTable(GRANTOR_TEXTS_SOURCE)};
        QStringList shown = wt::visibleTexts(&window);
        // A text that names the test's root is a path, not words.
        for (QString &text : shown)
            if (text.contains(QStringLiteral("/tmp")) || text.contains(QStringLiteral("test-root")))
                text.clear();
        shown.removeAll(QString());
        return wt::foreignTexts(shown, languageLetter(language), tables, allowed);
    }

    static std::string shot(const std::string &form, Language language)
    {
        return std::string(GRANTOR_SCREENSHOTS "/grantor_") + form + "_" + languageLetter(language) + ".png";
    }
};

TEST_F(WindowLanguageTest, EveryFormSpeaksOnlyTheChosenLanguage)
{
    const std::string top = makeFolder("records");
    makeFolder("records/2026");  // a row in the folder dialog's list
    for (Language language : kLanguages) {
        SCOPED_TRACE(languageLetter(language));
        GrantorWindow form(language);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(foreign(form, language, names(form)), QStringList());
        EXPECT_TRUE(form.grab().save(QString::fromStdString(shot("main", language))));
        // A text of the other language is caught.
        const Language other = language == Language::Czech ? Language::English : Language::Czech;
        form.ButtonCancel->setText(texts(other).exit);
        EXPECT_EQ(foreign(form, language, names(form)), QStringList{texts(other).exit});
        form.ButtonCancel->setText(texts(language).exit);

        // The listing form with a grant's confirmation, both tables and the
        // rights in words, as a grant shows it.
        ListingWindow &listing = *form.listingWindow();
        const AclListing acl = parseAclListing(QStringLiteral("# file: %1\n# owner: root\n# group: staff\n"
                                                              "user::rwx\nuser:nobody:rw-\t#effective:r--\n"
                                                              "group::r-x\nmask::r-x\nother::---\n"
                                                              "default:user::rwx\ndefault:group::r-x\n"
                                                              "default:other::---\n")
                                                   .arg(QString::fromStdString(top)));
        listing.showListing(acl, "ext4", true,
                            grantConfirmation(language, Action::ReadOnly, "nobody", QString::fromStdString(top), true));
        listing.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&listing));
        EXPECT_EQ(foreign(listing, language, names(form) << "nobody" << "root" << "staff" << "ext4"), QStringList());
        EXPECT_TRUE(listing.grab().save(QString::fromStdString(shot("listing", language))));
        listing.showFailure(failureLines(language, QString::fromStdString(top), "ext4").join('\n'));
        EXPECT_EQ(foreign(listing, language, names(form) << "ext4"), QStringList());
        listing.hide();

        // Qt's own folder dialog follows the language too.
        std::unique_ptr<QFileDialog> dialog = form.makeFolderDialog();
        dialog->setDirectory(QString::fromStdString(top));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(foreign(*dialog, language, names(form) << "records"), QStringList());
        // Its list names the folder's type and writes its time in the language too.
        auto *list = dialog->findChild<QTreeView *>("treeView");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }, 10000));
        const QModelIndex row = list->model()->index(0, 0, list->rootIndex());
        EXPECT_EQ(row.siblingAtColumn(2).data().toString(),
                  language == Language::Czech ? QString::fromUtf8("Složka") : QStringLiteral("Folder"));
        EXPECT_EQ(row.siblingAtColumn(3).data().toString(),
                  QLocale().toString(QFileInfo(QString::fromStdString(top + "/2026")).lastModified(),
                                     QLocale::ShortFormat));
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(shot("folder_dialog", language))));
        dialog->reject();
        // Numbers and dates are written the language's way.
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), language == Language::Czech ? QString::fromUtf8("1\u00a0234,5")
                                                                                 : QStringLiteral("1,234.5"));
    }
}

TEST_F(WindowLanguageTest, TheTableHasEveryTextInBothLanguages)
{
    const wt::Table table = wt::readTable(GRANTOR_TEXTS_SOURCE);
    ASSERT_FALSE(table.english.empty());
    for (const auto &[number, text] : table.english)
        EXPECT_TRUE(table.czech.count(number)) << "no Czech text " << number;
    for (const auto &[number, text] : table.czech)
        EXPECT_TRUE(table.english.count(number)) << "no English text " << number;
    // Every text the forms use is in the table: none is the library's placeholder.
    for (Language language : kLanguages) {
        const Texts &t = texts(language);
        for (const QString *text : {&t.title, &t.adminNote, &t.exit, &t.help, &t.close, &t.effective,
                                    &t.helpNotShown, &t.helpFileIs, &t.noHelpFile})
            EXPECT_FALSE(text->isEmpty() || text->startsWith("#id")) << text->toStdString();
        EXPECT_EQ(legendLines(language, "ext4").size(), 11);
    }
}

class HelpKeyTest : public WindowLanguageTest {
protected:
    void SetUp() override
    {
        record = root.path() + "/opened.txt";
        const std::string program = tavro::test::writeFile(
            root.path() + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$FAKE_RECORD\"\nexit ${FAKE_EXIT:-0}\n");
        ::chmod(program.c_str(), 0700);
        env.set("PATH", root.path() + "/bin:" + qgetenv("PATH").toStdString());
        env.set("FAKE_RECORD", record);
    }

    // Presses F1 (or the help button) in a form of `language`: the texts of
    // the message panel it opened (none when it opened none), which speaks
    // the form's language.
    QStringList pressHelp(Language language, bool button = false)
    {
        GrantorWindow form(language);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QStringList shown;
        panelDuring([&] {
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, [&] {
                if (QWidget *panel = QApplication::activeModalWidget(); panel && shown.isEmpty())
                    shown = wt::visibleTexts(panel);
            });
            look.start(1);
            if (button)
                QTest::mouseClick(form.ButtonHelp, Qt::LeftButton);
            else
                QTest::keyClick(&form, Qt::Key_F1);
        });
        return shown;
    }

    std::string opened()
    {
        std::string text = std::filesystem::exists(record) ? tavro::test::readFile(record) : std::string();
        std::filesystem::remove(record);
        return text;
    }

    tavro::test::ScopedEnv env;
    std::string record;
};

TEST_F(HelpKeyTest, F1OpensTheHelpOfTheLanguageWithTheDesktopsProgram)
{
    const std::string folder = std::string(C04_GetApplicationPath());
    EXPECT_EQ(pressHelp(Language::Czech), QStringList());
    EXPECT_EQ(opened(), folder + "grantor_C.html\n");
    EXPECT_EQ(pressHelp(Language::English, true), QStringList());
    EXPECT_EQ(opened(), folder + "grantor_E.html\n");
}

TEST_F(HelpKeyTest, WithoutABrowserAMessageSaysWhereTheHelpIs)
{
    env.set("FAKE_EXIT", "3");  // xdg-open: no program for the file
    const QString file = QString::fromStdString(std::string(C04_GetApplicationPath()) + "grantor_C.html");
    const QString panel = pressHelp(Language::Czech).join('\n');
    EXPECT_TRUE(panel.contains(texts(Language::Czech).helpNotShown + "\n\n" + texts(Language::Czech).helpFileIs +
                               "\n" + file))
        << panel.toStdString();
    EXPECT_FALSE(panel.contains("???"));
    EXPECT_EQ(wt::foreignTexts(panel.split('\n'), 'C', {wt::readTable(GRANTOR_TEXTS_SOURCE)}, {file}), QStringList());
}

TEST_F(HelpKeyTest, WithoutAHelpFileAMessageSaysSo)
{
    // grantor's texts are read already; its help files are not where the program is now.
    texts(Language::English);
    const std::string own = C04_GetApplicationPathFileExe();
    C04_SetApplicationPathFile((makeFolder("elsewhere") + "/grantor").c_str());
    const QStringList panel = pressHelp(Language::English);
    C04_SetApplicationPathFile(own.c_str());
    EXPECT_TRUE(panel.contains(texts(Language::English).noHelpFile)) << panel.join('|').toStdString();
    EXPECT_EQ(opened(), "");
}

}  // namespace
}  // namespace grantor::test
