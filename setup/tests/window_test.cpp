// The setup window's steps, its window commands and its end, driven in the
// test process on the offscreen platform with scripts of the tests.
#include "window_fixture.h"

#include "window/requirements.h"

#include "tavrolib/c07_language.h"

#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using tavro::setup::Int;
using tavro::setup::Text;
using tavro::setup::test::p0;
using tavro::setup::test::WindowTest;
using tavro::test::writeFile;

// Phases that record their order in Str_P0 and end after the second.
constexpr const char *kPhases = R"(#function(InstallControls)
SetString(Str_P0,"first")
sSetNextPhaseFunction("Second")
return()
#function(Second)
StrAdd(Int_RET,Str_P0," second")
return()
#function(UninstallControls)
SetString(Str_P0,"uninstall")
return()
)";

// The whole install path with only fixed steps and two phases. The window first waits at step 14,
// after InstallControls has run, and each press runs the phase the previous one named.
TEST_F(WindowTest, AnInstallationGoesFromTheFixedStepsThroughEveryPhaseAndCloses)
{
    script(std::string("#function(Init)\nreturn()\n") + kPhases);
    auto &form = show("/lang:E");
    // Without a language choice, read-me or shortfall the first press runs "InstallControls".
    EXPECT_EQ(form.stepCounter(), 14);
    EXPECT_EQ(p0(form), "first");
    EXPECT_TRUE(form.BtnOk->isVisible());
    press();
    EXPECT_EQ(p0(form), "first second");
    EXPECT_FALSE(form.finished());
    press();  // no phase is named: the window closes
    EXPECT_TRUE(form.finished());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.exitCode(), 0);
}

// SetAutoClickButton in a phase makes the window run the next phase by itself. The flag is spent
// afterwards: autoClick() reads 0, and the window stays open because nothing pressed OK after
// Second.
TEST_F(WindowTest, AutoClickRunsTheNextPhaseWithoutAPress)
{
    script(R"(#function(InstallControls)
SetString(Str_P0,"first")
sSetNextPhaseFunction("Second")
SetAutoClickButton(1)
return()
#function(Second)
StrAdd(Int_RET,Str_P0," second")
return()
)");
    auto &form = show("/lang:E");
    EXPECT_EQ(p0(form), "first second");
    EXPECT_EQ(form.autoClick(), 0);
    EXPECT_FALSE(form.finished());
}

// The script asks for a language choice and names a single language, yet "/lang:E" hides the
// choice and the phases run in English.
TEST_F(WindowTest, TheLanguageParameterWinsOverTheChoiceAndTheScriptsLanguage)
{
    script(std::string("#function(Init)\nSetInt(Int_MultiLanguageOnOff,1)\nSetInt(Int_SingleLanguage,67)\n"
                       "return()\n") + kPhases);
    auto &form = show("/lang:E");
    EXPECT_FALSE(form.RGrpLanguage->isVisible());
    EXPECT_EQ(form.language(), 'E');
    EXPECT_EQ(p0(form), "first");
}

// Without /lang, the choice of languages stops the window at step 11 until OK is pressed.
TEST_F(WindowTest, TheLanguageChoiceWaitsForTheUserAndAppliesTheChosenLanguage)
{
    script(std::string("#function(Init)\nSetInt(Int_MultiLanguageOnOff,1)\nreturn()\n") + kPhases);
    auto &form = show("");
    EXPECT_EQ(form.stepCounter(), 11);
    ASSERT_TRUE(form.RGrpLanguage->isVisible());
    QList<QAbstractButton *> items = form.languageButtons->buttons();
    ASSERT_EQ(items.size(), 2);
    // The order of the two buttons is not assumed; the Czech one is found by its "[C]" prefix.
    QAbstractButton *czech = items[0]->text().startsWith("[C]") ? items[0] : items[1];
    QAbstractButton *english = czech == items[0] ? items[1] : items[0];
    EXPECT_EQ(english->text().toStdString(), "[E] English");
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(form.RGrpLanguage->title().toStdString(), " Language ");
    screenshot(form, "language");
    // The click lands 6 pixels in, on the radio indicator. The library's texts switch at once,
    // before OK, as text 45 shows.
    QTest::mouseClick(czech, Qt::LeftButton, {}, QPoint(6, czech->height() / 2));
    EXPECT_EQ(form.language(), 'C');
    EXPECT_EQ(std::string(C07_Tx(45)), "Jazyk");
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    settle();
    EXPECT_FALSE(form.RGrpLanguage->isVisible());
    EXPECT_EQ(p0(form), "first");
}

// A read-me for the window's language stops the window at step 12, before any phase runs.
TEST_F(WindowTest, AReadMeOfTheLanguageIsShownBeforeThePhases)
{
    script(kPhases);
    // A read-me in another code page (UTF-8 bytes) shows as characters of this one, never fails.
    writeFile(source("readme_E.txt"), "Read me first.\r\nCaf\xC3\xA9 \xFF\xFE\r\n");
    auto &form = show("/lang:E");
    EXPECT_EQ(form.stepCounter(), 12);
    ASSERT_TRUE(form.Memo1->isVisible());
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith("Read me first."));
    EXPECT_EQ(p0(form), "");
    screenshot(form, "readme");
    QTest::keyClick(form.Memo1, Qt::Key_Return);  // Enter in the read-only memo presses OK
    settle();
    EXPECT_FALSE(form.Memo1->isVisible());
    EXPECT_EQ(p0(form), "first");
}

// Escape in the read-me asks whether to stop. Yes ends the window with exit code 3 and no phase
// runs.
TEST_F(WindowTest, EscapeInTheReadMeAsksAndClosesTheWindow)
{
    script(kPhases);
    writeFile(source("readme_E.txt"), "Read me.");
    auto &form = show("/lang:E");
    answer(true);
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    settle();
    EXPECT_EQ(question, "Stop the installation?");
    EXPECT_TRUE(form.finished());
    EXPECT_EQ(form.exitCode(), 3);
    EXPECT_EQ(p0(form), "");
}

// With /test, the requirements panel shows at step 13 even when the computer meets them. It takes
// Memo1's place, and RamKB=1024 is shown as 1 MB.
TEST_F(WindowTest, TestModeShowsTheRequirementsPanelOnAComputerThatMeetsThem)
{
    script(std::string("#function(Init)\nsSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\n"
                       "return()\n") + kPhases);
    writeFile(source("program/demo.dfx"), "[PCREQ]\r\nRamKB=1024\r\n");
    auto &form = show("/lang:E /test");
    EXPECT_EQ(form.stepCounter(), 13);
    ASSERT_TRUE(form.PnlPcWarn->isVisible());
    EXPECT_EQ(form.LblPcWarn->text().toStdString(), "Computer requirements - test mode");
    EXPECT_EQ(form.PnlPcWarn->geometry(), form.Memo1->geometry());
    EXPECT_TRUE(form.LblPcWp2->text().contains("at least 1 MB"));
    EXPECT_TRUE(form.LblPcWp0->text().startsWith("Requirements\n\nPerformance:"));
    screenshot(form, "requirements");
    press();
    EXPECT_FALSE(form.PnlPcWarn->isVisible());
    EXPECT_EQ(p0(form), "first");
}

// A RAM demand of 2000000000 KB is out of reach, so the warning shows without /test.
TEST_F(WindowTest, AComputerThatFallsShortSeesTheWarning)
{
    script(std::string("#function(Init)\nsSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\n"
                       "return()\n") + kPhases);
    writeFile(source("program/demo.dfx"), "[PCREQ]\r\nRamKB=2000000000\r\n");
    auto &form = show("/lang:E");
    ASSERT_TRUE(form.PnlPcWarn->isVisible());
    EXPECT_EQ(form.LblPcWarn->text().toStdString(), "This computer falls short of the product's requirements.");
}

TEST_F(WindowTest, RequirementsFromTheDefinitionFile)
{
    using tavro::setup::window::PcValues;
    using tavro::setup::window::ReadPcRequirements;
    // Each case writes its definition file under its own name. The "no file" case writes nothing,
    // so it reads a path that does not exist.
    struct Case {
        const char *what, *file;
        PcValues expected;
    } cases[] = {
        {"no PCREQ", "[Devices]\r\nCount=0\r\n", PcValues{1, 8000, 1000, 640, 350, 4}},
        {"no file", nullptr, PcValues{1, 8000, 1000, 640, 350, 4}},
        {"given", "[PCREQ]\r\nRelPerform=3\r\nRamKB=4096\r\nScrResX=1024\r\n", PcValues{3, 4096, 1000, 1024, 350, 4}},
        // Absurd values: a performance reference of 0 would divide by zero.
        {"absurd", "[PCREQ]\r\nRelPerform=0\r\nRamKB=-5\r\nScrColDepthBits=-1\r\n", PcValues{1, 0, 1000, 640, 350, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = path(std::string(c.what) + ".dfx");
        if (c.file)
            writeFile(file, c.file);
        PcValues v = ReadPcRequirements(file);
        EXPECT_EQ(v.performance, c.expected.performance);
        EXPECT_EQ(v.ramKb, c.expected.ramKb);
        EXPECT_EQ(v.freeHdKb, c.expected.freeHdKb);
        EXPECT_EQ(v.resX, c.expected.resX);
        EXPECT_EQ(v.resY, c.expected.resY);
        EXPECT_EQ(v.depthBits, c.expected.depthBits);
    }
}

// With setup.mls gone, the requirement texts are only placeholders, so no panel shows, even in
// test mode and with an unreachable demand.
TEST_F(WindowTest, AProductWithoutRequirementTextsIsNotChecked)
{
    script(std::string("#function(Init)\nsSetApplicationProperties(0,\"TAVRO\",\"Demo\",\"demo\",\"\")\n"
                       "return()\n") + kPhases);
    std::filesystem::remove(source("setup.mls"));  // texts 109 and 111 read "#id0109", "#id0111"
    writeFile(source("program/demo.dfx"), "[PCREQ]\r\nRamKB=2000000000\r\n");
    auto &form = show("/lang:E /test");
    EXPECT_FALSE(form.PnlPcWarn->isVisible());
    EXPECT_EQ(p0(form), "first");
}

// The uninstall start is answered Yes ahead of time, because its question can come while show() is
// still settling. Uninstall runs UninstallControls at step 1001, and the next press ends the
// window.
TEST_F(WindowTest, UninstallModeRunsUninstallControlsInPlace)
{
    script(kPhases);
    answer(true);
    auto &form = show("/uninstall /path:" + source());
    EXPECT_EQ(p0(form), "uninstall");
    EXPECT_EQ(form.stepCounter(), 1001);
    press();
    EXPECT_TRUE(form.finished());
}

// Bytes that are not a script, a one-letter file and a script with no InstallControls all leave
// the window finished. Each show() replaces the previous form, so the exit code is read through
// `form`.
TEST_F(WindowTest, AScriptThatCannotBeReadOrHasNoFirstPhaseClosesTheWindow)
{
    for (const std::string &content : {std::string(300, '\x7f'), std::string("x")}) {
        writeFile(source("sp.sqs"), content);
        EXPECT_TRUE(show("/lang:E").finished());
    }
    script("#function(Init)\nreturn()\n");
    EXPECT_TRUE(show("/lang:E").finished());
    EXPECT_EQ(form->exitCode(), 1);
    answer(true);
    EXPECT_TRUE(show("/uninstall /path:" + source()).finished());
    EXPECT_EQ(form->exitCode(), 1);
}

// open() rather than show() lets the click be scheduled first. 200 ms later, during the
// three-second RunAndWait, the end button asks its question (answered Yes), gives up the wait and
// ends the phase before "after" is set. The result is exit code 3, as with Escape.
TEST_F(WindowTest, TheEndButtonDuringRunAndWaitEndsTheWaitAndThePhaseFirst)
{
    script("#function(InstallControls)\nRunAndWait(Int_00,\"sleep 3\",0)\nSetString(Str_P0,\"after\")\n"
           "return()\n");
    auto &form = open("/lang:E");
    answer(true);
    QTimer::singleShot(200, &form, [&form] { form.BtnKonec->click(); });
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.finished(); }, 20000));
    EXPECT_EQ(form.runner().integer(Int::I00), 0);  // the wait was given up
    EXPECT_EQ(p0(form), "");
    EXPECT_EQ(form.exitCode(), 3);
}

// ExitApplication stops the phase at once, so "after" is never written, and the window closes with
// exit code 1.
TEST_F(WindowTest, ExitApplicationInAPhaseClosesTheWindowAfterIt)
{
    script("#function(InstallControls)\nSetString(Str_P0,\"before\")\nExitApplication()\n"
           "SetString(Str_P0,\"after\")\nreturn()\n");
    auto &form = show("/lang:E");
    EXPECT_TRUE(form.finished());
    EXPECT_EQ(p0(form), "before");
    EXPECT_EQ(form.exitCode(), 1);
}

TEST_F(WindowTest, WindowCommands)
{
    writeFile(source("version.txt"), "Demo 1.0\r\n2026");
    writeFile(source("not-a-picture.bmp"), "no picture here");
    script(R"(#function(InstallControls)
sSetupCaption("Demo setup")
sSetButtonText(0,"Next")
sSetButtonText(1,"Cancel")
sSetButtonText(2,"Nothing")
sSetButtonVisible(1,0)
sLoadVersionInfo(Int_RET,"version.txt",4,180,182,60,2)
sLoadBitmap(Int_RET,"not-a-picture.bmp",5,6,70,80,1)
sSetLabelPos(10,20,300,100,0,1,"Arial",12,3)
sSetLabelRGBcolor(255,256,-1)
sSetLabelText("middle")
sAddLabelText(" end")
sInsertLabelText("start ")
sVisibleLabel(1)
sEnableLabel(0)
sSetProgress(42)
sGetPosParamStr(Str_05,5,7,1)
return()
)");
    // The window is placed at x 30. Only x is checked, since the y check goes through form.y() and
    // not -4.
    auto &form = show("/lang:E /x0:30 /y0:-4");
    EXPECT_EQ(form.windowTitle().toStdString(), "Demo setup");
    EXPECT_EQ(form.BtnOk->text().toStdString(), "Next");
    EXPECT_EQ(form.BtnKonec->text().toStdString(), "Cancel");
    EXPECT_FALSE(form.BtnKonec->isVisible());
    EXPECT_EQ(form.LabelVerze->text().toStdString(), "Demo 1.0\r\n2026");
    EXPECT_EQ(std::string(form.versionText()), "Demo 1.0\r\n2026");
    EXPECT_EQ(form.LabelVerze->geometry(), QRect(4, 180, 182, 60));
    EXPECT_TRUE(form.LabelVerze->alignment() & Qt::AlignRight);
    EXPECT_EQ(form.Image1->geometry(), QRect(5, 6, 70, 80));
    // The bitmap call still sets the image's geometry; the file's bad contents only leave the
    // picture empty.
    EXPECT_TRUE(form.Image1->pixmap().isNull());
    EXPECT_EQ(form.Label1->text().toStdString(), "start middle end");
    // Style 3 is expected to come out bold and italic without underline.
    EXPECT_EQ(form.Label1->geometry(), QRect(10, 20, 300, 100));
    EXPECT_TRUE(form.Label1->font().bold() && form.Label1->font().italic() && !form.Label1->font().underline());
    // The colour arguments 255, 256 and -1 are expected as red 255, green 0 and blue 255.
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_FALSE(form.Label1->isEnabled());
    EXPECT_EQ(form.ProgressBar1->value(), 42);
    EXPECT_EQ(form.LabelProgress->text().toStdString(), "42 %");
    EXPECT_EQ(form.x(), 30);
    char expected[80];
    // Str_05 must hold the window's current position plus the offsets 5 and 7, followed by the
    // language switch.
    std::snprintf(expected, sizeof expected, " /x0:%d /y0:%d /lang:E", form.x() + 5, form.y() + 7);
    EXPECT_EQ(std::string(form.runner().text(Text::S00 + 5)), expected);
}

// Code 101 moves the window out of sight to minus its width minus 10. A second 101 keeps the first
// saved position, 110 brings the window back there, and an unknown code changes nothing.
TEST_F(WindowTest, WindowControlMovesOutOfSightAndBack)
{
    script(kPhases);
    auto &form = show("/lang:E");
    const int left = form.x();
    form.windowControl(101, 0);
    EXPECT_EQ(form.x(), -form.width() - 10);
    form.windowControl(101, 0);  // the first position stays remembered
    form.windowControl(110, 0);
    EXPECT_EQ(form.x(), left);
    form.windowControl(7, 0);  // no such code
    EXPECT_EQ(form.x(), left);
}

TEST_F(WindowTest, TheWindowHasItsDesignedClientAreaAndPanels)
{
    script(kPhases);
    auto &form = show("/lang:E");
    // 248 plus 93 gives the height of 341. PnlControl's bottom is 340 because QRect::bottom() is
    // top + height - 1, and 190 plus 353 gives the width of 543.
    EXPECT_EQ(form.size(), QSize(543, 341));
    EXPECT_EQ(form.PnlPicture->geometry(), QRect(0, 0, 190, 248));
    EXPECT_EQ(form.PnlProgress->geometry(), QRect(0, 248, 190, 93));
    EXPECT_EQ(form.PnlSet->geometry().left(), 190);
    EXPECT_EQ(form.PnlSet->width(), 353);
    EXPECT_EQ(form.PnlControl->geometry().left(), 190);
    EXPECT_EQ(form.PnlControl->geometry().bottom(), 340);
    EXPECT_EQ(form.BtnOk->size(), QSize(100, 35));
    // The product list comes from the demo's setup.mls.
    EXPECT_EQ(form.productList(), std::vector<std::string>{"[1] TAVRO Demo Tools"});
}

}  // namespace
