// The choosers beside the fields: the user list from the system's accounts
// and the folder dialog behind the browse button.
#include "grantor_fixture.h"

#include "platform/account_names.h"
#include "platform/user_accounts.h"
#include "support/scoped_env.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>

namespace grantor::test {
namespace {

using GrantorChoosersTest = GrantorTest;

TEST_F(GrantorChoosersTest, TheUserListOffersPeopleBeforeServiceAccounts)
{
    GrantorWindow form(Language::English);
    QStringList offered;
    for (int i = 0; i < form.EditUser->count(); ++i)
        offered << form.EditUser->itemText(i);
    // The list comes from the real system accounts, so only accounts every test system has are
    // named: the login user and root.
    EXPECT_TRUE(offered.contains(QString::fromStdString(tavro::platform::loginName())));
    EXPECT_TRUE(offered.contains("root"));
    EXPECT_TRUE(form.EditUser->isEditable());
    EXPECT_TRUE(form.EditUser->currentText().isEmpty()) << "nobody is named before the user chooses";

    const auto people = tavro::platform::peopleUids();
    // Starting values of -1 and the list's size let a system with no people, or with no service
    // accounts, pass the comparison below.
    qsizetype lastPerson = -1, firstService = offered.size();
    for (const auto &account : tavro::platform::userAccounts()) {
        const qsizetype at = offered.indexOf(QString::fromStdString(account.name));
        // Every system account must be offered; the assertion stops the test, because a missing
        // name would make the index comparison meaningless.
        ASSERT_GE(at, 0) << account.name;
        if (people.contains(account.uid))
            lastPerson = std::max(lastPerson, at);
        else
            firstService = std::min(firstService, at);
    }
    EXPECT_LT(lastPerson, firstService);
    // nobody is checked only where the system has it, since the list is built from this system's
    // accounts.
    if (offered.contains("nobody")) {
        EXPECT_GT(offered.indexOf("nobody"), lastPerson) << "nobody is a service account";
    }
}

TEST_F(GrantorChoosersTest, TypedUserNamesCompleteFromTheList)
{
    GrantorWindow form(Language::English);
    // The form is shown and made active with focus in the field, so the typed keys reach the
    // editable combo box's line edit as they would in use.
    form.show();
    QApplication::setActiveWindow(&form);
    form.EditUser->setFocus();
    QTest::keyClicks(form.EditUser->lineEdit(), "roo");
    EXPECT_EQ(form.EditUser->completer()->currentCompletion(), "root");
}

TEST_F(GrantorChoosersTest, TheFolderDialogStartsAtTheFieldsFolder)
{
    const std::string folder = makeFolder("exams/2026");
    const std::string file = makeFile("exams/2026/ecg.dat");
    // The expected home is a "home" folder in the root, made here so the blank cases have an
    // existing folder to start at.
    const QString home = QString::fromStdString(makeFolder("home"));
    struct Case {
        std::string field;
        QString start;
    } const cases[] = {
        {folder, QString::fromStdString(folder)},
        {folder + "/", QString::fromStdString(folder)},
        {file, QString::fromStdString(folder)},
        {folder + "/missing/deeper", QString::fromStdString(folder)},
        {root.path() + "/missing/folder", QString::fromStdString(root.path())},
        {file + "/below-a-file", QString::fromStdString(folder)},
        {"", home},
        {"   ", home},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startFolderFor(QString::fromStdString(c.field)).toStdString(), c.start.toStdString()) << c.field;
}

TEST_F(GrantorChoosersTest, AnEmptyFieldStartsAtTheHomeOfThePathSystem)
{
    // Under TAVRO_ROOT the home lies in the root, whatever HOME says; a home
    // not yet made gives the nearest folder above it.
    tavro::test::ScopedEnv env;
    const std::string elsewhere = makeFolder("elsewhere");
    env.set("HOME", elsewhere);
    // The home under the root does not exist yet, so the nearest folder above it, the root itself,
    // is expected.
    EXPECT_EQ(startFolderFor({}).toStdString(), root.path());
    const std::string home = makeFolder("home");
    EXPECT_EQ(startFolderFor({}).toStdString(), home);

    // Without it, the user's own home.
    env.unset("TAVRO_ROOT");
    EXPECT_EQ(startFolderFor({}).toStdString(), elsewhere);

    // TAVRO_ROOT is set back before the form is made, so the dialog finds the root's home made
    // above.
    env.set("TAVRO_ROOT", root.path());
    GrantorWindow form(Language::English);
    // An empty object field makes makeFolderDialog start at the home, as startFolderFor({}) does.
    form.CBoxObject->setEditText({});
    EXPECT_EQ(form.makeFolderDialog()->directory().absolutePath().toStdString(), home);
}

TEST_F(GrantorChoosersTest, AChosenFolderFillsTheObjectField)
{
    const std::string start = makeFolder("data");
    const std::string chosen = makeFolder("data/patients");
    GrantorWindow form(Language::Czech);
    form.CBoxObject->setEditText(QString::fromStdString(start));

    // Answers the dialog when it shows: takes `choice`, or cancels without one.
    QString startedAt, title;
    auto browse = [&](const std::string &choice) {
        // The timer polls every 5 ms and answers only a file dialog; it stops once it has found
        // one, so each browse answers exactly one dialog.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            startedAt = dialog->directory().absolutePath();
            title = dialog->windowTitle();
            if (choice.empty())
                return dialog->reject();
            dialog->selectFile(QString::fromStdString(choice));
            static_cast<QDialog *>(dialog)->accept();  // the file dialog's own check of the choice
        });
        answer.start(5);
        // The results are read right after the click, so the dialog has to be answered by the
        // timer while the click is still running.
        QTest::mouseClick(form.ButtonBrowse, Qt::LeftButton);
    };

    browse(chosen);
    EXPECT_EQ(startedAt, QString::fromStdString(start));
    // The form was made in Czech, so the dialog title is expected in Czech as well.
    EXPECT_EQ(title, QString::fromUtf8("Nastavit přístupová práva pro objekt"));
    EXPECT_EQ(form.CBoxObject->currentText(), QString::fromStdString(chosen));

    browse("");
    // The first browse put the chosen folder into the field, and the field is where the next
    // dialog starts.
    EXPECT_EQ(startedAt, QString::fromStdString(chosen)) << "the next dialog starts at the chosen folder";
    EXPECT_EQ(form.CBoxObject->currentText(), QString::fromStdString(chosen)) << "a cancelled dialog changes nothing";

    auto dialog = form.makeFolderDialog();
    // The dialog is set up for choosing folders only, never files.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
}

}  // namespace
}  // namespace grantor::test
