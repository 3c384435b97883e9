// The editor window through the C interface: the notifications from open to
// close, the viewer's set-up, limits, typing and the window calls.
#include "document_text.h"
#include "host/host.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace scribo::test {
namespace {

using EditorTest = HostTest;

// True when code appears anywhere in codes, whatever its position or how often; the tests use it
// to ask only whether a notification was posted at all.
bool contains(const std::vector<uint32_t> &codes, uint32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Looks for the warning by object name among top-level widgets and counts it only while visible,
// so a box that was closed but not yet deleted gives null.
QMessageBox *limitWarning()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("LimitWarning") && widget->isVisible())
            return static_cast<QMessageBox *>(widget);
    return nullptr;
}

TEST_F(EditorTest, NotificationsFromOpenToClose)
{
    EditorHandle editor = open(0x52C);
    ASSERT_TRUE(editor);
    api.ShowEditor(editor, 10, 10, 600, 300, "Report");
    load(editor, "{\\rtf1 text}");
    api.HideEditor(editor);
    close(editor);

    // Every notification carries the message number given to open, here 0x52C, and the checks
    // below rely on that.
    std::vector<Notification> all = recorder.all();
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const Notification &n) { return n.message == 0x52C; }));
    std::vector<uint32_t> codes = recorder.codes();
    // Other codes posted between these seven are dropped, so only the order of the seven is
    // compared.
    std::vector<uint32_t> main;
    std::copy_if(codes.begin(), codes.end(), std::back_inserter(main), [](uint32_t code) {
        return code == WP_OPEN || code == WP_SHOW || code == WP_MODIFY || code == WP_LENGTH || code == WP_LOAD ||
               code == WP_HIDE || code == WP_CLOSE;
    });
    EXPECT_EQ(main, (std::vector<uint32_t>{WP_OPEN, WP_SHOW, WP_MODIFY, WP_LENGTH, WP_LOAD, WP_HIDE, WP_CLOSE}));
    EXPECT_EQ(codes.back(), uint32_t(WP_CLOSE));
    // A close through the interface reports 1; the user's close in EditorOrderAndShowing reports
    // 0, which tells the two apart.
    EXPECT_EQ(recorder.params(WP_CLOSE), std::vector<int32_t>{1});
    // Lengths are packed as old << 16 | new, so with an old length of 0 the value is just the 4
    // characters of "text".
    EXPECT_EQ(recorder.params(WP_LENGTH), std::vector<int32_t>{4});  // old 0, new 4
}

TEST_F(EditorTest, ViewersSetUp)
{
    EditorHandle report = open(0x52C);
    ASSERT_TRUE(report);
    // The last two arguments are the line limit and the characters per line; they come back in
    // WP_SETEDITOR as lines << 16 plus characters, here 10 << 16 + 77.
    api.SetEditor(report, 4, 4, 10, 77);
    api.SetDimensions(report, 0, 0, 716, 716);
    int32_t flags[SCRIBO_CONTROLS] = {1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1};
    ScriboControlRect rects[SCRIBO_CONTROLS];
    // Every rectangle starts as all -1; of the four set next, rects[0] and rects[9] get only a
    // position, and only the given values are checked.
    for (ScriboControlRect &rect : rects)
        api.PropRect(&rect, -1, -1, -1, -1);
    api.PropRect(&rects[0], 8, 4, -1, -1);
    api.PropRect(&rects[3], 100, 4, 39, 22);
    api.PropRect(&rects[5], 151, 4, 489, 22);
    api.PropRect(&rects[9], 648, 4, -1, -1);
    // The 28 is expected back as the height of the tool panel.
    api.SetControls(report, 1, 28, flags, rects);
    // Items 2 to 14 get "text N"; the status panel 2 check below reads item 2 back.
    for (int item = 2; item <= 14; ++item)
        api.SetLanguageItem(report, item, QByteArray("text ").append(QByteArray::number(item)).constData());
    api.SetStatusBar(report, 1);
    api.SetSortPhrases(report, 1);
    api.SetEditorFontName(report, "Courier New");
    api.SetEditorCharSet(report, 238);
    api.SetEditorFontSize(report, 11);
    // Nothing has been typed, so the changed flag reads 0; an argument of 0 only reads the flag,
    // while 1 also resets it, as TypingAndClicksNotify shows.
    EXPECT_EQ(api.RtfChanged(report, 0), 0);
    api.ShowEditor(report, -1, -1, -1, -1, nullptr);

    EXPECT_EQ(recorder.params(WP_SETEDITOR), std::vector<int32_t>{77 + (10 << 16)});
    // SetDimensions takes minimum height, maximum height, minimum width and maximum width, so a
    // minimum and maximum width of 716 fix the width at 716.
    EXPECT_EQ(window(report)->width(), 716);
    EXPECT_EQ(part(report, "ToolPanel")->height(), 28);
    EXPECT_EQ(part(report, "BoldButton")->pos(), QPoint(8, 4));
    EXPECT_EQ(part(report, "PhraseComboBox")->geometry(), QRect(151, 4, 489, 22));
    EXPECT_EQ(part(report, "PhraseAddButton")->pos(), QPoint(648, 4));
    EXPECT_FALSE(part(report, "SortButton")->isVisible());
    EXPECT_FALSE(part(report, "GDTButton")->isVisible());
    EXPECT_TRUE(part(report, "StatusBar")->isVisible());
    EXPECT_EQ(part<QLabel>(report, "StatusPanel2")->text(), "text 2");
    auto *text = part<QTextEdit>(report, "RichEditor");
    // QFontInfo gives the font actually matched, so the requested "Courier New" is expected to
    // resolve to Liberation Mono.
    EXPECT_EQ(QFontInfo(text->font()).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(text->font()).pointSize(), 11);

    // The document editor: docked, only the formatting controls, no status bar.
    QWidget panel;
    panel.resize(500, 400);
    panel.show();
    // Passing the panel as parent docks the editor inside it instead of giving it a window of its
    // own.
    EditorHandle document = open(0x590, &panel);
    // Aggregate initialisation leaves the flags after the first four at 0, so only four controls
    // are enabled.
    int32_t formatting[SCRIBO_CONTROLS] = {1, 1, 1, 1};
    api.SetControls(document, 1, 28, formatting, rects);
    api.SetStatusBar(document, 0);
    // With items 13 and 14 set to "-", the two phrase actions of the context menu are expected to
    // be hidden below.
    api.SetLanguageItem(document, 13, "-");
    api.SetLanguageItem(document, 14, "-");
    api.ShowEditor(document, 0, 0, 500, 400, nullptr);
    EXPECT_EQ(window(document)->parentWidget(), &panel);
    EXPECT_EQ(window(document)->geometry(), QRect(0, 0, 500, 400));
    EXPECT_FALSE(part(document, "StatusBar")->isVisible());
    auto *menu = part<QMenu>(document, "ContextMenu");
    EXPECT_TRUE(menu->findChild<QAction *>("Copy")->isVisible());
    EXPECT_FALSE(menu->findChild<QAction *>("PhraseWithLineEnd")->isVisible());
    EXPECT_FALSE(menu->findChild<QAction *>("EditPhrases")->isVisible());
    // The shown free-standing report gives 1 and the docked editor gives 0; an editor that is not
    // shown gives -1.
    EXPECT_EQ(api.GetEditorOrder(report), 1);
    EXPECT_EQ(api.GetEditorOrder(document), 0);
    close(document);
}

TEST_F(EditorTest, EditorOrderAndShowing)
{
    EditorHandle editor = open(0x52C, nullptr, "Caption");
    EXPECT_EQ(api.GetEditorOrder(editor), -1);
    api.ShowEditor(editor, 10, 20, 500, 300, nullptr);
    QRect before = window(editor)->geometry();
    api.HideEditor(editor);
    // All -1 and a null caption after hiding bring back the earlier geometry and title unchanged.
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    EXPECT_TRUE(window(editor)->isVisible());
    EXPECT_EQ(window(editor)->geometry(), before);
    EXPECT_EQ(window(editor)->windowTitle(), "Caption");
    EXPECT_EQ(api.GetEditorOrder(editor), 1);

    // The user's close hides the window; the handle stays good.
    recorder.clear();
    window(editor)->close();
    EXPECT_EQ(recorder.codes(), (std::vector<uint32_t>{WP_CLOSE, WP_HIDE}));
    // The user's close reports 0 where CloseEditor reports 1, and afterwards the editor counts as
    // not shown.
    EXPECT_EQ(recorder.params(WP_CLOSE), std::vector<int32_t>{0});
    EXPECT_EQ(api.GetEditorOrder(editor), -1);
    api.ShowEditor(editor, 5, 6, 400, 200, "Again");
    EXPECT_EQ(window(editor)->geometry().size(), QSize(400, 200));
    EXPECT_EQ(window(editor)->windowTitle(), "Again");
}

TEST_F(EditorTest, HardCharacterLimitRefusesTyping)
{
    EditorHandle editor = open();
    // A negative character count makes the limit hard: it comes back as its magnitude plus 0x8000
    // with the lines in the high half, giving 5 << 16 + 0x8000 + 20.
    api.SetEditor(editor, 1, 4, 5, -20);
    EXPECT_EQ(recorder.params(WP_SETEDITOR), std::vector<int32_t>{20 + 0x8000 + (5 << 16)});
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    // Twenty-one keys against a hard limit of 20 characters, so the last key is refused.
    QTest::keyClicks(text, QString(21, 'a'));
    EXPECT_EQ(text->toPlainText(), QString(20, 'a'));
    EXPECT_EQ(recorder.params(WP_KEYPRESSED).size(), 21u);  // the refused key is reported too

    // The loaded marker text is 8 characters; 8 plus 30 keys would be 38, so the expected 34 shows
    // that some keys are still refused.
    load(editor, " <[8000]", false);
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QString(30, 'b'));
    EXPECT_EQ(text->toPlainText().size(), 34);
}

TEST_F(EditorTest, TooManyLinesWarnsOnceUntilTheNextLoad)
{
    EditorHandle editor = open(0x52C, nullptr, "Report");
    api.SetEditor(editor, 1, 4, 2, 10);
    // The # is replaced by the line limit, and the expected text below also carries trailing
    // spaces.
    api.SetLanguageItem(editor, 8, "At most # lines");
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    load(editor, "one\r\ntwo", false);
    EXPECT_EQ(limitWarning(), nullptr);
    // Return makes a third line against a limit of two, which brings up the warning.
    QTest::keyClick(text, Qt::Key_Return);
    QMessageBox *box = limitWarning();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "At most 2 lines      ");
    EXPECT_EQ(box->windowTitle(), "Report");
    box->close();
    // Runs deferred deletions so the closed box is gone before the next lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Another line past the limit within the same load brings no second warning.
    QTest::keyClicks(text, "x");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(limitWarning(), nullptr);
    // A new load resets the warning, and loading three lines is enough to raise it again.
    load(editor, "a\r\nb\r\nc", false);
    box = limitWarning();
    ASSERT_NE(box, nullptr);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A table row counts as many lines as its tallest cell, not one per cell:
// three rows of three cells in four lines give no warning, a fifth line does.
TEST_F(EditorTest, TableRowsCountAsLinesOfTheLimit)
{
    EditorHandle editor = open();
    // The limit is four lines, which the three rows plus "end" reach without going over.
    api.SetEditor(editor, 1, 4, 4, 77);
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    QByteArray row = "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a\\cell b\\cell c\\cell\\row ";
    load(editor, "{\\rtf1 " + row.repeated(3) + "\\pard end}");
    EXPECT_EQ(limitWarning(), nullptr);
    load(editor, "{\\rtf1 " + row.repeated(3) + "\\pard end\\par more}");
    QMessageBox *box = limitWarning();
    ASSERT_NE(box, nullptr);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(EditorTest, MaximumLengthOfLinesTimesCharacters)
{
    EditorHandle editor = open();
    api.SetEditor(editor, 1, 4, 1, 5);  // at most 1 * (5 + 2) + 2 = 9 characters
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    // Twelve keys against the computed maximum of 9: only "abcdefghi" is kept.
    QTest::keyClicks(text, "abcdefghijkl");
    EXPECT_EQ(text->toPlainText(), "abcdefghi");
    // Whether a line warning appears here is left open; if one is shown, it is closed so it does
    // not linger into the next step.
    if (QMessageBox *box = limitWarning())
        box->close();

    api.SetEditor(editor, 1, 4, 0, 5);  // no line limit: no maximum
    // With no maximum, the three refused letters now go in, making all twelve.
    QTest::keyClicks(text, "jkl");
    EXPECT_EQ(text->toPlainText(), "abcdefghijkl");
}

TEST_F(EditorTest, LoadingTheSameTextPostsNoModify)
{
    EditorHandle editor = open();
    // load returns the bytes read: "{\rtf1 same}" is 12 bytes, and WP_LOAD reports the same 12
    // below.
    EXPECT_EQ(load(editor, "{\\rtf1 same}"), 12);
    recorder.clear();
    EXPECT_EQ(load(editor, "{\\rtf1 same}"), 12);
    std::vector<uint32_t> codes = recorder.codes();
    EXPECT_TRUE(contains(codes, WP_LOAD));
    // The characters are unchanged, so there is a WP_LOAD but no WP_MODIFY.
    EXPECT_FALSE(contains(codes, WP_MODIFY));
    EXPECT_EQ(recorder.params(WP_LOAD), std::vector<int32_t>{12});
    // Loading does not set the changed flag.
    EXPECT_EQ(api.RtfChanged(editor, 0), 0);
}

TEST_F(EditorTest, TypingAndClicksNotify)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    recorder.clear();
    QTest::keyClick(text, 'A', Qt::ShiftModifier);
    // Modifiers go in the high half and the key in the low half: Shift as 1 << 16, together with
    // 'A'.
    EXPECT_EQ(recorder.params(WP_KEYPRESSED), std::vector<int32_t>{0x0001 << 16 | 'A'});
    EXPECT_EQ(recorder.params(WP_MODIFY), std::vector<int32_t>{1});  // line 0, column 1
    EXPECT_EQ(recorder.params(WP_LENGTH), std::vector<int32_t>{1});
    EXPECT_EQ(api.RtfChanged(editor, 0), 1);
    // Reading with 0 leaves both the flag and the "Modified" panel; reading with 1 returns the
    // flag and then clears both, so the next read gives 0 and an empty panel.
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel1")->text(), "Modified");
    EXPECT_EQ(api.RtfChanged(editor, 1), 1);
    EXPECT_EQ(api.RtfChanged(editor, 0), 0);
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel1")->text(), "");

    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(30, 7));
    // Clicks are reported as x << 16 | y in viewport coordinates.
    EXPECT_EQ(recorder.params(WP_EDITORCLICK).back(), 30 << 16 | 7);
    QTest::keyClick(text, Qt::Key_F1);
    EXPECT_EQ(recorder.params(WP_HELP), std::vector<int32_t>{0});
    QTest::keyClick(text, Qt::Key_Insert);
    // Insert switches to overwrite, which shows in status panel 2.
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel2")->text(), "Overwrite");

    window(editor)->resize(500, 250);
    // A resize is reported as width << 16 | height.
    EXPECT_EQ(recorder.params(WP_RESIZE).back(), 500 << 16 | 250);
}

// In overwrite mode a key replaces the character after the caret: one
// change of the same length, so one WP_MODIFY and no WP_LENGTH; at the end
// of the text it appends.
TEST_F(EditorTest, OverwriteTypingIsOneChange)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    load(editor, "0123456789abcdef", false);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    QTest::keyClick(text, Qt::Key_Insert);
    text->moveCursor(QTextCursor::Start);
    recorder.clear();
    QTest::keyClick(text, 'x');
    EXPECT_EQ(recorder.params(WP_MODIFY), std::vector<int32_t>{1});  // line 0, column 1
    EXPECT_EQ(recorder.params(WP_LENGTH), std::vector<int32_t>{});
    EXPECT_EQ(text->toPlainText(), "x123456789abcdef");

    text->moveCursor(QTextCursor::End);
    recorder.clear();
    QTest::keyClick(text, 'y');
    EXPECT_EQ(recorder.params(WP_MODIFY), std::vector<int32_t>{17});
    // The length goes from 16 to 17, packed as 16 << 16 | 17.
    EXPECT_EQ(recorder.params(WP_LENGTH), std::vector<int32_t>{16 << 16 | 17});
    // Two undos take back both keys, the appended y and the replaced x.
    text->undo();
    text->undo();
    EXPECT_EQ(text->toPlainText(), "0123456789abcdef");  // one undo step a key
}

// Edits beside typing: one WP_MODIFY for each change of the characters, a
// WP_LENGTH (old and new length) only when the length changes, nothing for
// a change of formats or of characters to the same ones.
TEST_F(EditorTest, EditsNotifyOnlyChangesOfTheCharacters)
{
    // Puts the anchor at from and the caret at to, so the later typing or formatting acts on
    // [from, to).
    auto select = [](QTextEdit *text, int from, int to) {
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    };
    struct Case {
        const char *name;
        QByteArray rtf;
        std::function<void(QTextEdit *)> edit;
        int modifies;
        std::vector<int> lengthSteps;  // each WP_LENGTH's change of the length
    };
    const std::vector<Case> cases = {
        {"pasting over a selection of the same length", "{\\rtf1 0123456789}",
         [&](QTextEdit *text) {
             select(text, 2, 5);
             text->insertPlainText("abc");
         }, 1, {}},
        {"pasting the selected characters again", "{\\rtf1 0123456789}",
         [&](QTextEdit *text) {
             select(text, 2, 5);
             // Writing the same three characters back changes nothing, so no WP_MODIFY is posted.
             text->insertPlainText("234");
         }, 0, {}},
        {"pasting over a longer selection", "{\\rtf1 0123456789}",
         [&](QTextEdit *text) {
             select(text, 2, 5);
             // Three characters replaced by one: the length drops by 2.
             text->insertPlainText("a");
         }, 1, {-2}},
        {"undo and redo of a key", "{\\rtf1 0123456789}",
         [](QTextEdit *text) {
             // The key, the undo and the redo each change the characters: three WP_MODIFY with
             // lengths +1, -1, +1.
             QTest::keyClick(text, 'x');
             text->undo();
             text->redo();
         },
         3, {1, -1, 1}},
        {"bold on a selection", "{\\rtf1 0123456789}",
         [&](QTextEdit *text) {
             // Only formats change here, so neither notification is expected.
             select(text, 2, 5);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             text->textCursor().mergeCharFormat(bold);
         },
         0, {}},
        {"typing over a word in a table cell",
         "{\\rtf1 before\\par\\trowd\\cellx2000\\cellx4000 left\\cell right\\cell\\row after\\par}",
         [](QTextEdit *text) {
             // find selects the five letters of "right"; the key replaces them with one, giving
             // -4.
             text->setTextCursor(text->document()->find(QStringLiteral("right")));
             QTest::keyClick(text, 'x');
         },
         1, {-4}},
    };
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    for (const Case &edit : cases) {
        SCOPED_TRACE(edit.name);
        load(editor, edit.rtf);
        // The length before the edit, from which the expected WP_LENGTH values are built.
        int length = static_cast<int>(text->toPlainText().size());
        recorder.clear();
        edit.edit(text);
        std::vector<int32_t> lengths;
        // Each step packs old << 16 | new and carries the length forward: from 10 with {-2}, the
        // expected value is 10 << 16 | 8.
        for (int step : edit.lengthSteps)
            {
            lengths.push_back(length << 16 | (length + step));
            length += step;
        }
        EXPECT_EQ(recorder.params(WP_MODIFY).size(), static_cast<size_t>(edit.modifies));
        EXPECT_EQ(recorder.params(WP_LENGTH), lengths);
        // After all steps the running length must equal the editor's length.
        EXPECT_EQ(length, text->toPlainText().size());
    }
}

TEST_F(EditorTest, FormattingButtonsWorkOnASelection)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    load(editor, "bold me", false);
    auto *text = part<QTextEdit>(editor, "RichEditor");
    auto *bold = part<QToolButton>(editor, "BoldButton");
    recorder.clear();
    bold->click();  // no selection: nothing
    EXPECT_FALSE(contains(recorder.codes(), WP_BUTTONCLICK));
    EXPECT_FALSE(bold->isChecked());

    text->selectAll();
    // Selecting all posts start << 16 | end, here 0 to the 7 characters of "bold me".
    EXPECT_EQ(recorder.params(WP_SELECTION).back(), 0 << 16 | 7);
    bold->click();
    // The bold button is reported as 1 and, acting on the selection, also changes the text.
    EXPECT_EQ(recorder.params(WP_BUTTONCLICK), std::vector<int32_t>{1});
    EXPECT_TRUE(contains(recorder.codes(), WP_MODIFY));
    EXPECT_TRUE(rtf(editor).contains("\\b bold me"));
    auto *colours = part<QComboBox>(editor, "ColorBox");
    // setCurrentIndex does not emit activated, so the signal is emitted by hand; index 9 is
    // expected to give red and button code 4.
    colours->setCurrentIndex(9);
    emit colours->activated(9);
    EXPECT_EQ(recorder.params(WP_BUTTONCLICK), (std::vector<int32_t>{1, 4}));
    EXPECT_TRUE(rtf(editor).contains("\\red255\\green0\\blue0;"));
}

TEST_F(EditorTest, FocusReportsTheCaretAndHalvesSaturate)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    load(editor, "first\r\nsecond line", false);
    EXPECT_EQ(api.FocusEditor(editor), 1 << 16 | 11);
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel0")->text().simplified(), "2: 11");

    recorder.clear();
    load(editor, QByteArray(70000, 'x'), false);
    EXPECT_EQ(recorder.params(WP_LOAD), std::vector<int32_t>{70000});
    // The old length is 17, that of "first", a line end and "second line"; the new 70000 does not
    // fit 16 bits and is capped at 0xFFFF.
    EXPECT_EQ(recorder.params(WP_LENGTH), std::vector<int32_t>{17 << 16 | 0xFFFF});
    // The high half is capped at 0xFFFF instead of wrapping around.
    EXPECT_EQ(recorder.params(WP_SELECTION).back(), static_cast<int32_t>(0xFFFF0000));
}

TEST_F(EditorTest, FocusScrollsTheCaretIntoViewWithALineOfContext)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, 500, 250, nullptr);
    QByteArray text;
    for (int i = 0; i < 80; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    load(editor, text, false);
    auto *area = part<QTextEdit>(editor, "RichEditor");
    QScrollBar *bar = area->verticalScrollBar();
    // One line's height, used to measure the context kept around the caret.
    int line = QFontMetrics(area->font()).height();

    QTextCursor caret(area->document()->findBlockByNumber(40));
    area->setTextCursor(caret);
    bar->setValue(0);
    EXPECT_EQ(api.FocusEditor(editor), 40 << 16);
    // Exactly one line of context below the caret: one line fits below it, two do not.
    EXPECT_LE(area->cursorRect().bottom() + line, area->viewport()->height());
    EXPECT_GT(area->cursorRect().bottom() + 2 * line, area->viewport()->height());

    // From the bottom the scrolling goes up, leaving exactly one line of context above the caret.
    bar->setValue(bar->maximum());
    api.FocusEditor(editor);
    EXPECT_GE(area->cursorRect().top() - line, 0);
    EXPECT_LT(area->cursorRect().top() - 2 * line, 0);
}

TEST_F(EditorTest, GlyphsOnlyOnButtonsAndOnlyFromPictures)
{
    EditorHandle editor = open();
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer out(&bmp);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "BMP");
    QBuffer stream(&bmp);
    stream.open(QIODevice::ReadOnly);
    stream.seek(5);

    // None of these indexes belongs to a button, so no button gets an icon.
    for (int index : {4, 6, 9, 0, 12})
        api.SetGlyph(editor, index, &stream);
    for (QToolButton *button : window(editor)->findChildren<QToolButton *>())
        EXPECT_TRUE(button->icon().isNull()) << button->objectName().toStdString();
    // Index 7 is expected to give the GDT button an icon from the same stream.
    api.SetGlyph(editor, 7, &stream);
    EXPECT_FALSE(part<QToolButton>(editor, "GDTButton")->icon().isNull());

    QByteArray garbage("not a picture");
    QBuffer bad(&garbage);
    bad.open(QIODevice::ReadOnly);
    // Data that is not a picture, and a null stream, both leave the bold button without an icon.
    api.SetGlyph(editor, 1, &bad);
    api.SetGlyph(editor, 1, nullptr);
    EXPECT_TRUE(part<QToolButton>(editor, "BoldButton")->icon().isNull());
}

TEST_F(EditorTest, LabelTakesWhatIsGiven)
{
    EditorHandle editor = open();
    api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
    // The colour is read with red in the low byte, so 0x0000FF gives pure red; style bits 0b0011
    // give bold and italic but not underline.
    api.SetLabel(editor, "Label", "Arial", 9, 0x0000FF, 0b0011, 300, 5, 120, 20, 1);
    auto *label = part<QLabel>(editor, "LabelEditor");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Label");
    EXPECT_EQ(label->geometry(), QRect(300, 5, 120, 20));
    EXPECT_TRUE(label->font().bold() && label->font().italic() && !label->font().underline());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // -1 and an empty font keep the earlier geometry and size, and the last argument of 0 hides
    // the label.
    api.SetLabel(editor, "Other", "", -1, 0, 0, -1, -1, -1, -1, 0);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->geometry(), QRect(300, 5, 120, 20));
    EXPECT_EQ(label->font().pointSize(), 9);
}

TEST_F(EditorTest, DimensionsKeepMinimumBelowMaximum)
{
    EditorHandle editor = open();
    QWidget *form = window(editor);
    // The arguments are minimum height, maximum height, minimum width and maximum width.
    api.SetDimensions(editor, 100, 300, 200, 600);
    EXPECT_EQ(form->minimumSize(), QSize(200, 100));
    EXPECT_EQ(form->maximumSize(), QSize(600, 300));
    api.SetDimensions(editor, 400, 50, 0, 0);  // a maximum below the minimum lowers the minimum
    EXPECT_EQ(form->minimumHeight(), 50);
    EXPECT_EQ(form->maximumHeight(), 50);
    // A maximum of 0 means no limit, so the width stays unbounded.
    EXPECT_EQ(form->maximumWidth(), QWIDGETSIZE_MAX);
}

}  // namespace
}  // namespace scribo::test
