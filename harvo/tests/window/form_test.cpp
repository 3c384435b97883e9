// The window offscreen: its options from the command line, the required
// contact fields, a whole collect with a screenshot of the finished state,
// the personal-data question, saving and the work file's end.
#include "installation_fixture.h"
#include "window_work.h"

#include "window/form.h"
#include "panels/library_text.h"
#include "support/scoped_env.h"
#include "support/test_files.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c17_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace harvo::test {
namespace {

// Passed to C10_GetString with 1 to read the text of the message panel now shown; a null result
// means no panel is open, which the polling below relies on.
constexpr int kPanelText = 0x8001;

// Runs `action`; when it opens the message panel, the panel's text is taken
// and the panel answered with `answer`. The text, or empty when none opened.
QString answerPanel(const std::function<void()> &action, int answer)
{
    QString text;
    // Polls every 5 ms. The timer can only fire while action() runs an event loop, as a modal
    // panel does; an action that returns without opening one leaves the timer unfired and the
    // result empty.
    QTimer timer;
    timer.setInterval(5);
    // Captures by reference, which holds because the timer lives in this frame and dies at return.
    // The timer is never stopped, so if one action opens two panels in turn, both are answered and
    // text keeps the last one's.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (const char *shown = C10_GetString(kPanelText, 1)) {
            text = tavro::panels::fromLibrary(shown);
            // The tests below answer with 1 for Yes, 2 for No and 0 for a panel closed without a
            // choice.
            C10_Close(answer);
        }
    });
    timer.start();
    action();
    return text;
}

class HarvoFormTest : public InstallationTest {
protected:
    // Clears the command line after each test, so options set by one test's C00_CmdLineInit cannot
    // reach a later window or formOptionsFromCommandLine call.
    void TearDown() override { C00_CmdLineInit(nullptr, 0); }

    // A form with every contact field filled.
    static void fillContacts(CollectorWindow &form)
    {
        // With all four fields filled, a required-contacts window can start a collect without the
        // missing-fields panel; the worker's contact later appears verbatim in the report.
        form.EditCustomer->setText(QStringLiteral("Clinic"));
        form.EditCustomerContact->setText(QStringLiteral("clinic@example.org"));
        form.EditWorker->setText(QStringLiteral("Petr"));
        form.EditWorkerContact->setText(QStringLiteral("+420 123"));
    }
};

TEST_F(HarvoFormTest, OptionsFromTheCommandLine)
{
    struct Case {
        const char *line;
        const char *customer;
        Language language;
        bool required, ask;
    };
    // Read together: "/u:" and "/w:" are joined as "Clinic / Reception", "/w:" alone is the whole
    // customer, contacts stay required unless "/ce" is given, and only "/pd" turns on the
    // personal-data question.
    const Case cases[] = {
        {"/u:Clinic /w:Reception", "Clinic / Reception", Language::English, true, false},
        {"/w:Reception /lng:CZ /ce", "Reception", Language::Czech, false, false},
        {"/u:\"Dr. Novak\" /lng:E /pd", "Dr. Novak", Language::English, true, true},
    };
    C07_SetJazyk('E', 0);  // without "/lng:" the library's language, whatever the locale
    for (const Case &c : cases) {
        // Each case replaces the whole command line, so no option carries over; with the library
        // set to English above, the second case's Czech can only come from "/lng:CZ".
        C00_CmdLineInit(c.line, 0);
        const FormOptions options = formOptionsFromCommandLine();
        EXPECT_EQ(options.customer, QString::fromUtf8(c.customer)) << c.line;
        EXPECT_EQ(options.language, c.language) << c.line;
        EXPECT_EQ(options.contactsRequired, c.required) << c.line;
        EXPECT_EQ(options.askPersonalData, c.ask) << c.line;
    }
    // Built straight from options (language, customer, required, ask) without the command line;
    // with contacts optional the legend label stays hidden, and the system-information box starts
    // enabled and checked.
    CollectorWindow czech({Language::Czech, {}, false, false});
    EXPECT_EQ(czech.xcButtStart->text(), QStringLiteral("Shromáždit\nservisní data"));
    EXPECT_FALSE(czech.LabelInfo->isVisibleTo(&czech));
    EXPECT_EQ(czech.xcButtSend->text(), QStringLiteral("Odeslat"));
    EXPECT_TRUE(czech.ChBoxSysInfo->isEnabled());
    EXPECT_TRUE(czech.ChBoxSysInfo->isChecked());
}

TEST_F(HarvoFormTest, TheUtilitiesOfferTheDesktopsInstalledTools)
{
    // A log viewer on PATH that notes that it ran; no hardware-information program.
    const std::string bin = makeFolder("bin");
    // The script writes a file named after itself plus ".ran", so the test sees that the window
    // started it without watching the process.
    const std::string viewer = makeFile("bin/ksystemlog", "#!/bin/sh\necho ran > \"$0.ran\"\n");
    // Without the execute bit the script could not run as a program found on PATH.
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    tavro::test::ScopedEnv env;
    // PATH holds only this folder, so each action's visibility below tells which tools the window
    // found there.
    env.set("PATH", bin);
    {
        // Scoped so this window is gone before PATH changes; the second window then looks up the
        // tools under the new PATH.
        CollectorWindow form({Language::English, {}, false, false});
        EXPECT_FALSE(form.ActionSysInfo->isVisible());
        EXPECT_TRUE(form.ActionEventViewer->isVisible());
        EXPECT_FALSE(form.ActionDxDiag->isVisible());
        // Triggering does not wait for the viewer, so the marker file is polled up to 1000 times
        // 10 ms, about ten seconds.
        form.ActionEventViewer->trigger();
        for (int i = 0; i < 1000 && !std::filesystem::exists(viewer + ".ran"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(std::filesystem::exists(viewer + ".ran")) << "the log viewer was started";
    }
    // A path with no programs, so both tool actions stay hidden.
    env.set("PATH", rootPath("nothing"));
    CollectorWindow bare({Language::English, {}, false, false});
    EXPECT_FALSE(bare.ActionEventViewer->isVisible());
    EXPECT_FALSE(bare.ActionDxDiag->isVisible());
}

// Escape closes the window; with something typed it asks first, and "No"
// keeps the window and what was typed.
TEST_F(HarvoFormTest, EscapeAsksBeforeDroppingWhatWasTyped)
{
    struct Case {
        const char *what;
        std::function<void(CollectorWindow &)> type;
        int answer;
        bool asked, closed;
    };
    // The first case shows that a customer given in the options does not count as typed; a change
    // to it, a contact or the comment does. An answer of 0 keeps the window, as No does.
    const Case cases[] = {
        {"nothing typed, the customer from the command line", [](CollectorWindow &) {}, 0, false, true},
        {"a contact typed, answered No", [](CollectorWindow &f) { f.EditWorker->setText(QStringLiteral("Petr")); },
         2, true, false},
        {"a comment typed, answered Yes", [](CollectorWindow &f) { f.MemoComment->setPlainText(QStringLiteral("x")); },
         1, true, true},
        {"the customer changed, panel closed", [](CollectorWindow &f) { f.EditCustomer->setText(QStringLiteral("B")); },
         0, true, false},
    };
    for (const Case &c : cases) {
        // A fresh window per case, contacts required and customer preset, so typed text never
        // carries over.
        CollectorWindow form({Language::English, QStringLiteral("Clinic"), true, false});
        form.show();
        c.type(form);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key at once, so any question opens inside the call and
        // answerPanel answers it there.
        const QString question = answerPanel([&] { QCoreApplication::sendEvent(&form, &escape); }, c.answer);
        EXPECT_EQ(!question.isEmpty(), c.asked) << c.what;
        if (c.asked) {
            EXPECT_EQ(question, QStringLiteral("Close the window? What was typed will be lost.")) << c.what;
        }
        EXPECT_EQ(!form.isVisible(), c.closed) << c.what;
    }
}

// View hands the report to the desktop's opener; without one, or when it
// fails, a panel says so instead of nothing happening.
TEST_F(HarvoFormTest, ViewSaysWhenTheDesktopCannotOpenTheReport)
{
    const std::string bin = makeFolder("bin");
    tavro::test::ScopedEnv env;
    // The folder is empty, so at first the desktop opener cannot be found.
    env.set("PATH", bin);
    CollectorWindow form({Language::English, {}, false, false});
    form.show();
    form.xcButtStart->click();
    // View is enabled only once a report exists, so the collect must run to its end first.
    ASSERT_TRUE(workOver(form));
    ASSERT_TRUE(form.xcButtShow->isEnabled());

    QString text = answerPanel([&] { form.xcButtShow->click(); }, 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nothing can be opened: the desktop opener is not installed:")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("xdg-open"))) << text.toStdString();

    // An opener that runs but exits with 4: the panel then names the work file instead.
    const std::string opener = makeFile("bin/xdg-open", "#!/bin/sh\nexit 4\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    text = answerPanel([&] { form.xcButtShow->click(); }, 1);
    EXPECT_EQ(text, QStringLiteral("The desktop did not open:\n\n    ") + form.workFile()) << text.toStdString();

    // Rewritten to echo its first argument into a file beside itself, so the test reads which path
    // View handed over.
    tavro::test::writeFile(opener, "#!/bin/sh\necho \"$1\" > \"$0.opened\"\n");
    EXPECT_TRUE(answerPanel([&] { form.xcButtShow->click(); }, 1).isEmpty());
    // The argument is exactly the work file's path; echo adds the trailing newline.
    EXPECT_EQ(tavro::test::readFile(opener + ".opened"), form.workFile().toStdString() + "\n");
}

// The "@" buttons type "@" at the caret of the contact field beside them.
TEST_F(HarvoFormTest, TheAtButtonsTypeAtTheCaret)
{
    CollectorWindow form({Language::English, {}, false, false});
    form.show();
    form.EditCustomerContact->setText(QStringLiteral("clinicexample.org"));
    // Position 6 is just after "clinic", so the button's "@" lands between "clinic" and
    // "example.org".
    form.EditCustomerContact->setCursorPosition(6);
    form.ButtonAtCustomerContact->click();
    EXPECT_EQ(form.EditCustomerContact->text(), QStringLiteral("clinic@example.org"));
    form.ButtonAtWorkerContact->click();
    // The worker contact was empty, so its button yields just "@".
    EXPECT_EQ(form.EditWorkerContact->text(), QStringLiteral("@"));
}

// The contact fields' labels carry the required mark only when the fields
// are required ("/ce" lets them stay empty), in either language.
TEST_F(HarvoFormTest, TheRequiredMarkFollowsTheOption)
{
    struct Case {
        Language language;
        bool required;
    };
    const Case cases[] = {
        {Language::English, true}, {Language::English, false}, {Language::Czech, true}, {Language::Czech, false}};
    for (const Case &c : cases) {
        CollectorWindow form({c.language, {}, c.required, false});
        // Labels each failure with the language letter and the option, such as "E required".
        SCOPED_TRACE(std::string(1, letterOf(c.language)) + (c.required ? " required" : " optional"));
        // The four contact labels are the window's only marked texts.
        int marked = 0;
        for (const QLabel *label : form.findChildren<QLabel *>()) {
            // Hidden labels and the legend label are skipped; the legend's visibility is checked
            // on its own at the end.
            if (!label->isVisibleTo(&form) || label == form.LabelInfo)
                continue;
            const QString text = label->text();
            if (text.contains(QLatin1Char('*'))) {
                ++marked;
                EXPECT_TRUE(text.endsWith(QStringLiteral(" *"))) << text.toStdString();
            }
        }
        // Four contact labels carry the mark when required, none when the fields are optional.
        EXPECT_EQ(marked, c.required ? 4 : 0);
        EXPECT_EQ(form.LabelInfo->isVisibleTo(&form), c.required);
    }
}

// Tab walks the window as it reads: row by row, left to right, each "@"
// right after its own contact field, then the comment, the check boxes and
// the buttons along the bottom.
TEST_F(HarvoFormTest, TabFollowsTheWindowFromTopToBottom)
{
    // A server, so that the send button shows among the others.
    C17_SetRegistryItemStr(TAVRO_HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO\\harvo", "FtpServer", "127.0.0.1");
    CollectorWindow form({Language::English, {}, true, false});
    // Without a server in the registry the send button is hidden and would drop out of the Tab
    // order checked below.
    ASSERT_TRUE(form.xcButtSend->isVisibleTo(&form));
    // As after a report: view, save and send take part too.
    for (QPushButton *button : {form.xcButtShow, form.xcButtSave, form.xcButtSend})
        button->setEnabled(true);
    form.show();
    form.activateWindow();
    // Key clicks go to the focus widget, and focus only settles where setFocus puts it once the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The last entry repeats the first: one more Tab after help must wrap around to the customer
    // field.
    const std::vector<QWidget *> expected = {
        form.EditCustomer, form.EditCustomerContact, form.ButtonAtCustomerContact,
        form.EditWorker,   form.EditWorkerContact,   form.ButtonAtWorkerContact,
        form.MemoComment,  form.ChBoxHtml,           form.ChBoxSysInfo,
        form.xcButtStart,  form.xcButtShow,          form.xcButtSave,
        form.xcButtSend,   form.xcButtUtility,       form.xcButtHelp,
        form.EditCustomer};
    form.EditCustomer->setFocus();
    // Starts from the focused control, then presses Tab 15 times for the 16 expected entries.
    std::vector<QWidget *> visited = {QApplication::focusWidget()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // Each Tab goes to whatever has focus now; a control that kept the key would stay focused
        // and appear twice in visited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // Each visited control shown by its place in the expected order.
    std::string places;
    for (const QWidget *widget : visited)
        places += std::to_string(std::find(expected.begin(), expected.end(), widget) - expected.begin()) + " ";
    EXPECT_EQ(visited, expected) << "visited places: " << places;
    // A plain-text edit could take Tab as a character; an empty comment shows focus moved on
    // instead.
    EXPECT_TRUE(form.MemoComment->toPlainText().isEmpty()) << "Tab leaves the comment without typing";
}

TEST_F(HarvoFormTest, MissingContactFieldsStopTheCollect)
{
    // Customer preset and worker typed, so only the two contact fields are missing.
    CollectorWindow form({Language::English, QStringLiteral("Clinic"), true, false});
    form.EditWorker->setText(QStringLiteral("Petr"));
    form.show();
    const QString text = answerPanel([&] { form.xcButtStart->click(); }, 1);
    EXPECT_EQ(text, QStringLiteral("Items with * are required.\n"
                                   "Please, fill-in these items before collecting of service data."));
    // Focus goes to a missing field, here the customer contact, which comes before the worker
    // contact in the form.
    EXPECT_EQ(form.focusWidget(), form.EditCustomerContact);
    // The refused collect leaves no work file and nothing to view, while the utilities stay
    // usable.
    EXPECT_TRUE(form.workFile().isEmpty());
    EXPECT_FALSE(form.xcButtShow->isEnabled());
    EXPECT_TRUE(form.xcButtUtility->isEnabled());
}

TEST_F(HarvoFormTest, AWholeCollectOffscreen)
{
    // The demo installation, whose database the report counts as 3 patients.
    installDemo();
    QString workFile;
    {
        CollectorWindow form({Language::English, {}, true, false});
        fillContacts(form);
        form.MemoComment->setPlainText(QStringLiteral("Printer jams\nafter update"));
        form.ChBoxHtml->setChecked(false);
        form.show();
        EXPECT_FALSE(form.xcButtSave->isEnabled());
        // The personal-data option is off and the contacts are complete, so starting opens no
        // panel.
        EXPECT_TRUE(answerPanel([&] { form.xcButtStart->click(); }, 1).isEmpty());
        // Checked right after the click: the work is still running, and meanwhile start and help
        // are disabled.
        EXPECT_TRUE(form.busy()) << "the report runs on its own thread";
        EXPECT_FALSE(form.xcButtStart->isEnabled());
        EXPECT_FALSE(form.xcButtHelp->isEnabled());
        ASSERT_TRUE(workOver(form));

        EXPECT_EQ(form.ProgressCollect->value(), 100);
        EXPECT_EQ(form.LabelMsgs->text(), QStringLiteral("SERVICE DATA COLLECTING IS COMPLETE"));
        EXPECT_TRUE(form.xcButtShow->isEnabled());
        EXPECT_TRUE(form.xcButtSave->isEnabled());
        workFile = form.workFile();
        ASSERT_TRUE(workFile.endsWith(QStringLiteral("_$$$.log"))) << workFile.toStdString();
        const std::string text = readReport(workFile.toStdString());
        EXPECT_NE(text.find("Service worker contact: +420 123\r\n"), std::string::npos);
        // The comment's newline becomes CRLF in the report, so both typed lines appear in order.
        EXPECT_NE(text.find("Printer jams\r\nafter update\r\n"), std::string::npos);
        EXPECT_NE(text.find("    - patients in database: 3\r\n"), std::string::npos);
        EXPECT_NE(text.find("System Information Report\r\n"), std::string::npos) << "checked by default";
        // grab renders the window without a screen, so the screenshot works offscreen too.
        const QImage shot = form.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        // Kept beside the test program for a look at the finished window.
        shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/harvo-form-collected.png"));

        const std::string saved = rootPath("saved/report.log");
        std::filesystem::create_directories(rootPath("saved"));
        // saveTo returns true and shows a panel naming the saved file, answered here with 1.
        const QString message = answerPanel([&] { EXPECT_TRUE(form.saveTo(QString::fromStdString(saved))); }, 1);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Service log saved to file:\n\n    ") +
                                       QString::fromStdString(saved)))
            << message.toStdString();
        // The saved file must be a byte-for-byte copy of the work file.
        EXPECT_EQ(tavro::test::readFile(saved), tavro::test::readFile(workFile.toStdString()));
        // A folder that does not exist makes saveTo return false.
        EXPECT_FALSE(form.saveTo(QString::fromStdString(rootPath("no/such/folder/report.log"))));
    }
    // The window's destructor has run by now, so its work file must be gone; the path was copied
    // out beforehand.
    EXPECT_FALSE(std::filesystem::exists(workFile.toStdString())) << "the window removes its work file";
}

// The window closed or destroyed while the report is being built: the
// report stops, and no thread is left behind.
TEST_F(HarvoFormTest, ClosingTheWindowStopsTheReport)
{
    installDemo();
    // One pass closes the window, the other destroys it, each while the report is still running.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        auto form = std::make_unique<CollectorWindow>(FormOptions{Language::English, {}, false, false});
        form->show();
        form->xcButtStart->click();
        ASSERT_TRUE(form->busy());
        if (destroy) {
            form.reset();
        } else {
            // With nothing typed, close is expected to be accepted without a question, and it ends
            // the work, so busy is false right after.
            EXPECT_TRUE(form->close());
            EXPECT_FALSE(form->busy());
            EXPECT_FALSE(form->xcButtSave->isEnabled()) << "a closed window offers no report";
        }
        // Either way no report thread may outlive the window's closing or destruction.
        EXPECT_TRUE(noWorkThread());
    }
}

TEST_F(HarvoFormTest, ThePersonalDataQuestion)
{
    installDemo();
    // A program line in the demo folder with a name after "/hname:", the personal data the
    // question is about.
    tavro::test::writeFile(demoFolder + "kartex.fa1", "-\r\nstart kartex.exe /hname:Novak\r\n");
    struct Case {
        int answer;
        const char *expected;  // nothing: no report
    };
    // Answer 1 (Yes) replaces the name with "xxxxx", 2 (No) keeps "Novak", and 0 closes the panel
    // so no report is written.
    const Case cases[] = {{1, "kartex.exe /hname:xxxxx"}, {2, "kartex.exe /hname:Novak"}, {0, nullptr}};
    for (const Case &c : cases) {
        CollectorWindow form({Language::English, {}, false, true});
        form.show();
        const QString question = answerPanel([&] { form.xcButtStart->click(); }, c.answer);
        // Waits for the work to end in every case, the refused one included, before the question
        // and report are checked.
        ASSERT_TRUE(workOver(form));
        EXPECT_EQ(question, QStringLiteral("Delete eventual personal data from the output file?"));
        if (!c.expected) {
            EXPECT_TRUE(form.workFile().isEmpty());
            EXPECT_FALSE(form.xcButtSave->isEnabled());
            continue;
        }
        EXPECT_NE(readReport(form.workFile().toStdString()).find(c.expected), std::string::npos) << c.answer;
    }
}

}  // namespace
}  // namespace harvo::test
