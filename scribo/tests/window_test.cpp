// The editor window's own work: the keyboard commands, the clipboard, find
// and replace, protected text on every editing path, the margin ruler.
#include "document_text.h"
#include "host/host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace scribo::test {
namespace {

// Returns the first top-level widget with this object name that is currently visible, or nullptr.
// Hidden windows with the same name are skipped, so a dialog that was closed but still exists is
// not found again.
QWidget *visibleWindow(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    return nullptr;
}

// Closes every visible window of that name. The loop ends once a close leaves no visible match, so
// several stacked boxes of one name are all closed. The deferred deletions are then carried out,
// so windows deleted on close are gone before the next step.
void closeWindows(const char *name)
{
    while (QWidget *widget = visibleWindow(name))
        widget->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The using declarations make HostTest's part, recorder and rtf public. The parameter lambdas
// below get a WindowTest& from outside the class and need to call them.
class WindowTest : public HostTest {
public:
    using HostTest::part;
    using HostTest::recorder;
    using HostTest::rtf;
    // Opens an editor, shows it, then loads `plain` with load's second argument false. Every test
    // here starts from this shown window, so key clicks reach a visible text.
    EditorHandle shown(const QByteArray &plain)
    {
        EditorHandle editor = open();
        api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
        load(editor, plain, false);
        return editor;
    }
    QTextEdit *text(EditorHandle editor) const { return part<QTextEdit>(editor, "RichEditor"); }
    // Puts the anchor at `start` and the caret at `end`. start == end gives a bare caret, which
    // RefusedEdits uses to place the cursor. start > end would give a backward selection.
    void select(EditorHandle editor, int start, int end) const
    {
        QTextCursor cursor(text(editor)->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        text(editor)->setTextCursor(cursor);
    }
    // QTextCursor::selectedText returns paragraph breaks as U+2029, not "\n". Checks against
    // multi-line selections must allow for that.
    QString selected(EditorHandle editor) const { return text(editor)->textCursor().selectedText(); }
};

// ---- keys --------------------------------------------------------------------

struct KeyCase {
    const char *name;
    // A Qt::Key value kept as int and cast back when it is clicked.
    int key;
    Qt::KeyboardModifiers modifiers;
    // Runs right after the key click, with the fixture and the editor, and holds all the
    // expectations for that key.
    std::function<void(WindowTest &, EditorHandle)> check;
};

class Keys : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Each key on "alpha beta alpha" with "beta" selected.
TEST_P(Keys, GiveTheirCommand)
{
    // The phrase file is written before the editor is opened, so it already exists when the editor
    // starts.
    QString phrases = settingsFile("EdPhr", "dxt");
    QDir().mkpath(QFileInfo(phrases).absolutePath());
    QFile file(phrases);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 one\\par}");
    file.close();
    EditorHandle editor = shown("alpha beta alpha");
    // In "alpha beta alpha", "beta" spans positions 6..9 and the space follows at 10, so select(6,
    // 10) selects exactly "beta".
    select(editor, 6, 10);
    // Gives Ctrl+V a known text: pasting over the "beta" selection yields "alpha X alpha".
    QApplication::clipboard()->setText("X");
    // Drops the host messages sent while opening and loading, so a check such as WP_BUTTONCLICK ==
    // {1} sees only what the key caused.
    recorder.clear();
    QTest::keyClick(text(editor), static_cast<Qt::Key>(GetParam().key), GetParam().modifiers);
    GetParam().check(*this, editor);
    // Removes dialogs the key may have opened, so they don't carry over into the next parameter.
    // It does nothing when none is visible.
    closeWindows("FindDialog");
    closeWindows("ReplaceDialog");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(
        KeyCase{"CtrlB", Qt::Key_B, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) {
                    EXPECT_EQ(t.recorder.params(WP_BUTTONCLICK), std::vector<int32_t>{1});
                    EXPECT_TRUE(t.rtf(e).contains("\\b beta"));
                }},
        KeyCase{"CtrlI", Qt::Key_I, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) {
                    EXPECT_EQ(t.recorder.params(WP_BUTTONCLICK), std::vector<int32_t>{2});
                    EXPECT_TRUE(t.rtf(e).contains("\\i beta"));
                }},
        KeyCase{"CtrlU", Qt::Key_U, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) {
                    // Underlining changes only formatting, so the plain text must stay exactly as
                    // loaded.
                    EXPECT_EQ(t.recorder.params(WP_BUTTONCLICK), std::vector<int32_t>{3});
                    EXPECT_EQ(t.text(e)->toPlainText(), "alpha beta alpha");
                }},
        KeyCase{"CtrlA", Qt::Key_A, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) { EXPECT_EQ(t.selected(e), "alpha beta alpha"); }},
        KeyCase{"CtrlC", Qt::Key_C, Qt::ControlModifier,
                [](WindowTest &, EditorHandle) { EXPECT_EQ(QApplication::clipboard()->text(), "beta"); }},
        KeyCase{"CtrlV", Qt::Key_V, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) { EXPECT_EQ(t.text(e)->toPlainText(), "alpha X alpha"); }},
        KeyCase{"CtrlF", Qt::Key_F, Qt::ControlModifier,
                [](WindowTest &, EditorHandle) {
                    QWidget *dialog = visibleWindow("FindDialog");
                    ASSERT_TRUE(dialog);
                    // The Find dialog opens with the current selection in its search field.
                    EXPECT_EQ(dialog->findChild<QLineEdit *>("SearchText")->text(), "beta");
                }},
        KeyCase{"CtrlH", Qt::Key_H, Qt::ControlModifier,
                [](WindowTest &, EditorHandle) { EXPECT_TRUE(visibleWindow("ReplaceDialog")); }},
        KeyCase{"CtrlT", Qt::Key_T, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) {
                    auto *colours = t.part<QComboBox>(e, "ColorBox");
                    // Ctrl+T opens the colour box's drop-down list. It is hidden again so the
                    // popup doesn't stay over later tests.
                    EXPECT_TRUE(colours->view()->isVisible());
                    colours->hidePopup();
                }},
        KeyCase{"CtrlD", Qt::Key_D, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) {
                    auto *phrases = t.part<QComboBox>(e, "PhraseComboBox");
                    EXPECT_TRUE(phrases->view()->isVisible());
                    phrases->hidePopup();
                }},
        KeyCase{"CtrlN", Qt::Key_N, Qt::ControlModifier,
                [](WindowTest &t, EditorHandle e) {
                    // A single Ctrl+N must leave the line-end phrase option unchecked.
                    EXPECT_FALSE(t.part<QAction>(e, "PhraseWithLineEnd")->isChecked());
                }},
        KeyCase{"F1", Qt::Key_F1, Qt::NoModifier,
                [](WindowTest &t, EditorHandle) { EXPECT_EQ(t.recorder.params(WP_HELP), std::vector<int32_t>{0}); }},
        KeyCase{"Insert", Qt::Key_Insert, Qt::NoModifier,
                [](WindowTest &t, EditorHandle e) {
                    // Insert switches the insert-mode panel. "Overwrite" is the English text
                    // expected without any SetLanguageItem call.
                    EXPECT_EQ(t.part<QLabel>(e, "StatusPanel2")->text(), "Overwrite");
                }}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

TEST_F(WindowTest, PasteWithoutTextOnTheClipboard)
{
    EditorHandle editor = shown("kept");
    // Language item 5 replaces the text of the "only text" message. The box below must show
    // exactly this string.
    api.SetLanguageItem(editor, 5, "Text only, please");
    QApplication::clipboard()->clear();
    QTest::keyClick(text(editor), Qt::Key_V, Qt::ControlModifier);
    // The "OnlyText" window is used as a QMessageBox to read its text. ASSERT_TRUE stops the test
    // before a null box is used.
    auto *box = static_cast<QMessageBox *>(visibleWindow("OnlyText"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Text only, please");
    EXPECT_EQ(text(editor)->toPlainText(), "kept");
    closeWindows("OnlyText");
}

TEST_F(WindowTest, PasteTakesOnlyWhatTheMaximumLengthLeaves)
{
    EditorHandle editor = shown("abc");
    // With "abc" already present and a limit of 9, only 9 - 3 = 6 characters of "0123456789" fit,
    // giving "abc012345".
    api.SetEditor(editor, 1, 4, 1, 5);  // at most 9 characters
    text(editor)->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText("0123456789");
    QTest::keyClick(text(editor), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(editor)->toPlainText(), "abc012345");
    // Closes the limit warning that a cut-short paste may show.
    closeWindows("LimitWarning");
}

// ---- find and replace ----------------------------------------------------------

struct FindCase {
    const char *name;
    QString search;
    bool wholeWord, matchCase;
    // Added to this: an end of 5 selects "Alpha", so the search starts after it.
    int selectedBefore;  // end of a selection from 0, 0 none
    int hit;             // start of the selected hit, -1 not found
};

class Find : public WindowTest, public ::testing::WithParamInterface<FindCase> {};

// In "Alpha alphabet alpha", "Alpha" is at 0, "alpha" inside "alphabet" at 6, and the whole word
// "alpha" at 15. Any case finds 0, match case finds 6, and whole word plus case finds 15.
TEST_P(Find, SelectsTheNextHit)
{
    const FindCase &c = GetParam();
    EditorHandle editor = shown("Alpha alphabet alpha");
    // For selectedBefore 0 this leaves just a caret at the start, so the search begins at position
    // 0.
    select(editor, 0, c.selectedBefore);
    QTest::keyClick(text(editor), Qt::Key_F, Qt::ControlModifier);
    QWidget *dialog = visibleWindow("FindDialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit *>("SearchText")->setText(c.search);
    dialog->findChild<QCheckBox *>("WholeWord")->setChecked(c.wholeWord);
    dialog->findChild<QCheckBox *>("MatchCase")->setChecked(c.matchCase);
    dialog->findChild<QPushButton *>("FindNext")->click();
    // A negative hit means a "NotFound" box whose text is the quoted search plus "\nnot found",
    // e.g. "'gamma'\nnot found".
    if (c.hit < 0) {
        auto *box = static_cast<QMessageBox *>(visibleWindow("NotFound"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "'" + c.search + "'\nnot found");
        closeWindows("NotFound");
    } else {
        EXPECT_EQ(text(editor)->textCursor().selectionStart(), c.hit);
        // The selection must cover the hit exactly, so its length equals the search text's.
        EXPECT_EQ(selected(editor).size(), c.search.size());
    }
    closeWindows("FindDialog");
}

INSTANTIATE_TEST_SUITE_P(Table, Find,
                         ::testing::Values(FindCase{"AnyCase", "alpha", false, false, 0, 0},
                                           FindCase{"MatchCase", "alpha", false, true, 0, 6},
                                           FindCase{"WholeWordAndCase", "alpha", true, true, 0, 15},
                                           FindCase{"AfterTheSelection", "alpha", false, false, 5, 6},
                                           FindCase{"NotFound", "gamma", false, false, 0, -1}),
                         [](const ::testing::TestParamInfo<FindCase> &info) { return info.param.name; });

TEST_F(WindowTest, FindScrollsToTheHitAndEnterFindsTheNext)
{
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += (i == 150 || i == 190 ? "needle " : "line ") + QByteArray::number(i) + "\r\n";
    EditorHandle editor = shown(lines);
    text(editor)->moveCursor(QTextCursor::Start);
    QTest::keyClick(text(editor), Qt::Key_F, Qt::ControlModifier);
    QWidget *dialog = visibleWindow("FindDialog");
    dialog->findChild<QLineEdit *>("SearchText")->setText("needle");
    dialog->findChild<QPushButton *>("FindNext")->click();
    EXPECT_EQ(text(editor)->document()->findBlock(text(editor)->textCursor().position()).blockNumber(), 150);
    QRect caret = text(editor)->cursorRect();
    EXPECT_TRUE(text(editor)->viewport()->rect().contains(caret)) << caret.y();

    recorder.clear();
    QTest::keyClick(text(editor), Qt::Key_Return);
    EXPECT_EQ(text(editor)->document()->findBlock(text(editor)->textCursor().position()).blockNumber(), 190);
    EXPECT_EQ(recorder.params(WP_KEYPRESSED).size(), 0u);
    EXPECT_EQ(text(editor)->document()->blockCount(), 201);
    closeWindows("FindDialog");
}

// At the end of the text find goes on from its start with a note in the
// status line; the dialog moves off the hit; Escape in the text closes it;
// Replace opens with the text that Find searched.
TEST_F(WindowTest, FindWrapsMovesOffTheHitAndHandsItsTextToReplace)
{
    EditorHandle editor = shown("needle at the start\r\nand then the end");
    api.SetStatusBar(editor, 1);
    // Selects "needle at ", so the search starts after the only hit and must go on from the start
    // of the text.
    select(editor, 0, 10);
    QTest::keyClick(text(editor), Qt::Key_F, Qt::ControlModifier);
    QWidget *dialog = visibleWindow("FindDialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit *>("SearchText")->setText("needle");
    // The dialog over the first line, where the hit will be.
    QPoint firstLine = text(editor)->viewport()->mapToGlobal(text(editor)->cursorRect(QTextCursor(text(editor)->document())).center());
    dialog->move(firstLine - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->findChild<QPushButton *>("FindNext")->click();
    EXPECT_EQ(text(editor)->textCursor().selectionStart(), 0);
    EXPECT_EQ(selected(editor), "needle");
    EXPECT_EQ(part<QStatusBar>(editor, "StatusBar")->currentMessage(), "Search went on from the start of the text");
    EXPECT_FALSE(visibleWindow("NotFound"));
    QRect hit = text(editor)->cursorRect();
    // cursorRect is in viewport coordinates, while a top-level window's frameGeometry is in screen
    // coordinates. The hit is mapped before the intersection test.
    hit.moveTopLeft(text(editor)->viewport()->mapToGlobal(hit.topLeft()));
    EXPECT_FALSE(dialog->frameGeometry().intersects(hit)) << dialog->frameGeometry().y() << " " << hit.y();

    QTest::keyClick(text(editor), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // The caret at the end leaves no selection, so the "needle" in Replace's search field must
    // come from the earlier search.
    text(editor)->moveCursor(QTextCursor::End);
    QTest::keyClick(text(editor), Qt::Key_H, Qt::ControlModifier);
    QWidget *replace = visibleWindow("ReplaceDialog");
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->findChild<QLineEdit *>("SearchText")->text(), "needle");
    QTest::keyClick(text(editor), Qt::Key_Escape);
    EXPECT_FALSE(replace->isVisible());
}

TEST_F(WindowTest, ReplaceAllIsOnePassAndOneChange)
{
    EditorHandle editor = shown("a banana");
    QTest::keyClick(text(editor), Qt::Key_H, Qt::ControlModifier);
    QWidget *dialog = visibleWindow("ReplaceDialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit *>("SearchText")->setText("a");
    dialog->findChild<QLineEdit *>("ReplaceText")->setText("aa");
    recorder.clear();
    dialog->findChild<QPushButton *>("ReplaceAll")->click();
    // All four "a" of "a banana" become "aa" in one pass, "aa baanaanaa". Newly inserted letters
    // are not searched again.
    EXPECT_EQ(text(editor)->toPlainText(), "aa baanaanaa");
    // The whole replace-all is one change for the host (one WP_MODIFY) and one undo step, so a
    // single Ctrl+Z restores "a banana".
    EXPECT_EQ(recorder.params(WP_MODIFY).size(), 1u);
    QTest::keyClick(text(editor), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(editor)->toPlainText(), "a banana");

    // Replace: the selected hit, then the next one is selected.
    text(editor)->moveCursor(QTextCursor::Start);
    // From the start, Find Next selects the "a" at 0. Replace turns it into "aa", giving "aa
    // banana", and selects the next "a", which now starts at 4 after "aa b".
    dialog->findChild<QPushButton *>("FindNext")->click();
    dialog->findChild<QPushButton *>("Replace")->click();
    EXPECT_EQ(text(editor)->toPlainText(), "aa banana");
    EXPECT_EQ(text(editor)->textCursor().selectionStart(), 4);
    closeWindows("ReplaceDialog");
}

// ---- protected text ----------------------------------------------------------------

class Protection : public WindowTest {
public:
    // Drops "dropped" at text position `position`.
    void drop(EditorHandle editor, int position)
    {
        // The drop point is the centre of the caret rect at `position`. A drag-enter is sent
        // before the drop, as in a real drag. The mime data on the stack outlives both sends.
        QTextCursor at(text(editor)->document());
        at.setPosition(position);
        QMimeData data;
        data.setText("dropped");
        QPoint point = text(editor)->cursorRect(at).center();
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text(editor)->viewport(), &enter);
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text(editor)->viewport(), &dropped);
    }
    // "Report" and a protected item line " <[8000]Satz[8000]>:".
    EditorHandle withItem()
    {
        // The item file is written before the editor opens. LoadProtectedItems then adds the one
        // item and must return a count of 1.
        QString items = settingsFile("EdGdt");
        QDir().mkpath(QFileInfo(items).absolutePath());
        QFile file(items);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ITEMS]\r\nCount=1\r\n[ITEM1]\r\nGDT=8000\r\nName=Satz\r\nCheck=1\r\n");
        file.close();
        EditorHandle editor = shown("Report");
        EXPECT_EQ(api.LoadProtectedItems(editor), 1);
        return editor;
    }
    int at(EditorHandle editor, const char *piece) const
    {
        // The first occurrence of `piece` in the plain text, or -1 if it is absent.
        return static_cast<int>(text(editor)->toPlainText().indexOf(QLatin1String(piece)));
    }
};

struct EditCase {
    const char *name;
    std::function<void(Protection &, EditorHandle)> edit;
};

class RefusedEdits : public Protection, public ::testing::WithParamInterface<EditCase> {};

TEST_P(RefusedEdits, LeaveProtectedTextAlone)
{
    EditorHandle editor = withItem();
    // The whole RTF is kept, so a refused edit must leave formatting, not only text, unchanged.
    QByteArray before = rtf(editor);
    // Puts a text on the clipboard for the Paste case; every other path ignores it.
    QApplication::clipboard()->setText("pasted");
    GetParam().edit(*this, editor);
    EXPECT_EQ(rtf(editor), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedEdits,
    ::testing::Values(
        EditCase{"Typing",
                 [](Protection &t, EditorHandle e) {
                     // A bare caret inside "Satz", after its "S".
                     t.select(e, t.at(e, "atz"), t.at(e, "atz"));
                     QTest::keyClicks(t.text(e), "xy");
                 }},
        EditCase{"OverwriteTyping",
                 [](Protection &t, EditorHandle e) {
                     // A caret just before the item's "<[" marker. Overwrite mode is switched on
                     // before typing.
                     t.select(e, t.at(e, "<["), t.at(e, "<["));
                     QTest::keyClick(t.text(e), Qt::Key_Insert);
                     QTest::keyClicks(t.text(e), "z");
                 }},
        EditCase{"Enter",
                 [](Protection &t, EditorHandle e) {
                     t.select(e, t.at(e, "atz"), t.at(e, "atz"));
                     QTest::keyClick(t.text(e), Qt::Key_Return);
                 }},
        EditCase{"Delete",
                 [](Protection &t, EditorHandle e) {
                     t.select(e, t.at(e, "<["), t.at(e, "<["));
                     QTest::keyClick(t.text(e), Qt::Key_Delete);
                 }},
        EditCase{"Backspace",
                 [](Protection &t, EditorHandle e) {
                     // Backspace at the end would remove the ":" that closes the protected line.
                     t.text(e)->moveCursor(QTextCursor::End);
                     QTest::keyClick(t.text(e), Qt::Key_Backspace);
                 }},
        EditCase{"Cut",
                 [](Protection &t, EditorHandle e) {
                     // Ctrl+X of the whole "Satz" must neither remove it nor change the RTF.
                     t.select(e, t.at(e, "Satz"), t.at(e, "Satz") + 4);
                     QTest::keyClick(t.text(e), Qt::Key_X, Qt::ControlModifier);
                 }},
        EditCase{"Paste",
                 [](Protection &t, EditorHandle e) {
                     // A selection of "Sa" that pasting would replace.
                     t.select(e, t.at(e, "Satz"), t.at(e, "Satz") + 2);
                     QTest::keyClick(t.text(e), Qt::Key_V, Qt::ControlModifier);
                 }},
        EditCase{"SelectAllAndType",
                 [](Protection &t, EditorHandle e) {
                     // The selection takes in protected text too, so typing over it must be
                     // refused.
                     t.text(e)->selectAll();
                     QTest::keyClicks(t.text(e), "z");
                 }},
        EditCase{"InputMethod",
                 [](Protection &t, EditorHandle e) {
                     // A committed input-method string at the same caret inside "Satz" must be
                     // refused like typed keys.
                     t.select(e, t.at(e, "atz"), t.at(e, "atz"));
                     QInputMethodEvent event;
                     event.setCommitString("ime");
                     QApplication::sendEvent(t.text(e), &event);
                 }},
        EditCase{"Drop", [](Protection &t, EditorHandle e) { t.drop(e, t.at(e, "atz")); }},
        EditCase{"UndoOfTheItem",
                 [](Protection &t, EditorHandle e) { QTest::keyClick(t.text(e), Qt::Key_Z, Qt::ControlModifier); }},
        EditCase{"ReplaceAll", [](Protection &t, EditorHandle e) {
                     // "Satz" occurs only inside the protected item, so Replace All must not
                     // change it. A "NotFound" box it may show is closed.
                     QTest::keyClick(t.text(e), Qt::Key_H, Qt::ControlModifier);
                     QWidget *dialog = visibleWindow("ReplaceDialog");
                     dialog->findChild<QLineEdit *>("SearchText")->setText("Satz");
                     dialog->findChild<QLineEdit *>("ReplaceText")->setText("Bad");
                     dialog->findChild<QPushButton *>("ReplaceAll")->click();
                     closeWindows("NotFound");
                     closeWindows("ReplaceDialog");
                 }}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return info.param.name; });

TEST_F(Protection, TextAfterTheItemIsTheUsersAndSurvivesSaving)
{
    EditorHandle editor = withItem();
    text(editor)->moveCursor(QTextCursor::End);
    // Text typed after the item's colon belongs to the user. " 12" then Backspace leaves " 1",
    // which the GDT export keeps after the item line.
    QTest::keyClicks(text(editor), " 12");
    QTest::keyClick(text(editor), Qt::Key_Backspace);
    EXPECT_EQ(QByteArray(api.ExportGDT(editor)), "\r\n <[8000]Satz[8000]>: 1");
    // "Report" has 6 letters, so this drops at its end, outside the item. The drop must be taken:
    // "Reportdropped".
    drop(editor, at(editor, "Report") + 6);
    EXPECT_TRUE(text(editor)->toPlainText().startsWith("Reportdropped"));

    // Saving to RTF and loading it again must keep the item's hidden markers and its protection.
    load(editor, rtf(editor));  // saved and loaded: hidden and protected parts kept
    QStringList lines;
    // Mode 0 gives the lines as shown, without the markers; mode 1 below keeps the
    // "<[8000]...[8000]>" markers.
    api.GetStringsFromEditor(editor, &lines, 0);
    EXPECT_EQ(lines, (QStringList{"Reportdropped", " Satz: 1"}));
    api.GetStringsFromEditor(editor, &lines, 1);
    EXPECT_EQ(lines.last(), " <[8000]Satz[8000]>: 1");
}

TEST_F(WindowTest, StatusPanelsWidenToTheirTexts)
{
    EditorHandle editor = shown("text");
    const QString longText = "Insert mode with a long description";
    // SetLanguageItem takes a char pointer, so the Latin-1 bytes of the long text are passed.
    api.SetLanguageItem(editor, 2, longText.toLatin1().constData());
    auto *panel = part<QLabel>(editor, "StatusPanel2");
    // The panel's expected minimum width: the text's advance plus 24. The ASSERT first proves the
    // panel is narrower before the resize.
    int wanted = panel->fontMetrics().horizontalAdvance(longText) + 24;
    ASSERT_LT(panel->minimumWidth(), wanted);
    // The panels are widened on resize, after which panel 2 fits its text. Panel 3 keeps a minimum
    // of 50.
    window(editor)->resize(700, 250);
    EXPECT_EQ(panel->minimumWidth(), wanted);
    EXPECT_EQ(part<QLabel>(editor, "StatusPanel3")->minimumWidth(), 50);
}

// ---- margin ruler ------------------------------------------------------------------

TEST_F(WindowTest, DraggingTheLeftMarkerMovesTheIndent)
{
    EditorHandle editor = shown("indented");
    // The nine values given are followed by zeros up to SCRIBO_CONTROLS.
    int32_t flags[SCRIBO_CONTROLS] = {1, 1, 1, 1, 0, 1, 0, 0, 1};
    api.SetControls(editor, 1, 36, flags, nullptr);
    api.SetEditor(editor, 4, 4, 0, 0);
    QWidget *ruler = part(editor, "PanelMargins");
    ASSERT_TRUE(ruler->isVisible());
    // The ruler x taken as the text's left edge: the text's x, plus its frame width, plus 4.
    int left = text(editor)->x() + text(editor)->frameWidth() + 4;
    // A drag from one pixel past that edge, 20 pixels to the right, must end with a first-block
    // left margin of 24, and the ruler's label must show "24".
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(left + 1, 8));
    QTest::mouseMove(ruler, QPoint(left + 21, 8));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(left + 21, 8));
    EXPECT_EQ(text(editor)->document()->firstBlock().blockFormat().leftMargin(), 24);
    EXPECT_EQ(ruler->findChild<QLabel *>("LeftMarginValue")->text(), "24");
}

}  // namespace
}  // namespace scribo::test
