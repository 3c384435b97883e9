// The message panel (module C10): buttons and their results, keys, borders,
// position, nesting, the control functions and a screenshot.
#include "panels/panel_colour.h"
#include "panels/qt_window.h"
#include "panels/panel_fixture.h"
#include "platform/window_messages.h"
#include "tavrolib/c10_panels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using tavro::test::onPanel;
using tavro::test::Panel;
using tavro::test::shown;

// Opens a panel at 100,50 in the default size with the given captions, style, icon and button
// width, and returns its result.
int32_t panel(const char *c1, const char *c2 = nullptr, const char *c3 = nullptr, const char *c4 = nullptr,
              int32_t style = 1, int32_t icon = 0, int32_t buttonWidth = -1)
{
    return C10_UserPanel(0, 100, 50, -1, -1, "Title", "Text", c1, c2, c3, c4, buttonWidth, style, icon);
}

TEST(PanelButtons, PlacesTheCaptionsFromTheRight)
{
    struct Case {
        std::vector<const char *> captions;
        int32_t buttonWidth;
        QRect expected[4];  // empty: hidden
    };
    // 142, because buttons are 25 high with 8 below them in the 175-high default panel.
    const int y = 175 - 25 - 8;
    // A single button is centred: (427 − 100)/2 = 163. More buttons fill from the right edge at
    // 419 (427 − 8) with gaps of 3, at 100, 85 or 75 wide for two, three or four counted captions.
    // A width argument overrides this, so 11 puts two buttons at 408 and 394.
    const Case cases[] = {
        {{"OK"}, -1, {{163, y, 100, 25}}},
        {{"Yes", "No"}, -1, {{216, y, 100, 25}, {319, y, 100, 25}}},
        {{"A", "B", "C"}, -1, {{158, y, 85, 25}, {246, y, 85, 25}, {334, y, 85, 25}}},
        {{"A", "B", "C", "D"}, -1, {{110, y, 75, 25}, {188, y, 75, 25}, {266, y, 75, 25}, {344, y, 75, 25}}},
        // An empty caption counts for the width but shows nothing; a null one does not count.
        {{"A", "", "C"}, -1, {{246, y, 85, 25}, {}, {334, y, 85, 25}}},
        {{"A", nullptr, "C"}, -1, {{216, y, 100, 25}, {}, {319, y, 100, 25}}},
        {{"OK"}, 60, {{183, y, 60, 25}}},
        {{"A", "B"}, 11, {{394, y, 11, 25}, {408, y, 11, 25}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.captions.size() << " captions, width " << c.buttonWidth);
        std::vector<const char *> caps = c.captions;
        // Missing captions are padded with null, which the panel does not count.
        caps.resize(4, nullptr);
        onPanel([&](Panel p) {
            for (int i = 1; i <= 4; ++i) {
                const QRect &want = c.expected[i - 1];
                EXPECT_EQ(p.button(i)->isVisible(), !want.isEmpty()) << "button " << i;
                if (!want.isEmpty()) {
                    EXPECT_EQ(p.button(i)->geometry(), want) << "button " << i;
                    EXPECT_EQ(p.button(i)->text(), shown(caps[static_cast<std::size_t>(i - 1)]));
                }
            }
            p.form->reject();
        });
        // Each step rejects the panel, which gives 0.
        EXPECT_EQ(panel(caps[0], caps[1], caps[2], caps[3], 1, 0, c.buttonWidth), 0);
    }
}

TEST(PanelButtons, ResultsAndKeys)
{
    struct Case {
        const char *name;
        int32_t style;
        std::function<void(Panel)> act;
        int32_t result;
    };
    // Buttons give 1, 2, 4 and 8, while Escape and the close box give 0. Ctrl+Enter presses the
    // default button, numbered by style & 15, so style 3 gives 4 and style 4 gives 8.
    const Case cases[] = {
        {"button 1", 1, [](Panel p) { QTest::mouseClick(p.button(1), Qt::LeftButton); }, 1},
        {"button 2", 1, [](Panel p) { QTest::mouseClick(p.button(2), Qt::LeftButton); }, 2},
        {"button 3", 1, [](Panel p) { QTest::mouseClick(p.button(3), Qt::LeftButton); }, 4},
        {"button 4", 1, [](Panel p) { QTest::mouseClick(p.button(4), Qt::LeftButton); }, 8},
        {"Escape", 2, [](Panel p) { QTest::keyClick(p.button(2), Qt::Key_Escape); }, 0},
        {"Ctrl+Enter on the default", 3,
         [](Panel p) { QTest::keyClick(p.form->focusWidget(), Qt::Key_Return, Qt::ControlModifier); }, 4},
        {"Ctrl+Enter on the keypad", 4,
         [](Panel p) { QTest::keyClick(p.form->focusWidget(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier); },
         8},
        {"close box", 1, [](Panel p) { p.form->close(); }, 0},
    };
    for (const Case &c : cases) {
        onPanel(c.act);
        EXPECT_EQ(panel("1", "2", "3", "4", c.style), c.result) << c.name;
    }
}

TEST(PanelButtons, TheDefaultButtonHasTheFocus)
{
    // style & 15 names the default button: 18 gives 2, 1 gives 1, and 4 and 52 give 4.
    for (int32_t style : {18, 1, 4, 52}) {
        onPanel([&](Panel p) {
            EXPECT_EQ(p.form->focusWidget(), p.button(style & 15)) << "style " << style;
            p.form->reject();
        });
        panel("1", "2", "3", "4", style);
    }
}

TEST(PanelLook, BordersTitlesAndIcon)
{
    struct Case {
        int32_t style;
        Qt::WindowType type;
        bool frameless;
        const char *windowTitle;
        bool bevel;
    };
    // Styles 1 and 48 make a tool window whose title gets a leading space. Styles 18 and 33 make a
    // dialog with the title as given, and 33 alone is frameless with the bevel shown. Every style
    // keeps the panel on top.
    const Case cases[] = {
        {1, Qt::Tool, false, " T\xE8st", false},
        {18, Qt::Dialog, false, "T\xE8st", false},
        {33, Qt::Dialog, true, "T\xE8st", true},
        {48, Qt::Tool, false, " T\xE8st", false},
    };
    for (const Case &c : cases) {
        onPanel([&](Panel p) {
            SCOPED_TRACE(c.style);
            EXPECT_EQ(p.form->windowType(), c.type);
            EXPECT_EQ(p.form->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
            EXPECT_TRUE(p.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_EQ(p.form->windowTitle(), shown(c.windowTitle));
            EXPECT_EQ(p.bevel()->isVisible(), c.bevel);
            EXPECT_EQ(p.form->palette().color(QPalette::Window), tavro::panels::panelColour());
            EXPECT_EQ(p.form->size(), QSize(427, 175));
            p.form->reject();
        });
        C10_UserPanel(0, 0, 0, 0, 0, "T\xE8st", "x", "OK", nullptr, nullptr, nullptr, -1, c.style, 0);
    }
}

TEST(PanelLook, TheIconMovesTheText)
{
    struct Case {
        int32_t icon;
        bool image;
        QRect text;
    };
    const int bottom = 175 - 25 - 8 - 8;  // 8 pixels above the buttons
    // The text starts at 16, or at 64 beside the 32-pixel icon, and ends 8 from the right.
    const Case cases[] = {
        {0, false, {16, 16, 427 - 16 - 8, bottom - 16}},
        {2, true, {64, 16, 427 - 64 - 8, bottom - 16}},
        {7, true, {64, 16, 427 - 64 - 8, bottom - 16}},  // an image area without a picture
    };
    for (const Case &c : cases) {
        onPanel([&](Panel p) {
            SCOPED_TRACE(c.icon);
            EXPECT_EQ(p.image()->isVisible(), c.image);
            EXPECT_EQ(p.image()->geometry(), QRect(16, 16, 32, 32));
            // Only icons 1 to 4 load a picture; 7 reserves the area but leaves it empty.
            EXPECT_EQ(!p.image()->pixmap().isNull(), c.icon >= 1 && c.icon <= 4);
            EXPECT_EQ(p.text(1)->geometry(), c.text);
            // CRLF in the text becomes a single newline in the label.
            EXPECT_EQ(p.text(1)->text(), "Line one\nline two");
            EXPECT_TRUE(p.text(1)->wordWrap());
            for (int i = 2; i <= 4; ++i)
                EXPECT_FALSE(p.text(i)->isVisible());
            p.form->reject();
        });
        C10_UserPanel(0, 0, 0, 0, 0, "T", "Line one\r\nline two", "OK", nullptr, nullptr, nullptr, -1, 1, c.icon);
    }
}

TEST(PanelPlace, SizePositionAndCentring)
{
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        int32_t left, top, width, height;
        QRect expected;
    };
    // A place and size are taken as given, even when negative (−99) or as small as 21. A width of
    // 20 with height 0 falls back to 427×175. Left −1000 centres both ways, while −100 centres
    // across and keeps top 7. A width and height of −1 give the default size.
    const Case cases[] = {
        {30, 40, 300, 120, {30, 40, 300, 120}},
        {-99, -99, 21, 21, {-99, -99, 21, 21}},
        {5, 5, 20, 0, {5, 5, 427, 175}},
        {-1000, -1000, 300, 120,
         {area.x() + (area.width() - 300) / 2, area.y() + (area.height() - 120) / 2, 300, 120}},
        {-100, 7, -1, -1, {area.x() + (area.width() - 427) / 2, 7, 427, 175}},
    };
    for (const Case &c : cases) {
        onPanel([&](Panel p) {
            // The position is the window's frame, the size its inside.
            EXPECT_EQ(QRect(p.form->pos(), p.form->size()), c.expected) << c.left << "," << c.top;
            // The buttons follow the size.
            EXPECT_EQ(p.button(1)->y(), c.expected.height() - 25 - 8);
            p.form->reject();
        });
        C10_UserPanel(0, c.left, c.top, c.width, c.height, "T", "x", "OK", nullptr, nullptr, nullptr, -1, 1, 0);
    }
}

// Opens `depth` more panels, each from inside the one before, and records
// where each showed and what the control functions saw.
struct Chain {
    // The place passed to every panel of the chain.
    int32_t left, top;
    // The position of each panel, outermost first.
    std::vector<QPoint> places;
    std::vector<std::string> titlesAfterInner;

    // Queues the step for the next panel. In that step the panel records its place, then queues
    // and shows the next one, so each inner panel runs in the loop of the one before. The
    // innermost panel ends itself with C10_Close(77), and every other panel ends with button 1
    // once its inner panel has returned.
    void open(int depth)
    {
        onPanel([this, depth](Panel p) {
            places.push_back(p.form->pos());
            if (depth > 1) {
                open(depth - 1);
                // The innermost panel's forced result is its own.
                EXPECT_EQ(show(depth - 1), depth - 1 == 1 ? 77 : 1);
                // Read after the inner panel has returned, so this is the title of the panel whose
                // step is running.
                titlesAfterInner.push_back(C10_GetString(0x8000, 1));
                QTest::mouseClick(p.button(1), Qt::LeftButton);
            } else {
                C10_Close(77);
            }
        });
    }
    int32_t show(int depth)
    {
        std::string title = "Panel " + std::to_string(depth);
        return C10_UserPanel(0, left, top, 200, 100, title.c_str(), "x", "OK", nullptr, nullptr, nullptr, -1, 1, 0);
    }
};

TEST(PanelPlace, NestedPanelsCascadeWhileFewerThanFiveAreOpen)
{
    Chain chain{-1000, -1000, {}, {}};
    chain.open(6);
    // Panel 6 opens first and ends with button 1.
    EXPECT_EQ(chain.show(6), 1);
    ASSERT_EQ(chain.places.size(), 6u);
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint centre(area.x() + (area.width() - 200) / 2, area.y() + (area.height() - 100) / 2);
    // Each nested panel sits 20 further right and down than the one before. The sixth, opened
    // while five are open, goes back to the centre.
    const int shift[6] = {0, 20, 40, 60, 80, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chain.places[static_cast<std::size_t>(i)], centre + QPoint(shift[i], shift[i])) << "panel " << i + 1;
    // After an inner panel ends, the control functions address the one
    // that opened it.
    EXPECT_EQ(chain.titlesAfterInner, (std::vector<std::string>{"Panel 2", "Panel 3", "Panel 4", "Panel 5", "Panel 6"}));

    // Once all are closed the count starts again.
    Chain single{100, 50, {}, {}};
    // A single panel at 100,50 stays there, so no offset is left over from the chain.
    single.open(1);
    EXPECT_EQ(single.show(1), 77);
    EXPECT_EQ(single.places, std::vector<QPoint>{QPoint(100, 50)});
}

TEST(PanelControl, StringsOfTheOpenPanel)
{
    onPanel([](Panel p) {
        struct Case {
            int32_t which;
            const char *text;
            QString shownAs;
            QWidget *widget;
        };
        // Codes 1, 2, 4 and 8 address buttons 1 to 4, 0x8000 the title, and 0x8001 to 0x8004 texts
        // 1 to 4. The widget shows the text converted from the library's code page, with the
        // title's leading space and CRLF as LF. GetString gives back the bytes as they were set.
        const Case cases[] = {
            {1, "J\xE1", "Já", p.button(1)}, {2, "Two", "Two", p.button(2)},   {4, "Four", "Four", p.button(3)},
            {8, "Eight", "Eight", p.button(4)}, {0x8000, "Nov\xFD", " Nový", p.form},
            {0x8001, "\xC8\x61s\r\nnext", "Čas\nnext", p.text(1)}, {0x8004, "Fourth", "Fourth", p.text(4)},
        };
        for (const Case &c : cases) {
            EXPECT_EQ(C10_SetString(c.which, c.text), 1) << c.which;
            const char *back = C10_GetString(c.which, 1);
            ASSERT_NE(back, nullptr) << c.which;
            EXPECT_STREQ(back, c.text) << c.which;
            if (auto *b = qobject_cast<QPushButton *>(c.widget))
                EXPECT_EQ(b->text(), c.shownAs);
            else if (auto *l = qobject_cast<QLabel *>(c.widget))
                EXPECT_EQ(l->text(), c.shownAs);
            else
                EXPECT_EQ(c.widget->windowTitle(), c.shownAs);
        }
        // A hidden button stays hidden when it gets a caption.
        EXPECT_FALSE(p.button(4)->isVisible());

        // A null text and any other code are refused with 0.
        EXPECT_EQ(C10_SetString(0x8001, nullptr), 0);
        for (int32_t which : {0, 3, 16, 0x7FFF, 0x8005})
            EXPECT_EQ(C10_SetString(which, "x"), 0) << which;
        for (int32_t which : {0, 3, 16, 0x8005})
            EXPECT_EQ(C10_GetString(which, 1), nullptr) << which;
        // A second argument of 0 gives null even for a valid code.
        EXPECT_EQ(C10_GetString(0x8001, 0), nullptr);

        std::string longText(200, 'w');
        C10_SetString(0x8002, longText.c_str());
        // The stored text is cut to 120 bytes.
        EXPECT_EQ(std::string(C10_GetString(0x8002, 1)), std::string(120, 'w'));
        p.form->reject();
    });
    // Button 4 has no caption here, which is why it stays hidden after SetString(8).
    EXPECT_EQ(C10_UserPanel(0, 0, 0, 0, 0, "T", "x", "OK", "Two", "Three", nullptr, -1, 1, 0), 0);

    // With no panel open, the control functions return 0 or null.
    EXPECT_EQ(C10_SetString(0x8000, "x"), 0);
    EXPECT_EQ(C10_GetString(0x8000, 1), nullptr);
    EXPECT_EQ(C10_Close(5), 0);
}

TEST(PanelControl, CloseFromATimerOrAWindowMessage)
{
    // The timer fires inside the panel's loop; Close returns 1, and its value, 77, becomes the
    // panel's result.
    QTimer::singleShot(0, qApp, [] { EXPECT_EQ(C10_Close(77), 1); });
    EXPECT_EQ(C10_UserPanel(0, 0, 0, 0, 0, "T", "x", "OK", nullptr, nullptr, nullptr, -1, 1, 0), 77);

    // A message to another window of the program, dispatched while the
    // panel runs modally; the handler closes the panel.
    QWidget receiver;
    auto *window = new tavro::panels::QtWindow(&receiver, "TAVRO.PanelTest");
    ASSERT_NE(window->handle(), 0u);
    // The handler runs while the panel is modal and closes it with −3.
    window->setMessageHandler([](tavro::platform::WindowHandle, const tavro::platform::Message &) -> std::optional<int64_t> {
        C10_Close(-3);
        return 0;
    });
    onPanel([h = window->handle()](Panel p) {
        // Waiting with qWaitFor keeps the event loop running, so the posted message reaches the
        // handler while the panel is open.
        std::thread([h] { tavro::platform::postMessage(h, {tavro::platform::kFirstProgramMessage, 1, 0}); }).join();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.form->isVisible(); }, 20000));
    });
    EXPECT_EQ(C10_UserPanel(0, 0, 0, 0, 0, "T", "x", "OK", nullptr, nullptr, nullptr, -1, 1, 0), -3);

    // A forced result wins over a button pressed before the close request
    // arrives, and does not carry over to the next panel.
    onPanel([](Panel p) {
        // Close records 9 first, and the click on button 2 that follows does not replace it.
        C10_Close(9);
        QTest::mouseClick(p.button(2), Qt::LeftButton);
    });
    EXPECT_EQ(C10_UserPanel(0, 0, 0, 0, 0, "T", "x", "OK", "No", nullptr, nullptr, -1, 1, 0), 9);
    // Button 2 of the next panel gives 2, so the 9 was cleared.
    onPanel([](Panel p) { QTest::mouseClick(p.button(2), Qt::LeftButton); });
    EXPECT_EQ(C10_UserPanel(0, 0, 0, 0, 0, "T", "x", "OK", "No", nullptr, nullptr, -1, 1, 0), 2);
}

TEST(PanelWindow, RegisteredInTheWindowTable)
{
    onPanel([](Panel p) {
        bool found = false;
        // Looks for the panel by its class and by its title with the leading space, and checks
        // that it is visible.
        for (const auto &w : tavro::platform::listWindows())
            if (w.className == "TFormPanylek" && w.title == " Registered")
                found = (w.state & tavro::platform::kWindowVisible) != 0;
        EXPECT_TRUE(found);
        p.form->reject();
    });
    C10_UserPanel(0, 0, 0, 0, 0, "Registered", "x", "OK", nullptr, nullptr, nullptr, -1, 1, 0);
    // After the panel ends, it is gone from the window table.
    for (const auto &w : tavro::platform::listWindows())
        EXPECT_NE(w.className, "TFormPanylek");
}

TEST(PanelScreenshot, IconAndFourButtons)
{
    const std::string file = TAVRO_SCREENSHOT_DIR "/panel.png";
    // The screenshot folder is created first if it is missing.
    std::filesystem::create_directories(TAVRO_SCREENSHOT_DIR);
    QImage image;
    onPanel([&](Panel p) {
        // grab() renders the panel while it is still open, so the image is taken inside the step.
        image = p.form->grab().toImage();
        p.form->reject();
    });
    C10_UserPanel(0, -1000, -1000, -1, -1, "Disk check",
                  "The disk of the record database is nearly full. Save the examination anyway, move older "
                  "records to the archive first, or cancel?",
                  "Save", "Archive", "Details", "Cancel", -1, 1, 3);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QString::fromStdString(file), "PNG"));
    // Divided by the device pixel ratio, the image is the panel's 427×175.
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(427, 175));
    // The background is the panel colour; the icon area is drawn.
    double r = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPoint(4, 4) * r).rgb(), tavro::panels::panelColour().rgb());
    bool drawn = false;
    // The icon's 32×32 area at 16,16 must hold at least one pixel that differs from the background
    // colour.
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            drawn = drawn || image.pixelColor(QPoint(x, y) * r).rgb() != tavro::panels::panelColour().rgb();
    EXPECT_TRUE(drawn);
}

}  // namespace
