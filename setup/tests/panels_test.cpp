// The input panels on the setup window: every panel command through a
// script phase, the tables' limits and the folder panel's browse dialogs.
#include "window_fixture.h"

#include "window/comma_text.h"

#include <QFileDialog>
#include <QTest>
#include <QTimer>

namespace {

using tavro::setup::Text;
using tavro::setup::test::WindowTest;

// Each test writes its script body into the InstallControls function and shows the window with
// /lang:E, so the panels exist and the script has run by the time the checks read them; str and
// integer then read the script's Str_nn and Int_nn variables by offset from the first one.
class PanelsTest : public WindowTest {
protected:
    // Runs `body` as the first phase of a shown window.
    tavro::setup::window::TSetupForm &run(const std::string &body)
    {
        script("#function(InstallControls)\n" + body + "\nreturn()\n");
        return show("/lang:E");
    }
    std::string str(int n) { return form->runner().text(Text::S00 + n); }
    int32_t integer(int n) { return form->runner().integer(tavro::setup::Int::I00 + n); }
    tavro::setup::window::InputPanels &panels() { return form->inputPanels(); }
};

TEST_F(PanelsTest, EditPanels)
{
    // Id 2 is created twice, and ids 9 name no panel; Str_02 is set before the read of id 9 so the
    // test can tell that a read of a missing panel writes nothing.
    run(R"(sCreateEditPan(1,10,20,200,"Name","Anna")
sCreateEditPan(2,10,70,150,"Code","12345",3)
sCreateEditPan(2,10,120,150,"Second code","")
sSetEditPanText(2,"xyz")
sGetEditPanText(1,Str_00)
sGetEditPanText(2,Str_01)
sEnableEditPan(1,0)
sVisibleEditPan(9,0)
sVisibleEditPan(2,0)
sFocusEditPan(1)
SetString(Str_02,"unchanged")
sGetEditPanText(9,Str_02))");
    auto *first = panels().edit(1);
    ASSERT_NE(first, nullptr);
    // Relative to the set panel's top left corner.
    EXPECT_EQ(first->pos(), form->PnlSet->pos() + QPoint(10, 20));
    EXPECT_EQ(first->width(), 200);
    EXPECT_EQ(first->Edit1->width(), 200);
    EXPECT_EQ(first->Label1->text().toStdString(), "Name");
    EXPECT_FALSE(first->isEnabled());
    // Panel 1 was created without the trailing argument that panel 2's first creation has, and its
    // up button stays hidden.
    EXPECT_FALSE(first->SButtUp->isVisible());
    EXPECT_EQ(str(0), "Anna");
    // The id names the later panel.
    EXPECT_EQ(panels().edit(2)->Label1->text().toStdString(), "Second code");
    EXPECT_EQ(str(1), "xyz");
    EXPECT_FALSE(panels().edit(2)->isVisible());
    EXPECT_FALSE(first->Edit1->hasFocus());  // disabled: no focus
    EXPECT_EQ(str(2), "unchanged");
}

// Ids 0 to 49 fill the edit table, so the create of id 77 is dropped, the read of id 77 leaves
// "kept" in Str_00, and a check box with the same id 77 is still made and reads back 1.
TEST_F(PanelsTest, AFiftyFirstPanelOfAKindIsNotCreated)
{
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "sCreateEditPan(" + std::to_string(i) + ",0,0,50,\"L\",\"v\")\n";
    body += "sCreateEditPan(77,0,0,50,\"L\",\"v\")\nSetString(Str_00,\"kept\")\nsGetEditPanText(77,Str_00)\n";
    body += "sCreateChBox(77,0,0,50,\"box\",1)\nsGetChBoxOnOff(77,Int_00)";
    run(body);
    EXPECT_EQ(panels().editCount(), 50);
    EXPECT_EQ(panels().edit(77), nullptr);
    EXPECT_EQ(str(0), "kept");
    EXPECT_EQ(integer(0), 1);  // another kind's table has room
}

TEST_F(PanelsTest, FolderPanels)
{
    // sInitFilePan on the existing id 5 moves and resizes that panel, so the checks see 10,40 and
    // width 200 rather than the create's values; the read comes before the text is set, giving
    // "/srv".
    run(R"(sCreateFilePan(5,10,20,250,"Folder","/opt/x")
sInitFilePan(5,10,40,200,"Target","/srv")
sGetFilePanText(5,Str_00)
sEnableFilePan(5,0)
sVisibleFilePan(5,0)
sSetFilePanText(5,"/home")
sFileBrowserStyle(0))");
    auto *panel = panels().file(5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pos(), form->PnlSet->pos() + QPoint(10, 40));
    // 200 − 23 − 1 = 176: the 23-pixel browse button starts at x 177, one pixel past the edit's
    // end.
    EXPECT_EQ(panel->Edit1->width(), 200 - 23 - 1);
    EXPECT_EQ(panel->SpeedButton1->geometry(), QRect(200 - 23, 17, 23, 21));
    EXPECT_EQ(panel->Edit1->maxLength(), 265);
    EXPECT_EQ(str(0), "/srv");
    EXPECT_FALSE(panel->SpeedButton1->isEnabled());
    EXPECT_EQ(panel->Edit1->text().toStdString(), "/home");
    EXPECT_TRUE(panel->isVisible());  // setting the text shows the panel
    EXPECT_EQ(panels().browseStyle(), 0);
}

// Confirms the next modal file dialog, once it is open, with `name` typed in `folder`.
void confirmDialog(const QString &folder, const QString &name)
{
    // The timer lives on the heap because the caller returns before the dialog opens; it polls
    // every 10 ms, stops at the first dialog it finds so a later tick cannot handle it again, and
    // deleteLater frees it once control returns to the event loop.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, name] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        poll->stop();
        dialog->setDirectory(folder);
        dialog->selectFile(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(10);
}

// Mode 0 is the file picker: the placeholder name "_" or an existing file both give their folder
// with a trailing slash, whatever the start folder. Mode 1 is the folder browser: the chosen
// folder comes back without the slash, even from a start path that does not exist.
TEST_F(PanelsTest, BrowsingWithTheFilePickerGivesTheFolderOfThePlaceholderName)
{
    using tavro::setup::window::BrowseFolder;
    std::filesystem::create_directories(path("pick"));
    tavro::test::writeFile(path("pick/file.txt"), "x");
    const QString folder = QString::fromStdString(path("pick"));
    confirmDialog(folder, "_");
    EXPECT_EQ(BrowseFolder(0, "Target", "/nowhere"), path("pick/"));
    confirmDialog(folder, "file.txt");  // an existing file gives its folder
    EXPECT_EQ(BrowseFolder(0, "Target", path("pick")), path("pick/"));
    confirmDialog(folder, "");  // the folder browser: the chosen folder
    EXPECT_EQ(BrowseFolder(1, "Target", path("pick/missing/deeper")), path("pick"));
}

TEST_F(PanelsTest, TheFileDialogOfAScript)
{
    // The dialog is armed before run because the script's SelectFileDialog opens it while the
    // window is being shown; the filter text pairs a description with its pattern, and the full
    // path of the picked file lands in Str_00.
    tavro::test::writeFile(path("pick/notes.txt"), "x");
    confirmDialog(QString::fromStdString(path("pick")), "notes.txt");
    run("SelectFileDialog(Str_00,\"" + path("pick") + "\",\"Pick a file\",\"Texts|*.txt|All|*\")");
    EXPECT_EQ(str(0), path("pick/notes.txt"));
}

TEST_F(PanelsTest, ListPanels)
{
    // Panel 3 gets 0 and is not editable, panel 4 gets 10 and is; "SPIRO,ECG ABPM" splits at the
    // comma and the space into three items, sorted to ABPM, ECG, SPIRO, so ECG is index 1 and
    // SPIRO later index 2. Replacing panel 4's items with "one,two" and choosing index 1 gives
    // "two".
    run(R"(sCreateListPan(3,10,20,200,"Unit","ECG",0,"SPIRO,ECG ABPM",3)
sGetListIndex(3,Int_00)
sGetListPanText(3,Str_00)
sCreateListPan(4,10,70,200,"Free","typed",10,"b,a")
sGetListIndex(4,Int_01)
sSetListPanTextList(4,"one,two",1)
sSetListIndex(4,1)
sGetListPanText(4,Str_01)
sGetListIndex(9,Int_02)
sEnableListPan(4,0)
sSetListPanText(3,"SPIRO")
sGetListIndex(3,Int_03)
sVisibleListPan(3,0)
sFocusListPan(3))");
    auto *sorted = panels().list(3);
    ASSERT_NE(sorted, nullptr);
    EXPECT_FALSE(sorted->ComboBox1->isEditable());
    ASSERT_EQ(sorted->ComboBox1->count(), 3);
    EXPECT_EQ(sorted->ComboBox1->itemText(0).toStdString(), "ABPM");
    EXPECT_EQ(integer(0), 1);  // the item equal to the value
    EXPECT_EQ(str(0), "ECG");
    auto *free = panels().list(4);
    EXPECT_TRUE(free->ComboBox1->isEditable());
    EXPECT_EQ(integer(1), -1);  // the typed value is no item
    EXPECT_EQ(free->ComboBox1->count(), 2);
    EXPECT_EQ(str(1), "two");
    EXPECT_EQ(integer(2), -1);
    EXPECT_FALSE(free->isEnabled());
    EXPECT_EQ(integer(3), 2);
    EXPECT_FALSE(sorted->isVisible());
    EXPECT_FALSE(sorted->ComboBox1->hasFocus());  // hidden: no focus
}

TEST_F(PanelsTest, CommaTexts)
{
    using tavro::setup::window::SplitCommaText;
    // SplitCommaText splits at commas and spaces; quotes keep commas and spaces inside an item, a
    // doubled quote inside quotes gives one quote, an empty field between two commas stays as an
    // empty item, and blank text gives no items.
    struct Case {
        const char *text;
        std::vector<std::string> items;
    } cases[] = {
        {"a,b c", {"a", "b", "c"}},
        {"\"a b\",\"c,d\"", {"a b", "c,d"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"  ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
}

TEST_F(PanelsTest, CheckBoxes)
{
    // Id 8 has no box, so Int_02 keeps the 7 set just before its read; panel 7 is disabled and
    // hidden.
    run(R"(sCreateChBox(6,10,20,180,"Desktop icon",1)
sGetChBoxOnOff(6,Int_00)
sSetChBoxOnOff(6,0)
sGetChBoxOnOff(6,Int_01)
sSetChBoxText(6,"Start menu")
sFocusChBox(6)
sCreateChBox(7,10,50,180,"Other",0)
sEnableChBox(7,0)
sVisibleChBox(7,0)
SetInt(Int_02,7)
sGetChBoxOnOff(8,Int_02))");
    auto *box = panels().checkBox(6);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(integer(0), 1);
    EXPECT_EQ(integer(1), 0);
    EXPECT_EQ(integer(2), 7);
    EXPECT_EQ(box->CheckBox1->text().toStdString(), "Start menu");
    // The box sits one pixel inside its frame on each side: width 180 − 2 = 178, and the panel is
    // two pixels taller than the box.
    EXPECT_EQ(box->height(), box->CheckBox1->height() + 2);
    EXPECT_EQ(box->CheckBox1->geometry().topLeft(), QPoint(1, 1));
    EXPECT_EQ(box->CheckBox1->width(), 178);
    EXPECT_TRUE(box->CheckBox1->hasFocus());
    EXPECT_TRUE(box->frameShown());
    EXPECT_FALSE(panels().checkBox(7)->CheckBox1->isEnabled());
    EXPECT_FALSE(panels().checkBox(7)->isVisible());
}

TEST_F(PanelsTest, APhaseWithAPanelOfEachKind)
{
    // One panel of each kind and a label in one phase, kept as a screenshot of the whole page.
    run(R"(sSetLabelPos(10,4,330,30,0,1,"Arial",11,1)
sSetLabelText("Where shall the demo tools go?")
sVisibleLabel(1)
sCreateEditPan(1,20,50,300,"Practice name","Practice Dr. Novak")
sCreateFilePan(2,20,100,300,"Program folder","/opt/TAVRO/demotools/")
sCreateListPan(3,20,150,140,"Unit type","ECG",0,"ABPM,ECG,ERGO,SPIRO",3)
sCreateChBox(4,20,205,300,"Create a desktop shortcut",1)
sFocusEditPan(1))");
    screenshot(*form, "input_panels");
    EXPECT_TRUE(panels().edit(1)->isVisible());
    EXPECT_TRUE(panels().checkBox(4)->isVisible());
}

}  // namespace
