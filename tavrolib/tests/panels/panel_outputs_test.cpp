// The library's messages in the panel: the error channel's dialog output,
// the program information, the last system error, the error box and the
// locked-record panels.
#include "core/frame/hooks.h"
#include "errors/channel_fixture.h"
#include "panels/panel_fixture.h"
#include "support/temp_root.h"
#include "support/test_files.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c03_header.h"
#include "tavrolib/c06_records.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/library.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cerrno>

namespace {

using tavro::test::onPanel;
using tavro::test::Panel;
using tavro::test::shown;

// Expected top-left of a panel of `size` centred in the primary screen's available area. It halves
// with integer division as the panel does, so an area of 1024×768 at 0,0 and a 300×120 panel give
// 362,324.
QPoint centred(QSize size)
{
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

// Each test calls open() before the channel is used and reads the written lines through logLines;
// both come from ChannelTest.
class DialogOutputTest : public tavro::test::ChannelTest {};

TEST_F(DialogOutputTest, ShowsTheMessageWithTheLevelsIcon)
{
    open();
    C04_SetApplicationTitle("Err\xE8test");
    // Levels 1, 2, 8 and 32 go to the dialog output. The 1 turns the icon on, and the panel gets
    // the caption "Close" and a size of 300×120, centred.
    C16_ErrModeDialog(1 | 2 | 8 | 32, 0, "Close", 1, 300, 120);
    struct Case {
        int32_t level;
        bool icon;  // level 1 has no icon
    };
    for (Case c : {Case{8, true}, Case{2, true}, Case{32, true}, Case{1, false}}) {
        bool seen = false;
        // The step is queued before ErrWatch because only the panel's modal loop runs the zero
        // timer; `seen` proves that a panel opened at all.
        onPanel([&](Panel p) {
            seen = true;
            // The title is the program title after a space, converted from the library's code
            // page.
            EXPECT_EQ(p.form->windowTitle(), shown(" Err\xE8test"));
            // The code is shown in four digits with leading zeros, so 12 becomes [0012].
            EXPECT_EQ(p.text(1)->text(), "[0012] Disk full");
            EXPECT_EQ(p.button(1)->text(), "Close");
            EXPECT_FALSE(p.button(2)->isVisible());
            EXPECT_EQ(p.image()->isVisible(), c.icon);
            EXPECT_EQ(p.image()->pixmap().isNull(), !c.icon);
            EXPECT_EQ(QRect(p.form->pos(), p.form->size()), QRect(centred({300, 120}), QSize(300, 120)));
            QTest::mouseClick(p.button(1), Qt::LeftButton);
        });
        // Blocks in the panel until the step clicks button 1.
        C16_ErrWatch(12, "Disk full", c.level, 0, 1, 0);
        EXPECT_TRUE(seen) << c.level;
    }
    // The other outputs took the message as well.
    C16_ErrClose();
    auto lines = logLines(unlimitedLog);
    // Each of the four calls leaves exactly one line with the message in the unlimited log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.find("[0012] Disk full") != std::string::npos; }),
              4);
    // Clears the program title, which would otherwise stay set for the tests that follow.
    C04_SetApplicationTitle(nullptr);
}

TEST_F(DialogOutputTest, WithoutTheIconFlagAndOutsideTheMask)
{
    open();
    // This uses mask 8 alone, no icon flag, a null caption and a zero size, so the panel falls
    // back to "OK" and 350×125.
    C16_ErrModeDialog(8, 0, nullptr, 0, 0, 0);
    onPanel([](Panel p) {
        EXPECT_FALSE(p.image()->isVisible());
        EXPECT_EQ(p.button(1)->text(), "OK");
        EXPECT_EQ(p.form->size(), QSize(350, 125));  // the channel's default size
        p.form->reject();
    });
    C16_ErrWatch(12, "Serious", 8, 0, 1, 0);
    // Level 4 is not in the mask: no panel opens (a panel would wait here).
    C16_ErrWatch(14, "Warning", 4, 0, 1, 0);
}

TEST_F(DialogOutputTest, APanelFromAnotherThreadIsOnlyLogged)
{
    open();
    int32_t result = -1;
    std::thread([&] {
        // The panel call runs on a worker thread and returns 0 without opening anything. No step
        // is queued, and join does not block.
        result = C10_UserPanel(0, 0, 0, 0, 0, "Worker", "Done", "OK", nullptr, nullptr, nullptr, -1, 1, 0);
    }).join();
    EXPECT_EQ(result, 0);
    // The channel is closed before its log is read, as in the other tests of this fixture.
    C16_ErrClose();
    auto lines = logLines(unlimitedLog);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find("Message panel not shown (called outside the Qt application's thread): Worker - Done") !=
               std::string::npos;
    }));
}

TEST(InfoPanels, ApplicationInfo)
{
    char expected[1001];
    // The text the panel should show, built by the same library from the same two extra strings
    // and separator.
    C00_GetApplicaionInfoString(expected, 1000, "E1", "E2", ",");
    C04_SetApplicationTitle("Info title");
    onPanel([&](Panel p) {
        // Unlike the error channel's dialog, this panel takes the given place and size as they
        // are.
        EXPECT_EQ(QRect(p.form->pos(), p.form->size()), QRect(50, 60, 400, 150));
        EXPECT_EQ(p.form->windowTitle(), " Info title");
        // GetString returns the library's bytes unchanged, while the label shows them converted,
        // with CRLF as LF.
        EXPECT_STREQ(C10_GetString(0x8001, 1), expected);
        EXPECT_EQ(p.text(1)->text(), shown(expected).replace("\r\n", "\n"));
        EXPECT_TRUE(p.text(1)->text().startsWith("TAVRO test panels_test 1,5"));
        EXPECT_EQ(p.button(1)->text(), "OK");
        EXPECT_FALSE(p.button(2)->isVisible());
        QTest::mouseClick(p.button(1), Qt::LeftButton);
    });
    // Returns 1, the value of button 1.
    EXPECT_EQ(C00_ApplicationInfoPanel(50, 60, 400, 150, "E1", "E2", ","), 1);
    C04_SetApplicationTitle(nullptr);
}

TEST(InfoPanels, LastSystemError)
{
    onPanel([](Panel p) {
        EXPECT_EQ(p.form->windowTitle(), " GetLastError");
        EXPECT_EQ(p.text(1)->text(), "E2 - No such file or directory");
        EXPECT_EQ(p.form->pos(), centred(p.form->size()));
        QTest::mouseClick(p.button(1), Qt::LeftButton);
    });
    errno = ENOENT;
    // Returns the current errno and leaves it unchanged; the panel text joins a code and the
    // system's message for ENOENT.
    EXPECT_EQ(C00_ShowGetLastError(), ENOENT);
    EXPECT_EQ(errno, ENOENT);
}

TEST(InfoPanels, ErrorBox)
{
    onPanel([](Panel p) {
        EXPECT_EQ(p.text(1)->text(), "Err: GetAppIdStr\n/opt/");
        EXPECT_EQ(p.button(1)->text(), "OK");
        EXPECT_TRUE(p.image()->isVisible());
        EXPECT_FALSE(p.image()->pixmap().isNull());
        p.form->reject();
    });
    ::testing::internal::CaptureStderr();
    // With a Qt application running, the error box shows as a panel with an icon and writes
    // nothing to stderr; the stderr capture checks that.
    tavro::hooks::showErrorBox("Err: GetAppIdStr\n/opt/");
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("GetAppIdStr"), std::string::npos);
}

// The header's summary in the panel (mode 152584), on a header of this
// program alone.
TEST(HeaderSummaryPanel, ShowsTheSummaryUnderItsTitle)
{
    // The library is started and a header opened before the patient's name is put; both are closed
    // in reverse order at the end.
    ASSERT_EQ(LibraryStartStop(1), 1);
    ASSERT_EQ(C03_HlavickaOpen(1, 0, 0), 1);
    C03_PutPacientJmenoRC("Novak", "Jan", "850101/0001", 0);
    bool seen = false;
    onPanel([&](Panel p) {
        seen = true;
        EXPECT_TRUE(p.text(1)->text().contains("Novak, Jan"));
        EXPECT_EQ(p.button(1)->text(), "OK");
        QTest::mouseClick(p.button(1), Qt::LeftButton);
    });
    // ShowHlav both shows the panel and returns the summary, with surname and given name joined by
    // ", ".
    std::string summary = C03_ShowHlav("Patient", 152584, nullptr, 0);
    EXPECT_TRUE(seen);
    EXPECT_NE(summary.find("Novak, Jan"), std::string::npos);
    C03_HlavickaClose();
    LibraryStartStop(0);
}

}  // namespace

namespace {

// A locked record: the panel, and with the extra button the confirmation
// that unlocks it.
TEST(LockedRecordPanels, AskBeforeUnlocking)
{
    tavro::test::TempRoot root;
    const std::string file = root.path() + "/record.qdb";
    tavro::test::writeFile(file, "data");
    // With no lock on the file, the call shows no panel and returns 4, so no step is queued here.
    EXPECT_EQ(C06_LockedRecordInfoAction(file.c_str(), 1, 1), 4);  // not locked
    // Locks the file so that the following calls find it locked and show the panel.
    ASSERT_EQ(C06_LockFile(file.c_str(), 1, 0), 1);

    // Without the extra button: the message alone; 1 for kind 1, 2 else.
    C06_LockedRecordInfoSetMoreButt(0);
    for (int32_t kind : {1, 2}) {
        // Button 1 ends the panel, and the call then returns the kind it was given, 1 or 2.
        onPanel([](Panel p) {
            EXPECT_EQ(p.form->size(), QSize(350, 120));
            EXPECT_FALSE(p.button(4)->isVisible());
            QTest::mouseClick(p.button(1), Qt::LeftButton);
        });
        EXPECT_EQ(C06_LockedRecordInfoAction(file.c_str(), 1, kind), kind);
    }

    // The extra button, then "Cancel": still locked.
    C06_LockedRecordInfoSetMoreButt(1);
    onPanel([](Panel p) {
        ASSERT_TRUE(p.button(4)->isVisible());
        // The confirmation opens modally from the click below, so its step is queued first and
        // then runs inside the confirmation's own loop.
        onPanel([](Panel confirm) {
            EXPECT_EQ(confirm.form->size(), QSize(370, 140));
            // Button 2 of the confirmation cancels and leaves the lock in place; the outer call
            // returns its kind, 2.
            QTest::mouseClick(confirm.button(2), Qt::LeftButton);
        });
        QTest::mouseClick(p.button(4), Qt::LeftButton);
    });
    EXPECT_EQ(C06_LockedRecordInfoAction(file.c_str(), 1, 2), 2);
    EXPECT_EQ(C06_IsLocked(file.c_str()), 1);

    // Not allowed by the caller: no extra button.
    onPanel([](Panel p) {
        EXPECT_FALSE(p.button(4)->isVisible());
        p.form->reject();
    });
    // A second argument of 0 hides the extra button even though the setting is on.
    EXPECT_EQ(C06_LockedRecordInfoAction(file.c_str(), 0, 1), 1);

    // The extra button and the confirmation unlock it.
    onPanel([](Panel p) {
        // Button 1 of the confirmation unlocks the file; the outer call then returns 4, as for a
        // file that is not locked.
        onPanel([](Panel confirm) { QTest::mouseClick(confirm.button(1), Qt::LeftButton); });
        QTest::mouseClick(p.button(4), Qt::LeftButton);
    });
    EXPECT_EQ(C06_LockedRecordInfoAction(file.c_str(), 1, 1), 4);
    EXPECT_EQ(C06_IsLocked(file.c_str()), 0);
    // The extra-button setting stays for later calls, so it is switched off again.
    C06_LockedRecordInfoSetMoreButt(0);
}

}  // namespace
