// The message panel and the drawn texts in a program without a Qt widget
// application: calls return at once, panels with 0 and a line in the error
// channel's logs.
#include "core/frame/hooks.h"
#include "errors/channel_fixture.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c10_panels.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cerrno>

namespace {

class PanelWithoutQtTest : public tavro::test::ChannelTest {
protected:
    // Closes the error channel and then reads its unlimited log, so a test calls it once, after
    // its last logged call.
    std::vector<std::string> closedLog()
    {
        C16_ErrClose();
        return logLines(unlimitedLog);
    }
    // Counts the lines that contain `part` anywhere, not only whole lines.
    static long countOf(const std::vector<std::string> &lines, const std::string &part)
    {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string &l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(PanelWithoutQtTest, ReturnsZeroAndLogsWhy)
{
    open();
    // No QApplication exists in this program, so the panel returns 0 without waiting, whatever its
    // place or buttons.
    EXPECT_EQ(C10_UserPanel(0, -1000, -1000, 0, 0, "Save", "Save the record?", "Yes", "No", nullptr, nullptr, -1,
                            1, 1),
              0);
    int32_t none = -1;
    EXPECT_EQ(C10_UserPanelMultiCols(0, 0, 0, 0, 0, "Columns", -1, -1, -1, "a", 32, -1, -1, -1, "b", 32, -1, -1, -1,
                                     nullptr, 32, -1, -1, -1, nullptr, 32, "OK", nullptr, nullptr, nullptr, none, 1,
                                     0),
              0);
    // Nothing is open for the control functions.
    EXPECT_EQ(C10_SetString(0x8000, "x"), 0);
    EXPECT_EQ(C10_GetString(0x8000, 1), nullptr);
    EXPECT_EQ(C10_Close(3), 0);

    auto lines = closedLog();
    EXPECT_EQ(countOf(lines, "[0000] Message panel not shown (no Qt application runs): Save - Save the record?"), 1);
    // For the four-text panel, the logged line shows the first text.
    EXPECT_EQ(countOf(lines, "Message panel not shown (no Qt application runs): Columns - a"), 1);
}

TEST_F(PanelWithoutQtTest, ACoreApplicationHasNoWidgets)
{
    open();
    // QCoreApplication keeps references to argc and argv, so they are statics that outlive it.
    static int argc = 1;
    static char name[] = "panels_without_qt_test";
    static char *argv[] = {name, nullptr};
    {
        // The application lives only in this block and is gone before the log is read.
        QCoreApplication app(argc, argv);
        EXPECT_EQ(C10_UserPanel(0, 0, 0, 0, 0, "T", "x", "OK", nullptr, nullptr, nullptr, -1, 1, 0), 0);
    }
    EXPECT_EQ(countOf(closedLog(), "Message panel not shown (the Qt application has no widgets): T - x"), 1);
}

TEST(TextOutWithoutQt, ACoreApplicationDrawsNoText)
{
    static int argc = 1;
    static char name[] = "panels_without_qt_test";
    static char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImage blank = image;
    QPainter painter(&image);
    // The painter's address is the drawing handle that the text functions take.
    auto dc = reinterpret_cast<uintptr_t>(&painter);
    // Fonts need the widget application: without it nothing is drawn, and nothing aborts.
    EXPECT_EQ(C00_TextOutW(dc, 2, 2, "Hello", 0), -1);
    EXPECT_EQ(C00_TextOutClipW(dc, 2, 2, u"Hello", 1, 0, 0, 40, 20), -1);
    EXPECT_EQ(C00_StrCopyToClipboard("Hello"), 0);
    // The painter is ended before the comparison. `blank` was taken before any drawing, so an
    // unchanged image means nothing was drawn.
    painter.end();
    EXPECT_EQ(image, blank);
}

TEST_F(PanelWithoutQtTest, TheDialogOutputOnlyLogs)
{
    open();
    C04_SetApplicationTitle("Errors");
    C16_ErrModeDialog(255, 0, nullptr, 1, 0, 0);
    C16_ErrWatch(12, "Disk full", 8, 0, 1, 0);
    // Both calls reach the dialog output; each logs one not-shown line with the program title and
    // the coded message.
    C16_ErrWatch(14, "Forced", 1, C16_ERR_DIALOG, 0, 0);
    C04_SetApplicationTitle(nullptr);
    auto lines = closedLog();
    EXPECT_EQ(countOf(lines, "[0012] Disk full"), 2);  // the message and the panel's report of it
    EXPECT_EQ(countOf(lines, "Message panel not shown (no Qt application runs): Errors - [0012] Disk full"), 1);
    EXPECT_EQ(countOf(lines, "Message panel not shown (no Qt application runs): Errors - [0014] Forced"), 1);
}

TEST_F(PanelWithoutQtTest, ErrorBoxAndLastErrorGoElsewhere)
{
    ::testing::internal::CaptureStderr();
    tavro::hooks::showErrorBox("Err: GetAppIdStr\n/opt/");
    // Without Qt, the error box goes to stderr as the text plus a newline.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Err: GetAppIdStr\n/opt/\n");

    errno = EACCES;
    // Still returns errno unchanged, with nothing shown.
    EXPECT_EQ(C00_ShowGetLastError(), EACCES);
    EXPECT_EQ(errno, EACCES);
}

}  // namespace
