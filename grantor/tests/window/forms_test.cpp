// The forms driven offscreen: the buttons' flows with the listing form and
// the message panel answered from a timer, and the start with its system
// check.
#include "window/program.h"
#include "grantor_fixture.h"

#include "platform/account_names.h"
#include "tavrolib/c00_system.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <filesystem>

namespace grantor::test {
namespace {

using FormsTest = GrantorTest;

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(FormsTest, TheFormsCarryTheTextsOfTheChosenLanguage)
{
    GrantorWindow czech(Language::Czech);
    // The expected title is "Grantor" followed by " [Aktuální uživatel: ", the login name and "]".
    EXPECT_EQ(czech.windowTitle(),
              QString::fromUtf8(" [Aktuální uživatel: ").prepend("Grantor") +
                  QString::fromStdString(tavro::platform::loginName()) + "]");
    // The listing form carries the same title as the main form.
    EXPECT_EQ(czech.listingWindow()->windowTitle(), czech.windowTitle());
    EXPECT_EQ(czech.LabelUser->text(), QString::fromUtf8("Nastavit přístupová práva pro uživatele:"));
    EXPECT_EQ(czech.ButtonRW->text(), QString::fromUtf8("Čtení/Zápis/Změna"));
    EXPECT_EQ(czech.ButtonCancel->text(), "Konec");

    GrantorWindow english(Language::English);
    EXPECT_TRUE(english.windowTitle().startsWith("Grantor [Current user: "));
    EXPECT_EQ(english.LabelResponsibility->text(), "Producer has NO RESPONSIBILITY for your use of this software!!! ");
    EXPECT_EQ(english.ButtonRdOnly->text(), "Read Only Access");
    EXPECT_TRUE(english.CBoxObject->isEditable());
    EXPECT_EQ(english.listingWindow()->size(), QSize(700, 600));
    EXPECT_EQ(english.listingWindow()->ButtonClose->text(), "Close");
    // The listing form's close button follows the form's language too.
    EXPECT_EQ(czech.listingWindow()->ButtonClose->text(), QString::fromUtf8("Zavřít"));
}

// Only listing takes place here, so this test runs without the ACL check.
TEST_F(FormsTest, InfoShowsTheObjectsEntriesAsATable)
{
    const std::string top = makeFolder("records");
    const std::string me = tavro::platform::loginName();
    GrantorWindow form(Language::English);
    form.CBoxObject->setEditText(QString::fromStdString(top));
    ListingSeen shown = listingDuring(form, [&] { click(form.ButtonInfo); });
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.result.isEmpty()) << "no confirmation without a grant: " << shown.result.toStdString();
    EXPECT_EQ(shown.object, QString::fromStdString("Access rights of " + top));
    ASSERT_FALSE(shown.entries.isEmpty());
    // The first row is the owner, named by the login name of the user who made the folder.
    EXPECT_EQ(shown.entries.front(), QString::fromStdString("Owner | " + me + " | read, write, run/enter"));
    // The "who" column is empty for everybody else, so tableRows yields two blanks between the
    // bars.
    EXPECT_TRUE(shown.entries.back().startsWith("Everybody else |  | ")) << shown.entries.join('\n').toStdString();
    // A folder the test has just made carries no default entries, so the defaults table stays
    // hidden.
    EXPECT_FALSE(shown.defaultsShown);
}

TEST_F(FormsTest, GrantButtonsGrantAndThenShowTheListing)
{
    GRANTOR_REQUIRE_ACLS();
    const std::string top = makeFolder("practice");
    const std::string file = makeFile("practice/report.txt");
    struct Case {
        Language language;
        std::string object;
        // A pointer to a member lets one table of cases drive different buttons through
        // form.*c.button.
        QPushButton *GrantorWindow::*button;
        QString entry;
        QString confirmation;
        bool defaults;
    } const cases[] = {
        {Language::English, top, &GrantorWindow::ButtonRdOnly, "User | nobody | read, run/enter",
         QString::fromStdString("User nobody was granted read-only access to the folder " + top +
                                " and everything in it."),
         true},
        {Language::English, top, &GrantorWindow::ButtonRW, "User | nobody | read, write, run/enter",
         QString::fromStdString("User nobody was granted read, write and change access to the folder " + top +
                                " and everything in it."),
         true},
        {Language::Czech, file, &GrantorWindow::ButtonRdOnly, QString::fromUtf8("Uživatel | nobody | čtení"),
         QString::fromUtf8("Uživatel nobody získal přístup pouze pro čtení k souboru ") +
             QString::fromStdString(file) + ".",
         false},
    };
    for (const Case &c : cases) {
        GrantorWindow form(c.language);
        form.CBoxObject->setEditText(QString::fromStdString(c.object));
        form.EditUser->setEditText(QString::fromStdString(kUser));
        ListingSeen shown = listingDuring(form, [&] { click(form.*c.button); });
        // After a grant, the top line of the listing holds the confirmation in the form's
        // language.
        EXPECT_EQ(shown.result, c.confirmation);
        EXPECT_TRUE(shown.entries.contains(c.entry)) << shown.entries.join('\n').toStdString();
        EXPECT_EQ(shown.defaultsShown, c.defaults);
        if (c.defaults) {
            // A folder grant also has to appear among the default entries, so that things made in
            // the folder later inherit it.
            EXPECT_TRUE(shown.defaults.contains(c.entry)) << shown.defaults.join('\n').toStdString();
        }
    }
}

TEST_F(FormsTest, RefusedInputShowsThePanelAndNoListing)
{
    const std::string top = makeFolder("kept");
    const std::string marker = root.path() + "/marker";
    struct Case {
        Language language;
        std::string object;
        std::string user;
        // Each case also chooses the button, since refusals come from listing as well as from
        // granting.
        QPushButton *GrantorWindow::*button;
        QString message;
    } const cases[] = {
        {Language::English, root.path() + "/missing", kUser, &GrantorWindow::ButtonInfo,
         "Specified object doesn't exist!"},
        {Language::Czech, root.path() + "/missing", kUser, &GrantorWindow::ButtonRW,
         QString::fromUtf8("Specifikovaný objekt (složka, soubor) neexistuje!")},
        {Language::English, "", kUser, &GrantorWindow::ButtonInfo,
         "No object given: type or choose a folder or file."},
        {Language::Czech, " ", kUser, &GrantorWindow::ButtonRdOnly,
         QString::fromUtf8("Není zadán objekt: napište nebo vyberte složku či soubor.")},
        {Language::English, top, "", &GrantorWindow::ButtonRW, "User name is not defined!"},
        {Language::English, top, "x;touch " + marker, &GrantorWindow::ButtonRW,
         "User name is not valid or not known to this system!"},
        {Language::English, top, "\"" + kUser + "\" ; touch " + marker, &GrantorWindow::ButtonRdOnly,
         "User name is not valid or not known to this system!"},
    };
    for (const Case &c : cases) {
        GrantorWindow form(c.language);
        form.CBoxObject->setEditText(QString::fromStdString(c.object));
        form.EditUser->setEditText(QString::fromStdString(c.user));
        ListingSeen listing;
        // The panel poll wraps the listing poll; it closes the panel as soon as it shows, well
        // inside the inner poll's 20-tick limit for a foreign window.
        QString panel = panelDuring([&] { listing = listingDuring(form, [&] { click(form.*c.button); }); });
        EXPECT_EQ(panel, c.message) << c.object << " / " << c.user;
        // A refused input must end at the panel; the listing form must not open after it closes.
        EXPECT_FALSE(listing.shown);
    }
    // The marker is checked after all cases, so neither user name carrying shell text was run as a
    // command.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(FormsTest, AFailedGrantShowsNothingAndExitCloses)
{
    GrantorWindow form(Language::English);
    form.CBoxObject->setEditText("/proc/self/comm");
    form.EditUser->setEditText(QString::fromStdString(kUser));
    // /proc/self/comm is expected to refuse an ACL entry, so the grant fails and no listing should
    // show.
    ListingSeen listing = listingDuring(form, [&] { click(form.ButtonRdOnly); });
    if (listing.entries.filter("nobody").size() > 0)
        GTEST_SKIP() << "this system's procfs took an ACL entry";
    EXPECT_FALSE(listing.shown);

    form.show();
    // The form is shown first, so the check that Cancel hides it proves something.
    click(form.ButtonCancel);
    EXPECT_FALSE(form.isVisible());
}

// Without the listing tool the listing form tells why instead of a table.
TEST_F(FormsTest, AFailedListingShowsWhyInsteadOfTheTables)
{
    const std::string top = makeFolder("no tools");
    const QByteArray path = qgetenv("PATH");
    // PATH points at the root, which holds no getfacl, so the listing tool cannot be found.
    qputenv("PATH", QByteArray::fromStdString(root.path()));
    GrantorWindow form(Language::English);
    form.CBoxObject->setEditText(QString::fromStdString(top));
    ListingSeen shown = listingDuring(form, [&] { click(form.ButtonInfo); });
    // PATH is restored right after the action and before any ASSERT, which would return early and
    // leave PATH broken for later tests.
    qputenv("PATH", path);
    ASSERT_TRUE(shown.shown);
    // The failure replaces the tables: the top line names the object and the failed action, and
    // the object label stays empty.
    EXPECT_TRUE(shown.result.startsWith(QString::fromStdString("Object: " + top + "\nUnable to complete the action for ")))
        << shown.result.toStdString();
    EXPECT_TRUE(shown.result.contains("The tool getfacl is not installed")) << shown.result.toStdString();
    EXPECT_TRUE(shown.object.isEmpty());
    EXPECT_FALSE(form.listingWindow()->TableAccess->isVisible());
}

TEST_F(FormsTest, EnterShowsTheRightsAndEscapeCloses)
{
    const std::string top = makeFolder("by keys");
    GrantorWindow form(Language::English);
    form.show();
    // Info is the form's default button, so Return in the object field runs it.
    EXPECT_TRUE(form.ButtonInfo->isDefault());
    form.CBoxObject->setEditText(QString::fromStdString(top));
    ListingSeen shown = listingDuring(form, [&] { QTest::keyClick(form.CBoxObject->lineEdit(), Qt::Key_Return); });
    EXPECT_EQ(shown.object, QString::fromStdString("Access rights of " + top));
    // After the listing closes, the main form stays open.
    EXPECT_TRUE(form.isVisible());

    QApplication::setActiveWindow(&form);
    form.EditUser->setFocus();
    // The tab order runs through every control and wraps back to the user field; isAncestorOf also
    // accepts focus on the line edit inside an editable combo box.
    QWidget *const expected[] = {form.EditUser,     form.CBoxObject,   form.ButtonBrowse, form.ButtonInfo,
                                 form.ButtonRW,     form.ButtonRdOnly, form.ButtonHelp,   form.ButtonCancel,
                                 form.EditUser};
    for (QWidget *next : expected) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == next || next->isAncestorOf(focus))
            << "expected " << next->objectName().toStdString() << ", focus on " << focus->objectName().toStdString();
        // Tab is sent to whatever widget has focus, so each step moves on from where the last one
        // ended.
        QTest::keyClick(focus, Qt::Key_Tab);
    }

    // Escape closes the main form just as Cancel does.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(Start, ALowSystemCodeShowsThePanelAndNoForm)
{
    // The probe ticks every millisecond and records whether any top-level widget named "Form1"
    // appears while the panel is up.
    bool formSeen = false;
    int result = -1;
    QString panel = panelDuring([&] {
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                formSeen = formSeen || w->objectName() == "Form1";
        });
        probe.start(1);
        // With the code 1999, runWindow only shows the panel and returns kExitSystemTooOld,
        // without building the form.
        result = runWindow(Language::Czech, 1999);
    });
    EXPECT_EQ(result, kExitSystemTooOld);
    EXPECT_EQ(panel, QString::fromUtf8("Grantor nelze spustit!\nOperační systém je nekompatibilní!\n"
                                       "Jsou vyžadována MS Windows XP (nebo vyšší)."));
    EXPECT_FALSE(formSeen);
}

TEST(Start, MessageTitlesAreTheProgramsNameWithoutABlank)
{
    for (Language language : {Language::English, Language::Czech})
        for (auto show : {&showPanel, &showMessage}) {
            QString title;
            panelDuring([&] {
                QTimer look;
                QObject::connect(&look, &QTimer::timeout, [&] {
                    // Only the first title seen is kept, so later ticks cannot overwrite it after
                    // the panel starts to close.
                    if (QWidget *panel = QApplication::activeModalWidget(); panel && title.isEmpty())
                        title = panel->windowTitle();
                });
                look.start(1);
                // The panel poll closes the panel, so show returns and the test goes on.
                show(language, QStringLiteral("text"));
            });
            EXPECT_EQ(title.toStdString(), "Grantor");
        }
}

TEST(Start, ACurrentSystemRunsTheFormUntilExit)
{
    int result = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<GrantorWindow *>(w); form && form->isVisible()) {
                // The closer stops before clicking, so Cancel is clicked only once, on the first
                // visible form.
                closer.stop();
                click(form->ButtonCancel);
            }
    });
    closer.start(5);
    // The code comes from C00_GetWindowsInfo itself, so the system check passes and runWindow runs
    // the form until Cancel ends it.
    result = runWindow(Language::English, C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    closer.stop();
    // A form closed with Cancel makes runWindow return kExitDone.
    EXPECT_EQ(result, kExitDone);
}

}  // namespace
}  // namespace grantor::test
