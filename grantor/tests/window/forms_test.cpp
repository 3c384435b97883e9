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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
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
    EXPECT_EQ(czech.windowTitle(),
              QString::fromUtf8(" [Aktuální uživatel: ").prepend("Grantor") +
                  QString::fromStdString(tavro::platform::loginName()) + "]");
    EXPECT_EQ(czech.listingWindow()->windowTitle(), czech.windowTitle());
    EXPECT_EQ(czech.LabelUser->text(), QString::fromUtf8("Nastavit přístupová práva pro uživatele:"));
    EXPECT_EQ(czech.ButtonRW->text(), QString::fromUtf8("Čtení/Zápis/Změna"));
    EXPECT_EQ(czech.ButtonCancel->text(), "Konec");

    GrantorWindow english(Language::English);
    EXPECT_TRUE(english.windowTitle().startsWith("Grantor [Current user: "));
    EXPECT_EQ(english.LabelResponsibility->text(), "Producer has NO RESPONSIBILITY for your use of this software!!! ");
    EXPECT_EQ(english.ButtonRdOnly->text(), "Read Only Access");
    EXPECT_TRUE(english.CBoxObject->isEditable());

    QPlainTextEdit *memo = english.listingWindow()->findChild<QPlainTextEdit *>("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(english.listingWindow()->size(), QSize(700, 600));
}

TEST_F(FormsTest, InfoShowsTheListingBehindTheLegend)
{
    const std::string top = makeFolder("records");
    GrantorWindow form(Language::English);
    form.CBoxObject->setEditText(QString::fromStdString(top));
    QString shown = listingDuring(form, [&] { click(form.ButtonInfo); });
    QStringList lines = shown.split('\n');
    ASSERT_GE(lines.size(), 12) << shown.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Grantor Quick Help"));
    EXPECT_TRUE(lines[10].startsWith("File system: ") && lines[10].size() > 13) << lines[10].toStdString();
    EXPECT_EQ(lines[11], QString::fromStdString("# file: " + top));
    EXPECT_TRUE(shown.contains("user::rwx"));
}

TEST_F(FormsTest, GrantButtonsGrantAndThenShowTheListing)
{
    GRANTOR_REQUIRE_ACLS();
    struct Case {
        QPushButton *GrantorWindow::*button;
        QString entry;
    } const cases[] = {
        {&GrantorWindow::ButtonRdOnly, "user:nobody:r-x"},
        {&GrantorWindow::ButtonRW, "user:nobody:rwx"},
    };
    const std::string top = makeFolder("practice");
    for (const Case &c : cases) {
        GrantorWindow form(Language::English);
        form.CBoxObject->setEditText(QString::fromStdString(top));
        form.EditUser->setText(QString::fromStdString(kUser));
        QString shown = listingDuring(form, [&] { click(form.*c.button); });
        EXPECT_TRUE(shown.contains(c.entry + "\n")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("default:" + c.entry + "\n")) << shown.toStdString();
    }
}

TEST_F(FormsTest, RefusedInputShowsThePanelAndNoListing)
{
    const std::string top = makeFolder("kept");
    const std::string marker = root.path() + "/marker";
    struct Case {
        std::string object;
        std::string user;
        QPushButton *GrantorWindow::*button;
        QString message;
    } const cases[] = {
        {root.path() + "/missing", kUser, &GrantorWindow::ButtonInfo, "Specified object doesn's exist!"},
        {top, "", &GrantorWindow::ButtonRW, "User name is not defined!"},
        {top, "x;touch " + marker, &GrantorWindow::ButtonRW, "User name is not valid or not known to this system!"},
        {top, "\"" + kUser + "\" ; touch " + marker, &GrantorWindow::ButtonRdOnly,
         "User name is not valid or not known to this system!"},
    };
    for (const Case &c : cases) {
        GrantorWindow form(Language::English);
        form.CBoxObject->setEditText(QString::fromStdString(c.object));
        form.EditUser->setText(QString::fromStdString(c.user));
        QString listing;
        QString panel = panelDuring([&] { listing = listingDuring(form, [&] { click(form.*c.button); }); });
        EXPECT_EQ(panel, c.message) << c.user;
        EXPECT_TRUE(listing.isEmpty()) << listing.toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(FormsTest, AFailedGrantShowsNothingAndExitCloses)
{
    GrantorWindow form(Language::English);
    form.CBoxObject->setEditText("/proc/self/comm");
    form.EditUser->setText(QString::fromStdString(kUser));
    QString listing = listingDuring(form, [&] { click(form.ButtonRdOnly); });
    if (listing.contains("user:nobody"))
        GTEST_SKIP() << "this system's procfs took an ACL entry";
    EXPECT_TRUE(listing.isEmpty()) << listing.toStdString();
    EXPECT_TRUE(form.listingWindow()->MemoListing->toPlainText().endsWith(
        "Unable to complete the action for proc file system!"));

    form.show();
    click(form.ButtonCancel);
    EXPECT_FALSE(form.isVisible());
}

TEST(Start, ALowSystemCodeShowsThePanelAndNoForm)
{
    bool formSeen = false;
    int result = -1;
    QString panel = panelDuring([&] {
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                formSeen = formSeen || w->objectName() == "Form1";
        });
        probe.start(1);
        result = runWindow(Language::Czech, 1999);
    });
    EXPECT_EQ(result, kExitSystemTooOld);
    EXPECT_EQ(panel, QString::fromUtf8("Grantor nelze spustit!\nOperační systém je nekompatibilní!\n"
                                       "Jsou vyžadována MS Windows XP (nebo vyšší)."));
    EXPECT_FALSE(formSeen);
}

TEST(Start, ACurrentSystemRunsTheFormUntilExit)
{
    int result = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<GrantorWindow *>(w); form && form->isVisible()) {
                closer.stop();
                click(form->ButtonCancel);
            }
    });
    closer.start(5);
    result = runWindow(Language::English, C00_GetWindowsInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    closer.stop();
    EXPECT_EQ(result, kExitDone);
}

}  // namespace
}  // namespace grantor::test
