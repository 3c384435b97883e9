// Spelling in the editor window as a host sees it: the RTF is the same with
// checking on and off, a missing dictionary is a line in the log and no
// box, the context menu adds words to the user's word list and remembers
// the user's choices in the settings file; screenshots of the underlined
// report and of its context menu.
#include "host/host.h"
#include "support/scoped_env.h"

#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <dlfcn.h>

namespace scribo::test {
namespace {

// Both dictionaries must exist at these system paths; the fixture's SetUp skips every test when
// either is absent, including the test that points the editor at an empty folder.
bool dictionariesInstalled()
{
    return QFile::exists(QStringLiteral("/usr/share/hunspell/cs_CZ.aff")) &&
           QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.aff"));
}

// The expected underlines in the tests below are only "pacjent", "srdecni" and "tlakk"; the words
// inside the \protect group are not in that list, so protected text must stay without an
// underline.
const QByteArray kReport =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238 Courier New;}}\\f0\\fs22 "
    "N\\'e1lez: pacjent bez pot\\'ed\\'9e\\'ed, \\b srdecni\\b0  akce pravideln\\'e1, EKG 801231/1234 "
    "dne 14.12.2026.\\par "
    "\\protect\\v <[3102]\\v0 Hmotnostx pacjentu\\v [3102]>\\v0:\\protect0  80 kg\\par "
    "Kontrola za m\\'ecs\\'edc, tlakk 120/80.\\par }";

// Each test writes its own settings before opening an editor, because the editor reads the
// [SPELLING] section when it opens.
class SpellingWindow : public HostTest {
protected:
    void SetUp() override
    {
        if (!dictionariesInstalled())
            GTEST_SKIP() << "hunspell-cs and hunspell-en-us are not installed";
    }

    // Replaces the whole settings file with one [SPELLING] section; callers pass each key line
    // ending in CRLF. The ASSERT returns from this helper only, so a failed open lets the test run
    // on without settings.
    void writeSettings(const QByteArray &spelling)
    {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile out(settingsFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[SPELLING]\r\n" + spelling);
    }

    // The editor's text area is looked up by its object name "RichEditor".
    QTextEdit *text(EditorHandle editor) { return part<QTextEdit>(editor, "RichEditor"); }

    // The words drawn with the wavy underline, in order.
    static QStringList underlined(QTextEdit *edit)
    {
        // QTextLayout::formats() holds the extra format ranges a highlighter lays over a block,
        // not the document's character formats, so the underlines read here never reach the RTF
        // writer.
        QStringList words;
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            for (const QTextLayout::FormatRange &range : block.layout()->formats())
                if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                    words.append(block.text().mid(range.start, range.length));
        return words;
    }

    // Waits until the underlines are `words`.
    static bool waitForUnderlines(QTextEdit *edit, const QStringList &words)
    {
        // Checking finishes some time after load, so this polls for up to 30 seconds; on timeout
        // it returns false and the caller calls underlined() again to print what it got.
        return QTest::qWaitFor([&] { return underlined(edit) == words; }, 30000);
    }

    // The context menu of the text area, opened over the word at `position`.
    QMenu *openMenu(EditorHandle editor, int position)
    {
        QTextEdit *edit = text(editor);
        QTextCursor at(edit->document());
        at.setPosition(position);
        // Emitting the signal stands in for a right click; the middle of the cursor rectangle at
        // `position` puts the click on the word that holds that position.
        emit edit->customContextMenuRequested(edit->cursorRect(at).center());
        QMenu *menu = part<QMenu>(editor, "ContextMenu");
        // Null when the menu does not get exposed in time; callers ASSERT on it before use.
        return QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
    }

    // Compares the full action text exactly and returns the first match, or null when no action
    // has that text.
    static QAction *item(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
};

TEST_F(SpellingWindow, RtfIsTheSameWithCheckingOnAndOff)
{
    // Checking off first, so `without` and `plainWithout` are the reference output with no
    // spelling work at all.
    writeSettings("Check=0\r\n");
    EditorHandle off = open(0x52C);
    load(off, kReport);
    QByteArray without = rtf(off);
    QByteArray plainWithout = rtf(off, false);
    EXPECT_TRUE(underlined(text(off)).isEmpty());
    close(off);

    writeSettings("Check=1\r\nLanguage=cs_CZ\r\n");
    EditorHandle on = open(0x52C);
    load(on, kReport);
    // The comparison must wait for the underlines; comparing before checking has run would pass
    // even if underlining changed the RTF.
    ASSERT_TRUE(waitForUnderlines(text(on), {"pacjent", "srdecni", "tlakk"})) << underlined(text(on)).join(",").toStdString();
    EXPECT_EQ(rtf(on), without);
    EXPECT_EQ(rtf(on, false), plainWithout);
    // Underlining must not count as an edit of the document.
    EXPECT_FALSE(api.RtfChanged(on, 0));
}

TEST_F(SpellingWindow, MissingDictionaryIsALogLineAndNoBox)
{
    QTemporaryDir empty;
    tavro::test::ScopedEnv env;
    env.set("TAVRO_DICTIONARY_PATH", empty.path().toStdString());
    // Check is left out here as in the tests that get underlines, so checking is wanted and only
    // the missing dictionary stops it.
    writeSettings("Language=cs_CZ\r\n");
    // The error channel with its list of lines, as a host has it open.
    void *tavrolib = dlopen(TAVROLIB_FILE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(tavrolib);
    auto errOpen = reinterpret_cast<decltype(&C16_ErrOpen)>(dlsym(tavrolib, "C16_ErrOpen"));
    auto errModeList = reinterpret_cast<decltype(&C16_ErrModeList)>(dlsym(tavrolib, "C16_ErrModeList"));
    auto errCopyList = reinterpret_cast<decltype(&C16_ErrCopyListString)>(dlsym(tavrolib, "C16_ErrCopyListString"));
    auto errClose = reinterpret_cast<decltype(&C16_ErrClose)>(dlsym(tavrolib, "C16_ErrClose"));
    dlclose(tavrolib);
    // The channel is opened in list mode before the editor opens, so the line the editor writes
    // lands in the list read below.
    errOpen(1);
    errModeList(255, 0);

    EditorHandle editor = open(0x52C);
    load(editor, kReport);
    api.ShowEditor(editor, 10, 10, 600, 300, nullptr);
    // A message box would be shown within this short wait, so its absence afterwards means none
    // was raised.
    QTest::qWait(50);
    EXPECT_TRUE(underlined(text(editor)).isEmpty());
    // The buffer starts zeroed and one byte is held back, so the copied list always ends in a
    // terminating zero.
    char list[4096] = {};
    errCopyList(list, sizeof list - 1);
    errClose();
    QString log = QString::fromLocal8Bit(list);
    EXPECT_TRUE(log.contains(QLatin1String("Spelling off: no dictionary cs_CZ in ") + empty.path()))
        << log.toStdString();
    // Any visible QMessageBox among the top-level widgets fails the test.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox *>(widget) && widget->isVisible());
    // The missing dictionary must also reach the host as no WP_ERROR notice at all.
    EXPECT_TRUE(recorder.params(WP_ERROR).empty());
}

TEST_F(SpellingWindow, PracticeWordsInTheSharedFolderCountInEveryWindow)
{
    void *tavrolib = dlopen(TAVROLIB_FILE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(tavrolib);
    auto folderFile = reinterpret_cast<decltype(&C04_PS_GetFolderFile)>(dlsym(tavrolib, "C04_PS_GetFolderFile"));
    dlclose(tavrolib);
    QString practice = QString::fromLocal8Bit(folderFile(2, 1, 0, "EdWords", nullptr, "dic"));
    // The list must lie under the test's root folder, so removing and rewriting it touches no real
    // data.
    ASSERT_TRUE(practice.startsWith(QString::fromStdString(root.path()))) << practice.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(practice).absolutePath()));
    // A list left by an earlier run would hide "srdecni" from the start.
    QFile::remove(practice);

    writeSettings("Language=cs_CZ\r\n");
    // Both windows load the same report; only the first is waited on here, the second is checked
    // after the list changes.
    EditorHandle first = open(0x52C), second = open(0x590);
    load(first, kReport);
    load(second, kReport);
    ASSERT_TRUE(waitForUnderlines(text(first), {"pacjent", "srdecni", "tlakk"}));

    // Another workplace adds a word to the practice's list.
    QFile out(practice + ".new");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("srdecni\n");
    out.close();
    ASSERT_TRUE(QFile::rename(practice + ".new", practice));
    // Neither window is told about the change, so each must notice the replaced file on its own
    // and drop "srdecni".
    EXPECT_TRUE(waitForUnderlines(text(first), {"pacjent", "tlakk"}));
    EXPECT_TRUE(waitForUnderlines(text(second), {"pacjent", "tlakk"}));
}

// Both languages checked at once from the language submenu, remembered in
// the user's settings for the next window; the last one cannot be unchecked.
TEST_F(SpellingWindow, TwoLanguagesCheckedAtOnceAndRemembered)
{
    writeSettings("Language=cs_CZ\r\n");
    EditorHandle editor = open(0x52C);
    load(editor, "{\\rtf1 Pacient m\\'e1 heart murmur a srdecni hearrt.\\par}");
    api.ShowEditor(editor, 10, 10, 640, 260, nullptr);
    QTextEdit *edit = text(editor);
    // With Czech alone, the English words and the two misspellings are underlined; "Pacient" and
    // the Czech word after it are not.
    ASSERT_TRUE(waitForUnderlines(edit, {"heart", "murmur", "srdecni", "hearrt"}))
        << underlined(edit).join(",").toStdString();
    // Position 2 lies inside "Pacient"; the language submenu does not depend on the word.
    QMenu *menu = openMenu(editor, 2);
    ASSERT_TRUE(menu);
    auto *english = menu->findChild<QAction *>("Spelling_en_US");
    auto *czech = menu->findChild<QAction *>("Spelling_cs_CZ");
    ASSERT_TRUE(english && czech);
    EXPECT_TRUE(czech->isChecked());
    EXPECT_FALSE(english->isChecked());
    // Triggering a checkable action flips its check, so this adds English next to Czech.
    english->trigger();
    menu->close();
    // With both languages only the words neither dictionary knows stay underlined.
    EXPECT_TRUE(waitForUnderlines(edit, {"srdecni", "hearrt"})) << underlined(edit).join(",").toStdString();
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The languages are stored together in one Language value, comma-separated in this order.
    EXPECT_TRUE(settings.readAll().contains("Language=cs_CZ,en_US"));
    settings.close();

    // A new window reads both languages from the settings file written above.
    EditorHandle next = open(0x590);
    load(next, "{\\rtf1 Pacient m\\'e1 heart murmur a srdecni hearrt.\\par}");
    EXPECT_TRUE(waitForUnderlines(text(next), {"srdecni", "hearrt"})) << underlined(text(next)).join(",").toStdString();

    // Czech off leaves English; English off then is refused.
    menu = openMenu(editor, 2);
    ASSERT_TRUE(menu);
    menu->findChild<QAction *>("Spelling_cs_CZ")->trigger();
    menu->close();
    // With English alone the Czech words "Pacient" and the one after it become underlined, while
    // "srdecni" and "hearrt" stay.
    EXPECT_TRUE(waitForUnderlines(edit, {"Pacient", "m\u00e1", "srdecni", "hearrt"})) << underlined(edit).join(",").toStdString();
    // Unchecking English would leave no language, so the next menu must still show it checked.
    menu = openMenu(editor, 2);
    menu->findChild<QAction *>("Spelling_en_US")->trigger();
    menu->close();
    menu = openMenu(editor, 2);
    EXPECT_TRUE(menu->findChild<QAction *>("Spelling_en_US")->isChecked());
    menu->close();
}

TEST_F(SpellingWindow, ContextMenuAddsWordsAndRemembersTheChoices)
{
    writeSettings("Language=cs_CZ\r\n");
    EditorHandle editor = open(0x52C);
    load(editor, kReport);
    api.ShowEditor(editor, 10, 10, 640, 260, nullptr);
    // The window must be exposed before grab(), or the screenshots come out empty.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window(editor)));
    QTextEdit *edit = text(editor);
    ASSERT_TRUE(waitForUnderlines(edit, {"pacjent", "srdecni", "tlakk"}));
    window(editor)->grab().save(QDir(SCRIBO_SHOTS).filePath("spelling-window.png"));

    // Adding 2 puts the click inside "tlakk" rather than on its first character's edge.
    int tlakk = edit->toPlainText().indexOf(QLatin1String("tlakk")) + 2;
    QMenu *menu = openMenu(editor, tlakk);
    ASSERT_TRUE(menu);
    window(editor)->grab().save(QDir(SCRIBO_SHOTS).filePath("spelling-window-text.png"));
    menu->grab().save(QDir(SCRIBO_SHOTS).filePath("spelling-window-menu.png"));
    // The menu text follows the interface language, so both the English and the Czech label are
    // tried.
    QAction *add = item(menu, QStringLiteral("Add to dictionary"));
    if (!add)
        add = item(menu, QString::fromUtf8("P\u0159idat do slovn\u00edku"));
    ASSERT_TRUE(add);
    add->trigger();
    menu->close();
    EXPECT_TRUE(waitForUnderlines(edit, {"pacjent", "srdecni"}));
    // The user's own word list, one word per line; after one addition it holds exactly "tlakk" and
    // a newline.
    QFile words(settingsFile("EdWords", "dic"));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    EXPECT_EQ(words.readAll(), "tlakk\n");

    // Checking off: no underline, remembered for the next window.
    menu = openMenu(editor, 0);
    ASSERT_TRUE(menu);
    QAction *check = item(menu, QStringLiteral("Check spelling"));
    if (!check)
        check = item(menu, QStringLiteral("Kontrolovat pravopis"));
    ASSERT_TRUE(check);
    // toggle() flips the check and emits toggled but not triggered, so the editor must react to
    // the toggle itself.
    check->toggle();
    menu->close();
    EXPECT_TRUE(waitForUnderlines(edit, {}));
    // The setting is read back through QSettings in INI form to prove the file stays readable as
    // an INI section.
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("SPELLING/Check").toInt(), 0);
    // Adding a word and switching checking off must both leave the document unchanged.
    EXPECT_FALSE(api.RtfChanged(editor, 0));
}

}  // namespace
}  // namespace scribo::test
