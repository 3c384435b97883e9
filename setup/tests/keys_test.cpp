// The setup window's keys and its questions before harm, on the offscreen
// platform: Enter presses OK, Tab goes from the language items to the
// buttons (never to the group's title), Escape and the end button ask
// before they stop, the outcome comes out as the exit code, and a stop
// during a phase ends it before its next file and runs "CancelControls".
#include "window_fixture.h"

#include "support/test_files.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

namespace {

using tavro::setup::Text;
using tavro::setup::test::p0;
using tavro::setup::test::WindowTest;

// A language choice, then two phases; "CancelControls" notes that it ran.
constexpr const char *kScript = R"(#function(Init)
SetInt(Int_MultiLanguageOnOff,1)
sSetApplicationProperties(0,"TAVRO","Key Test","keytest","")
return()
#function(InstallControls)
SetString(Str_P0,"first")
sSetNextPhaseFunction("Second")
return()
#function(Second)
StrAdd(Int_RET,Str_P0," second")
return()
#function(CancelControls)
StrAdd(Int_RET,Str_P0," cancelled")
return()
#function(UninstallControls)
SetString(Str_P0,"uninstall")
return()
)";

class KeysTest : public WindowTest {
protected:
    KeysTest() { script(kScript); }
    QRadioButton *checkedLanguage() { return qobject_cast<QRadioButton *>(form->languageButtons->checkedButton()); }
    void key(Qt::Key which)
    {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget *>(form.get()), which);
        settle();
    }
};

TEST_F(KeysTest, EnterOnTheLanguagePagePressesOk)
{
    auto &form = show();
    ASSERT_EQ(form.stepCounter(), 11);
    ASSERT_TRUE(form.RGrpLanguage->isVisible());
    screenshot(form, "keys_language");
    QTest::keyClick(checkedLanguage(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(form.RGrpLanguage->isVisible());
    EXPECT_EQ(p0(form), "first");
    // Enter on the field of a page as well.
    QTest::keyClick(&form, Qt::Key_Enter);
    settle();
    EXPECT_EQ(p0(form), "first second");
}

TEST_F(KeysTest, TabGoesFromTheLanguageToOkToEndAndBack)
{
    auto &form = show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    checkedLanguage()->setFocus();
    settle();
    EXPECT_EQ(form.RGrpLanguage->focusPolicy(), Qt::NoFocus);
    // The group is drawn in the light colour while one of its items has the focus.
    EXPECT_FALSE(form.RGrpLanguage->styleSheet().isEmpty());
    const std::vector<QWidget *> order{form.BtnOk, form.BtnKonec, checkedLanguage()};
    for (QWidget *next : order) {
        key(Qt::Key_Tab);
        EXPECT_EQ(form.RGrpLanguage->styleSheet().isEmpty(), next != checkedLanguage());
        EXPECT_EQ(QApplication::focusWidget(), next) << (QApplication::focusWidget()
                                                             ? QApplication::focusWidget()->metaObject()->className()
                                                             : "none");
    }
}

TEST_F(KeysTest, EscapeAndTheEndButtonAskBeforeTheyStop)
{
    auto &form = show();
    answer(false, "question_stop");
    QTest::keyClick(checkedLanguage(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(question, "Stop the installation?");
    EXPECT_FALSE(form.finished());  // No: the window stays on its page
    EXPECT_EQ(form.stepCounter(), 11);
    // The end button between two phases: "CancelControls" records the stop.
    form.pressOk();
    settle();
    ASSERT_EQ(p0(form), "first");
    answer(true);
    form.BtnKonec->click();
    settle();
    EXPECT_EQ(p0(form), "first cancelled");
    EXPECT_EQ(form.exitCode(), 3);
    // Its page stays until OK; the end button then asks no more.
    ASSERT_FALSE(form.finished());
    question.clear();
    form.BtnKonec->click();
    settle();
    EXPECT_EQ(question, "");
    EXPECT_TRUE(form.finished());
    EXPECT_EQ(form.exitCode(), 3);
}

TEST_F(KeysTest, TheUninstallationAsksFirstInTheWindowsLanguage)
{
    struct Case {
        const char *language;
        bool yes;
        std::string question, p0;
        int exitCode;
    };
    for (const Case &c : {Case{"E", false, "Remove Key Test from this computer?", "", 3},
                          Case{"C", true, "Odebrat Key Test z tohoto počítače?", "uninstall", 0}}) {
        SCOPED_TRACE(c.language);
        answer(c.yes, std::string("question_remove_") + c.language);
        auto &form = show(std::string("/uninstall /lang:") + c.language + " /path:" + source());
        EXPECT_EQ(question, c.question);
        EXPECT_EQ(p0(form), c.p0);
        if (!form.finished())
            press();
        EXPECT_TRUE(form.finished());
        EXPECT_EQ(form.exitCode(), c.exitCode);
    }
}

TEST_F(KeysTest, TheUnattendedModeConfirmsEveryPageAndAsksNothing)
{
    auto &form = show("/auto");
    EXPECT_EQ(p0(form), "first second");
    EXPECT_TRUE(form.finished());
    EXPECT_EQ(form.exitCode(), 0);
    auto &uninstall = show("/auto /uninstall /path:" + source());
    EXPECT_EQ(question, "");
    EXPECT_EQ(p0(uninstall), "uninstall");
    EXPECT_TRUE(uninstall.finished());
    EXPECT_EQ(uninstall.exitCode(), 0);
}

TEST_F(KeysTest, TheScriptsResultIsTheExitCode)
{
    struct Case {
        const char *statement;
        int exitCode;
    };
    for (const Case &c : {Case{"sSetResult(0)", 0}, Case{"sSetResult(1)", 1}, Case{"sSetResult(3)", 3},
                          Case{"sSetResult(7)", 1}, Case{"ExitApplication()", 1}, Case{"SetInt(Int_00,1)", 0}}) {
        SCOPED_TRACE(c.statement);
        C00_ApplicationTerminateFlag(0);
        script(std::string("#function(InstallControls)\n") + c.statement + "\nreturn()\n");
        auto &form = show("/lang:E");
        if (!form.finished())
            press();
        EXPECT_TRUE(form.finished());
        EXPECT_EQ(form.exitCode(), c.exitCode);
    }
}

// A phase that copies five files: the end button pressed while the third
// is about to go stops the copy there; the phase's later commands do not
// run, "CancelControls" does.
TEST_F(KeysTest, AStopDuringACopyEndsItBeforeTheNextFile)
{
    for (const char *name : {"a1", "a2", "a3", "a4", "a5"})
        tavro::test::writeFile(source(std::string("files/") + name), name);
    const std::string target = path("target/");
    script(std::string("#function(InstallControls)\nsInstallFiles(Int_00,\"files\",\"*\",\"") + target +
           "\")\nSetString(Str_P0,\"copied\")\nreturn()\n#function(CancelControls)\n"
           "StrAdd(Int_RET,Str_P0,\"cancelled\")\nreturn()\n");
    auto &form = open("/lang:E");
    answer(true);
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (form.LabelFile->text() != "a3")
            return;
        clicker.stop();
        form.BtnKonec->click();
    });
    clicker.start(0);
    form.show();
    settle();
    EXPECT_EQ(question, "Stop the installation?");
    EXPECT_EQ(p0(form), "cancelled");
    EXPECT_EQ(form.exitCode(), 3);
    std::vector<std::string> copied;
    for (const auto &entry : std::filesystem::directory_iterator(target))
        copied.push_back(entry.path().filename().string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"a1", "a2"}));
}

}  // namespace
