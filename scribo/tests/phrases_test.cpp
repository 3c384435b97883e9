// The phrase list of an editor: the phrase file, the list in file order or
// sorted, the choice rule of the open list, insertion with formats and
// markers (the user's clipboard untouched), adding and deleting, the phrase
// editor, taking over the older phrase file, and bad phrase files.
#include "document_text.h"
#include "host/host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace scribo::test {
namespace {

// Four paragraphs in code page 1250: the second is bold, the third holds the "[t]" marker and the
// fourth the "[n]" marker that the insertion cases expect to turn into a tab and a line separator.
constexpr const char *kPhrases = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Courier New;}}\n"
                                 "pear\\par\n{\\b apple}\\par\ncherry[t]end\\par\none[n]two\\par\n}";

class PhraseTest : public HostTest {
public:
    // The phrase file is the test program's settings file with suffix "EdPhr" and extension "dxt",
    // inside the test's own root.
    QString phraseFile() const { return settingsFile("EdPhr", "dxt"); }

    void writeFile(const QString &file, const QByteArray &content) const
    {
        // Creates the parent folders so the first write into a fresh root succeeds.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        // An ASSERT in a void helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    QByteArray readFile(const QString &file) const
    {
        QFile in(file);
        // A missing or unreadable file gives an empty array.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    void setSettings(const QByteArray &content) const { writeFile(settingsFile(), content); }

    // The file is written before open() so the new editor already lists these phrases.
    EditorHandle openWithPhrases(const QByteArray &phrases = kPhrases)
    {
        writeFile(phraseFile(), phrases);
        EditorHandle editor = open();
        api.ShowEditor(editor, -1, -1, -1, -1, nullptr);
        return editor;
    }

    QComboBox *box(EditorHandle editor) const { return part<QComboBox>(editor, "PhraseComboBox"); }
    QTextEdit *text(EditorHandle editor) const { return part<QTextEdit>(editor, "RichEditor"); }

    QStringList items(EditorHandle editor) const
    {
        QStringList all;
        for (int i = 0; i < box(editor)->count(); ++i)
            all << box(editor)->itemText(i);
        return all;
    }

    // One tick of the list's 100 ms tracking timer with the mouse at `at`
    // (in the open list's coordinates).
    void tick(EditorHandle editor, QPoint at) const
    {
        // The popup's top-level window; `at` is given in its coordinates.
        QWidget *list = box(editor)->view()->window();
        QCursor::setPos(list->mapToGlobal(at));
        QTimer *timer = box(editor)->findChild<QTimer *>("PhraseTracking");
        // The timer must already be running, which here it is once the popup is open. Invoking
        // timeout directly replaces the 100 ms wait, so the test decides exactly which mouse
        // positions the list records.
        ASSERT_TRUE(timer && timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
    }

    // Opens the list, highlights `index` and closes it with Enter.
    void chooseWithEnter(EditorHandle editor, int index) const
    {
        // The popup must be open for Enter on its view to count as a choice.
        box(editor)->showPopup();
        box(editor)->view()->setCurrentIndex(box(editor)->model()->index(index, 0));
        QTest::keyClick(box(editor)->view(), Qt::Key_Return);
    }
};

// Sorting moves "pear" from first to last but keeps it current, and clicking the checked sort
// button brings back file order.
TEST_F(PhraseTest, ListInFileOrderOrSortedKeepsTheSelection)
{
    EditorHandle editor = openWithPhrases();
    EXPECT_EQ(items(editor), (QStringList{"pear", "apple", "cherry[t]end", "one[n]two"}));
    EXPECT_EQ(box(editor)->currentText(), "pear");
    api.SetSortPhrases(editor, 1);
    EXPECT_EQ(items(editor), (QStringList{"apple", "cherry[t]end", "one[n]two", "pear"}));
    EXPECT_EQ(box(editor)->currentText(), "pear");
    EXPECT_TRUE(part<QToolButton>(editor, "SortButton")->isChecked());
    part<QToolButton>(editor, "SortButton")->click();
    EXPECT_EQ(items(editor).first(), "pear");
}

struct Insertion {
    const char *name;
    int index;
    QByteArray settings;  // the [FORMAT] and [PHRASE] part of the settings file
    QString expected;     // the raw text after inserting into "X" (U+2029 ends a paragraph)
};

class PhraseInsertion : public PhraseTest, public ::testing::WithParamInterface<Insertion> {};

TEST_P(PhraseInsertion, InsertsTheChosenPhraseAtTheCaret)
{
    const Insertion &c = GetParam();
    setSettings(c.settings);
    EditorHandle editor = openWithPhrases();
    load(editor, "X", false);
    // The caret at the start puts the inserted phrase before "X".
    text(editor)->moveCursor(QTextCursor::Start);
    // The clipboard gets its own text so the test can show that insertion leaves it alone.
    QApplication::clipboard()->setText("the user's own");
    recorder.clear();

    chooseWithEnter(editor, c.index);

    EXPECT_EQ(text(editor)->document()->toRawText(), c.expected);
    // WP_PHRASE carries the chosen entry's index in lParam.
    EXPECT_EQ(recorder.params(WP_PHRASE), std::vector<int32_t>{c.index});
    EXPECT_EQ(QApplication::clipboard()->text(), "the user's own");
}

// By default a phrase ends with a paragraph end and "[t]" becomes a tab. WithCRLF=0 drops the
// paragraph end, HorizTab=x or an empty HorizTab leaves "[t]" literal, "[n]" becomes U+2028, and a
// marker longer than the phrase leaves "pear" unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhraseInsertion,
    ::testing::Values(Insertion{"WithLineEnd", 0, "", QString("pear\u2029X")},
                      Insertion{"WithoutLineEnd", 0, "[PHRASE]\r\nWithCRLF=0\r\n", "pearX"},
                      Insertion{"TabMarker", 2, "[PHRASE]\r\nWithCRLF=0\r\n", "cherry\tendX"},
                      Insertion{"TabMarkerOff", 2, "[FORMAT]\r\nHorizTab=x\r\n[PHRASE]\r\nWithCRLF=0\r\n",
                                "cherry[t]endX"},
                      Insertion{"EmptyMarkerIsOff", 2, "[FORMAT]\r\nHorizTab=\r\n[PHRASE]\r\nWithCRLF=0\r\n",
                                "cherry[t]endX"},
                      Insertion{"LineFeedMarker", 3, "[PHRASE]\r\nWithCRLF=0\r\n", QString("one\u2028twoX")},
                      Insertion{"MarkerLongerThanTheText", 0,
                                "[FORMAT]\r\nHorizTab=a very long marker text\r\n[PHRASE]\r\nWithCRLF=0\r\n", "pearX"}),
    [](const ::testing::TestParamInfo<Insertion> &info) { return info.param.name; });

TEST_F(PhraseTest, PhraseKeepsItsFormats)
{
    setSettings("[PHRASE]\r\nWithCRLF=0\r\n");
    EditorHandle editor = openWithPhrases();
    chooseWithEnter(editor, 1);
    // On failure the editor's RTF is printed.
    EXPECT_TRUE(rtf(editor).contains("\\b apple")) << rtf(editor).constData();
}

// What closes the list decides: a phrase only when the last recorded mouse
// position lies in the open list (or Enter), never after Escape or Ctrl+D.
struct Closing {
    const char *name;
    std::function<void(PhraseTest &, EditorHandle)> close;
    bool inserts;
};

class ListClosing : public PhraseTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(ListClosing, InsertsOnlyAChoice)
{
    // Entry 1, "apple", is highlighted before each way of closing, so an insertion shows as text
    // that starts with "apple".
    EditorHandle editor = openWithPhrases();
    QComboBox *list = box(editor);
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(1, 0));
    recorder.clear();
    GetParam().close(*this, editor);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(text(editor)->toPlainText().startsWith("apple"), GetParam().inserts) << text(editor)->toPlainText().toStdString();
    EXPECT_EQ(recorder.params(WP_PHRASE).size(), GetParam().inserts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListClosing,
    ::testing::Values(
        Closing{"Enter", [](PhraseTest &t, EditorHandle e) { QTest::keyClick(t.box(e)->view(), Qt::Key_Return); }, true},
        Closing{"MouseInTheList",
                [](PhraseTest &t, EditorHandle e) {
                    // (5,5) lies just inside the list's top-left corner.
                    t.tick(e, QPoint(5, 5));
                    t.box(e)->hidePopup();
                },
                true},
        Closing{"MouseLeftTheList",
                [](PhraseTest &t, EditorHandle e) {
                    t.tick(e, QPoint(5, 5));
                    // The second tick moves the mouse outside, so the last recorded position is
                    // outside the list and nothing is inserted.
                    t.tick(e, QPoint(-40, -40));
                    t.box(e)->hidePopup();
                },
                false},
        Closing{"MouseNeverSeen", [](PhraseTest &t, EditorHandle e) { t.box(e)->hidePopup(); }, false},
        Closing{"Escape",
                [](PhraseTest &t, EditorHandle e) {
                    // The mouse was seen in the list, yet Escape still discards the choice.
                    t.tick(e, QPoint(5, 5));
                    QTest::keyClick(t.box(e)->view(), Qt::Key_Escape);
                },
                false},
        Closing{"CtrlD",
                [](PhraseTest &t, EditorHandle e) {
                    t.tick(e, QPoint(5, 5));
                    QTest::keyClick(t.box(e)->view(), Qt::Key_D, Qt::ControlModifier);
                },
                false}),
    [](const ::testing::TestParamInfo<Closing> &info) { return info.param.name; });

TEST_F(PhraseTest, DoubleClickInsertsTheTypedEntry)
{
    setSettings("[PHRASE]\r\nWithCRLF=0\r\n");
    EditorHandle editor = openWithPhrases();
    // The typed text equals entry 2, which is the index WP_PHRASE reports.
    box(editor)->setEditText("cherry[t]end");
    QTest::mouseDClick(box(editor)->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(text(editor)->toPlainText(), "cherry\tend");
    EXPECT_EQ(recorder.params(WP_PHRASE), std::vector<int32_t>{2});
}

TEST_F(PhraseTest, AddAndDeleteReportTheirResults)
{
    EditorHandle editor = openWithPhrases();
    box(editor)->setEditText("fig");
    part<QToolButton>(editor, "PhraseAddButton")->click();
    EXPECT_EQ(items(editor).last(), "fig");
    EXPECT_EQ(box(editor)->currentText(), "fig");
    // Adding "fig" makes it the fifth entry. The expected lParam is 5 in the low 16 bits and 1 in
    // the high 16 bits, that is 65541.
    EXPECT_EQ(recorder.params(WP_PHRASEADD), std::vector<int32_t>{5 | 1 << 16});

    box(editor)->setEditText("apple");
    // Deleting the second entry leaves four, and the lParam is 4.
    part<QToolButton>(editor, "PhraseDeleteButton")->click();
    EXPECT_EQ(items(editor), (QStringList{"pear", "cherry[t]end", "one[n]two", "fig"}));
    EXPECT_EQ(box(editor)->currentText(), "pear");  // the entry before the deleted one
    EXPECT_EQ(recorder.params(WP_PHRASEDELETE), std::vector<int32_t>{4});

    // Listed, but gone from the file meanwhile: nothing written, -1.
    QByteArray before = readFile(phraseFile());
    writeFile(phraseFile(), "{\\rtf1 pear\\par}");
    QByteArray replaced = readFile(phraseFile());
    box(editor)->setEditText("fig");
    part<QToolButton>(editor, "PhraseDeleteButton")->click();
    // The high 16 bits are all ones and the low 16 bits hold 1.
    EXPECT_EQ(recorder.params(WP_PHRASEDELETE).back(), static_cast<int32_t>(0xFFFF0000u | 1));
    EXPECT_EQ(readFile(phraseFile()), replaced);
    // Checks that the replacement really differs, so the unchanged-file check above proves that
    // nothing was written.
    EXPECT_NE(before, replaced);
}

// A phrase file that exists but cannot be read (here a folder) is never
// replaced by add, delete or the phrase editor.
TEST_F(PhraseTest, UnreadablePhraseFileIsNeverOverwritten)
{
    // Creates a folder at the phrase file's path, so the file exists but cannot be read.
    ASSERT_TRUE(QDir().mkpath(phraseFile()));
    EditorHandle editor = open();
    EXPECT_EQ(recorder.params(WP_ERROR), std::vector<int32_t>{2});
    recorder.clear();
    box(editor)->setEditText("new");
    part<QToolButton>(editor, "PhraseAddButton")->click();
    // Adding reports only high bits set, and a second WP_ERROR with 2 follows.
    EXPECT_EQ(recorder.params(WP_PHRASEADD), std::vector<int32_t>{static_cast<int32_t>(0xFFFF0000u)});
    EXPECT_EQ(recorder.params(WP_ERROR), (std::vector<int32_t>{2, 2}));
    // The phrase editor button opens nothing, so no WP_PHRASESON is sent.
    part<QToolButton>(editor, "SpeedButtonNotepad")->click();
    EXPECT_EQ(recorder.params(WP_PHRASESON).size(), 0u);
    EXPECT_TRUE(QFileInfo(phraseFile()).isDir());
}

TEST_F(PhraseTest, PhraseFileVanishingBeforeAnInsertion)
{
    EditorHandle editor = openWithPhrases();
    load(editor, "kept", false);
    // The file is removed after the list was loaded, so the choice at index 0 must fail when it
    // reads the file.
    QFile::remove(phraseFile());
    recorder.clear();
    chooseWithEnter(editor, 0);
    EXPECT_EQ(text(editor)->toPlainText(), "kept");
    EXPECT_EQ(recorder.params(WP_ERROR), std::vector<int32_t>{2});
    EXPECT_EQ(recorder.params(WP_PHRASE).size(), 0u);
}

TEST_F(PhraseTest, PhraseEditorEditsTheFileAndCtrlEClosesIt)
{
    EditorHandle editor = openWithPhrases();
    bool editorShownAtPhrasesOn = true;
    // The flag starts true and is set only when WP_PHRASESON arrives. It then records whether the
    // phrase editor window was already visible at that moment, and the test expects it was not.
    recorder.arrived = [&](const Notification &n) {
        if (n.code != WP_PHRASESON)
            return;
        editorShownAtPhrasesOn = false;
        for (QWidget *widget : QApplication::topLevelWidgets())
            editorShownAtPhrasesOn |= widget->objectName() == "PhraseEditor" && widget->isVisible();
    };
    QTest::keyClick(text(editor), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(recorder.params(WP_PHRASESON), std::vector<int32_t>{4});
    EXPECT_FALSE(editorShownAtPhrasesOn);

    QWidget *phraseEditor = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "PhraseEditor")
            phraseEditor = widget;
    ASSERT_NE(phraseEditor, nullptr);
    EXPECT_TRUE(phraseEditor->isVisible());
    EXPECT_FALSE(part<QToolButton>(editor, "SpeedButtonNotepad")->isEnabled());
    auto *phraseText = phraseEditor->findChild<QTextEdit *>("RichEditor");
    // Each of the four paragraphs shows with its own newline.
    EXPECT_EQ(phraseText->toPlainText(), "pear\napple\ncherry[t]end\none[n]two\n");
    EXPECT_FALSE(phraseEditor->findChild<QWidget *>("PhraseComboBox")->isVisible());
    EXPECT_TRUE(phraseEditor->findChild<QWidget *>("BoldButton")->isVisible());

    phraseText->moveCursor(QTextCursor::Start);
    QTest::keyClicks(phraseText, "plum");
    QTest::keyClick(phraseText, Qt::Key_Return);
    // Typing "plum" and Return at the start adds a new first line before Ctrl+E saves and closes.
    QTest::keyClick(phraseText, Qt::Key_E, Qt::ControlModifier);  // closes, does not open a third editor
    recorder.all();
    // Delivers the recorder's events and then every other posted event, so the closing finishes
    // before the checks.
    QCoreApplication::sendPostedEvents();

    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_NE(widget->objectName(), "PhraseEditor");
    // Closing with Ctrl+E reports 5, while closing the window in the next test reports 4.
    EXPECT_EQ(recorder.params(WP_PHRASESOFF), std::vector<int32_t>{5});
    // The saved file is read back into the list, with "plum" first.
    EXPECT_EQ(items(editor).first(), "plum");
    EXPECT_TRUE(part<QToolButton>(editor, "SpeedButtonNotepad")->isEnabled());
}

TEST_F(PhraseTest, ContextMenuItemFiveOpensThePhraseEditor)
{
    EditorHandle editor = openWithPhrases();
    // Triggers the action directly, without showing the menu.
    window(editor)->findChild<QMenu *>("ContextMenu")->findChild<QAction *>("EditPhrases")->trigger();
    EXPECT_EQ(recorder.params(WP_PHRASESON), std::vector<int32_t>{4});
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "PhraseEditor")
            widget->close();
    recorder.all();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.params(WP_PHRASESOFF), std::vector<int32_t>{4});
    EXPECT_EQ(readFile(phraseFile()), QByteArray(kPhrases));  // unchanged, not rewritten
}

// The older phrase file of the program folder is taken over while the user
// has none: written first, deleted after; a copy that could not be deleted
// is never handed over again.
TEST_F(PhraseTest, OlderPhraseFileIsTakenOverOnce)
{
    // The temporary folder acts as the program folder; the fixture restores the real path when the
    // test ends.
    QTemporaryDir program;
    setProgramFolder(program.path());
    QString older = program.filePath("fraze.dxt");
    writeFile(older, kPhrases);
    // The user has no phrase file yet, so opening takes over the older one.
    EditorHandle editor = open();
    EXPECT_EQ(items(editor).size(), 4);
    EXPECT_EQ(readFile(phraseFile()), QByteArray(kPhrases));
    EXPECT_FALSE(QFileInfo::exists(older));
    close(editor);

    writeFile(phraseFile(), "{\\rtf1 mine\\par}");
    writeFile(older, kPhrases);  // as if the program folder kept it
    // The user's file now exists, so the older copy is not taken over again.
    editor = open();
    EXPECT_EQ(items(editor), QStringList{"mine"});
    EXPECT_EQ(readFile(phraseFile()), "{\\rtf1 mine\\par}");
}

TEST_F(PhraseTest, OlderPhraseFileThatCannotBeRead)
{
    QTemporaryDir program;
    setProgramFolder(program.path());
    // A folder in place of the older file makes it unreadable.
    ASSERT_TRUE(QDir().mkpath(program.filePath("fraze.dxt")));
    EditorHandle editor = open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(recorder.params(WP_ERROR), std::vector<int32_t>{2});
    // No user phrase file is created from it.
    EXPECT_FALSE(QFileInfo::exists(phraseFile()));
}

TEST_F(PhraseTest, BadPhraseFiles)
{
    // 37 shares no factor with 256, so each run of 256 bytes holds every byte value once, and the
    // 4096 bytes make 16 such runs.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>(i * 37 % 256);
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "phrase " + QByteArray::number(i) + "\r\n";
    // "slovo " is 6 bytes repeated 174762 times, giving 1,048,572 bytes.
    const std::pair<const char *, QByteArray> files[] = {
        {"plain text", "first\r\nsecond\r\n"},
        {"binary", binary},
        {"a 1 MB phrase", "{\\rtf1 " + QByteArray("slovo ").repeated((1 << 20) / 6) + "\\par}"},
        {"100,000 phrases", many},
        {"unbalanced RTF", "{\\rtf1 {{{ open \\par"},
    };
    for (const auto &[name, content] : files) {
        SCOPED_TRACE(name);
        // WithCRLF=0 is set before every open so the inserted text is the phrase alone, as the
        // check below expects.
        setSettings("[PHRASE]\r\nWithCRLF=0\r\n");
        EditorHandle editor = openWithPhrases(content);
        ASSERT_TRUE(editor);
        ASSERT_GT(box(editor)->count(), 0);
        int last = box(editor)->count() - 1;
        QString phrase = box(editor)->itemText(last);
        chooseWithEnter(editor, last);
        // The default markers map "[t]" to a tab and "[n]" to U+2028.
        EXPECT_EQ(text(editor)->toPlainText(), QString(phrase).replace("[t]", "\t").replace("[n]", "\u2028"));
        EXPECT_EQ(readFile(phraseFile()), content);  // no phrase lost
        // Closing here leaves the next file's editor as the only one open.
        close(editor);
    }
}

}  // namespace
}  // namespace scribo::test
