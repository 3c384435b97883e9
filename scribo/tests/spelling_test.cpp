// Spelling: which words are looked at, the Czech and English dictionaries,
// the personal and the practice word lists, the underlines on a real text
// area (display only: the RTF stays the same) and the context-menu part,
// with screenshots of both. Skipped without the Debian dictionaries.
#include "gui_application.h"
#include "library/spelling/highlighter.h"
#include "library/spelling/speller.h"
#include "library/spelling/spelling_menu.h"
#include "library/spelling/word_rules.h"
#include "library/texts.h"
#include "rtf/document.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace scribo::spelling {
namespace {

// The folder where Debian's hunspell packages put their .aff and .dic files.
const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

bool dictionariesInstalled()
{
    // Both languages are needed, since several tests use Czech and English together.
    return QFile::exists(kSystemDictionaries + "/cs_CZ.aff") && QFile::exists(kSystemDictionaries + "/en_US.aff");
}

// Ends the test as skipped when either dictionary is missing; GTEST_SKIP returns from the test, so
// no check after it runs.
#define REQUIRE_DICTIONARIES()                                                         \
    if (!dictionariesInstalled())                                                      \
    GTEST_SKIP() << "hunspell-cs and hunspell-en-us are not installed"

// Turns the spans of checkableWords into the words themselves, in text order.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    for (const WordSpan &word : checkableWords(text))
        words.append(text.mid(word.start, word.length));
    return words;
}

// QSaveFile writes to a temporary file and renames it into place on commit. A watcher therefore
// sees the file replaced, not written in place.
void writeFile(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    ASSERT_TRUE(out.commit());
}

// A speller with word lists in a temporary folder and the notes it logs.
struct Fixture {
    // Declared before places, which takes its file paths from it, so it is constructed first.
    QTemporaryDir folder;
    QStringList notes;
    // The personal and practice lists live in the temporary folder, while the dictionaries come
    // from the system folder.
    Places places{kSystemDictionaries, folder.filePath("personal.dic"), folder.filePath("practice.dic")};
    std::unique_ptr<Speller> speller;

    explicit Fixture(const QString &language)
    {
        // The callback captures this, so the notes land in this Fixture for as long as the object
        // stays where it was built.
        speller = std::make_unique<Speller>(places, [this](const QString &note) { notes.append(note); });
        speller->setLanguage(language);
    }
};

// A text area with the underlines, its text read from RTF.
struct Area {
    Fixture fixture;
    QTextEdit edit;
    Highlighter *highlighter;

    // The fixture is declared before edit, so the speller exists before the highlighter is made
    // from it.
    Area(const QString &language, const QByteArray &rtf) : fixture(language)
    {
        rtf::read(rtf, *edit.document(), 1250);
        // The document is marked unmodified before the highlighter starts, so a test can show that
        // underlining changes nothing.
        edit.document()->setModified(false);
        highlighter = new Highlighter(&edit, fixture.speller.get());
        // When the speller's word lists change, the whole text is checked again.
        fixture.speller->changed = [this] { highlighter->recheck(); };
        edit.resize(520, 160);
        finish();
    }
    // Waits for the idle pass over the whole text.
    void finish() { ASSERT_TRUE(QTest::qWaitFor([this] { return !highlighter->pending(); }, 60000)); }
    // Gives the flagged words of every paragraph in document order, as the highlighter holds them.
    QStringList misspelt()
    {
        QStringList words;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
            for (const WordSpan &word : highlighter->misspelt(block))
                words.append(block.text().mid(word.start, word.length));
        return words;
    }
};

// Saves a widget's image into SCRIBO_SHOTS; unlike the round-trip checks, a failed save stops the
// test.
void shoot(QWidget *widget, const char *name)
{
    ASSERT_TRUE(QDir().mkpath(SCRIBO_SHOTS));
    ASSERT_TRUE(widget->grab().save(QDir(SCRIBO_SHOTS).filePath(QLatin1String(name))));
}

TEST(SpellingWords, NumbersDatesAbbreviationsAndWordsWithDigitsAreNotLookedAt)
{
    struct Case {
        const char *text;
        QStringList words;
    };
    // Birth numbers, dates and times give no words, all-caps abbreviations like EKG and words with
    // digits like T4 or 3.5mg are skipped, an apostrophe inside a word is kept, quotes around a
    // word are dropped, a hyphen splits two words, and empty text gives none.
    const Case cases[] = {
        {"Pacient p\u0159i\u0161el v\u010dera", {"Pacient", "p\u0159i\u0161el", "v\u010dera"}},
        {"r.\u010d. 801231/1234, dne 14.12.2026 v 8:30", {"dne"}},
        {"EKG a ICHS bez zm\u011bn", {"bez", "zm\u011bn"}},
        {"T4 2x denn\u011b 3.5mg", {"denn\u011b"}},
        {"don't stop", {"don't", "stop"}},
        {"'quoted' word-split", {"quoted", "word", "split"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordsOf(QString::fromUtf8(c.text)), c.words) << c.text;
}

TEST(SpellingWords, EachLanguageFlagsItsMisspellings)
{
    REQUIRE_DICTIONARIES();
    struct Case {
        const char *language;
        const char *word;
        bool known;
    };
    const Case cases[] = {
        {"cs_CZ", "pacient", true},         {"cs_CZ", "srde\u010dn\u00ed", true},
        {"cs_CZ", "\u017eilka", true},      {"cs_CZ", "Praha", true},
        {"cs_CZ", "pacjent", false},        {"cs_CZ", "srdecnni", false},
        {"cs_CZ", "patient", false},        {"en_US", "patient", true},
        {"en_US", "heart", true},           {"en_US", "Monday", true},
        {"en_US", "recieve", false},        {"en_US", "pacient", false},
        {"en_US", "srde\u010dn\u00ed", false},
    };
    // One speller per language is built once and chosen for each row by its language.
    Fixture czech("cs_CZ"), english("en_US");
    for (const Case &c : cases) {
        Speller &speller = QLatin1String(c.language) == "cs_CZ" ? *czech.speller : *english.speller;
        EXPECT_EQ(speller.known(QString::fromUtf8(c.word)), c.known) << c.language << " " << c.word;
    }
}

TEST(SpellingWords, SuggestionsForKnownMisspellings)
{
    REQUIRE_DICTIONARIES();
    struct Case {
        const char *language;
        const char *word;
        const char *expected;
    };
    const Case cases[] = {
        {"en_US", "recieve", "receive"},
        {"en_US", "pateint", "patient"},
        {"cs_CZ", "pacjent", "pacient"},
        {"cs_CZ", "srdecni", "srde\u010dn\u00ed"},
    };
    for (const Case &c : cases) {
        Fixture fixture(QString::fromLatin1(c.language));
        QStringList suggestions = fixture.speller->suggestions(QString::fromUtf8(c.word));
        // At most seven suggestions are offered for a word.
        EXPECT_LE(suggestions.size(), 7);
        EXPECT_TRUE(suggestions.contains(QString::fromUtf8(c.expected))) << c.word << ": "
                                                                          << suggestions.join(", ").toStdString();
    }
}

TEST(SpellingWords, DictionaryInItsOwnEncodingConvertsWords)
{
    // A small dictionary in ISO-8859-2: "\u017eilka" and "\u0161\u0165\u00e1va".
    QTemporaryDir folder;
    // The SET line names the encoding of the dictionary files, and the words are converted from it
    // when they are checked.
    writeFile(folder.filePath("cs_TEST.aff"), "SET ISO8859-2\nTRY \xbe\xb9\xbb\xe1ilkavz\n");
    writeFile(folder.filePath("cs_TEST.dic"), "2\n\xbeilka\n\xb9\xbb\xe1va\n");
    Speller speller({folder.path(), {}, {}}, [](const QString &) {});
    ASSERT_TRUE(speller.setLanguage(QStringLiteral("cs_TEST")));
    EXPECT_TRUE(speller.known(QString::fromUtf8("\u017eilka")));
    EXPECT_TRUE(speller.known(QString::fromUtf8("\u0161\u0165\u00e1va")));
    EXPECT_FALSE(speller.known(QStringLiteral("zilka")));
    EXPECT_TRUE(speller.suggestions(QStringLiteral("zilka")).contains(QString::fromUtf8("\u017eilka")));

    QStringList notes;
    writeFile(folder.filePath("xx_TEST.aff"), "SET EBCDIC-NONSENSE\n");
    writeFile(folder.filePath("xx_TEST.dic"), "1\nword\n");
    Speller unknown({folder.path(), {}, {}}, [&](const QString &note) { notes.append(note); });
    // An encoding that cannot be read makes setLanguage fail, with exactly one note that names the
    // encoding.
    EXPECT_FALSE(unknown.setLanguage(QStringLiteral("xx_TEST")));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QLatin1String("EBCDIC-NONSENSE"))) << notes[0].toStdString();
}

// A report in Czech with English terms: a word is right when either
// dictionary knows it, suggestions come from both; a missing dictionary is
// left out with a note and the others still check.
TEST(SpellingWords, TwoDictionariesAtOnce)
{
    REQUIRE_DICTIONARIES();
    Fixture fixture("cs_CZ");
    Speller &speller = *fixture.speller;
    // With two dictionaries, a word is known when either of them knows it.
    ASSERT_TRUE(speller.setLanguages({QStringLiteral("cs_CZ"), QStringLiteral("en_US")}));
    EXPECT_TRUE(speller.known(QString::fromUtf8("srdeční")));
    EXPECT_TRUE(speller.known(QStringLiteral("heart")));
    EXPECT_FALSE(speller.known(QStringLiteral("hearrt")));
    EXPECT_FALSE(speller.known(QStringLiteral("pacjent")));
    QStringList suggested = speller.suggestions(QStringLiteral("hearrt"));
    EXPECT_TRUE(suggested.contains(QStringLiteral("heart"))) << suggested.join(", ").toStdString();
    suggested = speller.suggestions(QStringLiteral("pacjent"));
    EXPECT_TRUE(suggested.contains(QStringLiteral("pacient"))) << suggested.join(", ").toStdString();
    EXPECT_LE(suggested.size(), 7);
    // Suggestions come from both dictionaries; the list stays at seven at most and
    // removeDuplicates must find nothing to remove.
    EXPECT_EQ(suggested.removeDuplicates(), 0);

    // The background check judges as the speller does.
    WordJudge judge = speller.judge();
    EXPECT_TRUE(judge.known(QStringLiteral("heart")));
    EXPECT_TRUE(judge.known(QString::fromUtf8("srdeční")));
    EXPECT_FALSE(judge.known(QStringLiteral("hearrt")));

    fixture.notes.clear();
    // A missing dictionary makes setLanguages return false, but the speller stays active with the
    // ones it could load. The Czech word is now unknown because Czech is no longer loaded.
    EXPECT_FALSE(speller.setLanguages({QStringLiteral("xx_NONE"), QStringLiteral("en_US")}));
    EXPECT_TRUE(speller.active());
    EXPECT_TRUE(speller.known(QStringLiteral("heart")));
    EXPECT_FALSE(speller.known(QString::fromUtf8("srdeční")));
    ASSERT_EQ(fixture.notes.size(), 1);
    EXPECT_TRUE(fixture.notes[0].contains(QLatin1String("xx_NONE"))) << fixture.notes[0].toStdString();
}

TEST(SpellingWordLists, AddedWordIsKnownAtOnceAndTheOtherWordsStay)
{
    REQUIRE_DICTIONARIES();
    Fixture fixture("cs_CZ");
    // The personal list is written before this second speller is made, so its words are known from
    // the start.
    writeFile(fixture.places.personalFile, "Holterovo\nergometrie\n");
    Speller speller(fixture.places, [](const QString &) {});
    speller.setLanguage(QStringLiteral("cs_CZ"));
    EXPECT_TRUE(speller.known(QStringLiteral("Holterovo")));
    EXPECT_FALSE(speller.known(QStringLiteral("kardiotokograf\u00fa")));

    // The added word is known at once and appended to the file after the words already in it.
    ASSERT_TRUE(speller.addWord(QStringLiteral("kardiotokograf\u00fa")));
    EXPECT_TRUE(speller.known(QStringLiteral("kardiotokograf\u00fa")));
    QFile file(fixture.places.personalFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Holterovo\nergometrie\nkardiotokograf\u00fa\n"));
    // Only the list is left in the folder: no temporary file.
    EXPECT_EQ(QDir(fixture.folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("personal.dic")});
}

TEST(SpellingWordLists, PracticeWordWrittenByAnotherProgramIsKnownAfterItsChange)
{
    REQUIRE_DICTIONARIES();
    Fixture fixture("en_US");
    int changes = 0;
    // Counts the change notices; at least one per file change is expected.
    fixture.speller->changed = [&] { ++changes; };
    EXPECT_FALSE(fixture.speller->known(QStringLiteral("echokardiografie")));

    // A new file put in place by renaming, as a careful program writes it.
    writeFile(fixture.places.practiceFile, "echokardiografie\n");
    // The file is replaced by a rename. The speller must notice within ten seconds, driven by the
    // event loop that qWaitFor runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.speller->known(QStringLiteral("echokardiografie")); }, 10000));

    // Then a write in place of the same file.
    QFile file(fixture.places.practiceFile);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("spirometrie\n");
    file.close();
    // An append to the same file must be noticed too, and the word read earlier must stay known.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.speller->known(QStringLiteral("spirometrie")); }, 10000));
    EXPECT_TRUE(fixture.speller->known(QStringLiteral("echokardiografie")));
    EXPECT_GE(changes, 2);
}

TEST(SpellingWordLists, MissingDictionaryTurnsCheckingOffWithANote)
{
    QTemporaryDir empty;
    QStringList notes;
    Speller speller({empty.path(), {}, {}}, [&](const QString &note) { notes.append(note); });
    // With no dictionary, setLanguage fails, checking is off and every word counts as known, so
    // nothing can be flagged.
    EXPECT_FALSE(speller.setLanguage(QStringLiteral("cs_CZ")));
    EXPECT_FALSE(speller.active());
    EXPECT_TRUE(speller.known(QStringLiteral("pacjent")));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QLatin1String("cs_CZ"))) << notes[0].toStdString();

    QTextEdit edit;
    edit.setPlainText(QStringLiteral("pacjent xyzzyq"));
    Highlighter highlighter(&edit, &speller);
    EXPECT_TRUE(highlighter.misspelt(edit.document()->begin()).isEmpty());
    // The missing dictionary is reported only through the note, and no message box is opened.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox *>(widget), nullptr);
}

// The second paragraph holds a protected item whose hidden markers carry a number; its misspelt
// text must not be flagged.
const QByteArray kReport =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238 Courier New;}}\\f0\\fs22 "
    "N\\'e1lez: pacjent bez pot\\'ed\\'9e\\'ed, \\b srdecni\\b0  akce pravideln\\'e1, EKG 801231/1234 "
    "dne 14.12.2026, T4 2x.\\par "
    "\\protect\\v <[3102]\\v0 Hmotnostx pacjentu\\v [3102]>\\v0:\\protect0  80 kg\\par "
    "Kontrola za m\\'ecs\\'edc.\\par }";

TEST(SpellingUnderlines, OnlyTheUsersMisspellingsAreFlaggedAndTheRtfStaysTheSame)
{
    REQUIRE_DICTIONARIES();
    QTextEdit plain;
    rtf::read(kReport, *plain.document(), 1250);
    // The RTF is written from a document without any highlighter, giving the bytes the highlighted
    // document must match.
    QByteArray without = rtf::write(*plain.document(), 1250);

    Area area(QStringLiteral("cs_CZ"), kReport);
    // Only the user's two misspellings are flagged: EKG, the birth number, the date, T4, 2x and
    // the protected item's text are not.
    EXPECT_EQ(area.misspelt(), (QStringList{"pacjent", "srdecni"}));
    EXPECT_EQ(rtf::write(*area.edit.document(), 1250), without);
    EXPECT_FALSE(area.edit.document()->isModified());
    // Underlining must add no undo step and must not mark the document modified.
    EXPECT_FALSE(area.edit.document()->isUndoAvailable());
    // The underline is in the layout, not in the text's formats.
    QTextCursor at(area.edit.document());
    // Position 10 is the "j" of "pacjent", after the 7 characters of "Nález: ", and its format
    // must show no underline.
    at.setPosition(10);
    EXPECT_EQ(at.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
}

TEST(SpellingUnderlines, TypingChecksItsParagraphAndIgnoringAWordClearsIt)
{
    REQUIRE_DICTIONARIES();
    Area area(QStringLiteral("en_US"), "{\\rtf1 The patient\\par }");
    EXPECT_TRUE(area.misspelt().isEmpty());
    QTextCursor end(area.edit.document());
    end.movePosition(QTextCursor::End);
    area.edit.setTextCursor(end);
    QTest::keyClicks(&area.edit, " hsa fevr");
    // Checked as typed: no idle pass needed.
    EXPECT_EQ(area.misspelt(), (QStringList{"hsa", "fevr"}));
    area.fixture.speller->ignore(QStringLiteral("hsa"));
    // Ignoring a word fires the speller's change, which rechecks the text; finish waits for that
    // pass to end.
    area.finish();
    EXPECT_EQ(area.misspelt(), QStringList{"fevr"});
}

// The underlined words drawn in the layout, as "paragraph:word".
QStringList drawnUnderlines(const QTextDocument &document)
{
    // Lists the wave underlines that the layout holds for each paragraph, as paragraph number and
    // word.
    QStringList drawn;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                drawn << QStringLiteral("%1:%2").arg(block.blockNumber()).arg(block.text().mid(range.start, range.length));
    return drawn;
}

// What should be underlined: every "pateint" and "fevr" of the text.
QStringList expectedUnderlines(const QTextDocument &document)
{
    // The expected underlines are found by word, so the count follows the text as it is after the
    // edits.
    QStringList expected;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (const QString &word : wordsOf(block.text()))
            if (word == QLatin1String("pateint") || word == QLatin1String("fevr"))
                expected << QStringLiteral("%1:%2").arg(block.blockNumber()).arg(word);
    return expected;
}

TEST(SpellingUnderlines, EditsWhileTheBackgroundCheckRunsAreCheckedAsTheyAreNow)
{
    REQUIRE_DICTIONARIES();
    Area area(QStringLiteral("en_US"), "{\\rtf1 The patient\\par }");
    // Far more than the first screen: most paragraphs go to the background.
    QStringList paragraphs;
    // Every third of the 3000 paragraphs, where i % 3 is 0, is misspelt, so 1000 to start with.
    for (int i = 0; i < 3000; ++i)
        paragraphs << (i % 3 == 0 ? QStringLiteral("The pateint is well, heart rate %1.").arg(i)
                                  : QStringLiteral("The patient is well, heart rate %1.").arg(i));
    const int before = area.highlighter->backgroundChecks();
    area.edit.setPlainText(paragraphs.join('\n'));
    // The background check starts on a copy; what it finds is drawn only
    // when events are processed again, after the edits below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.highlighter->backgroundChecks() > before; }, 10000));
    QTextDocument &document = *area.edit.document();
    auto replaceIn = [&](int paragraph, const QString &from, const QString &to) {
        QTextBlock block = document.findBlockByNumber(paragraph);
        QTextCursor cursor(&document);
        int at = int(block.text().indexOf(from));
        ASSERT_GE(at, 0) << paragraph;
        cursor.setPosition(block.position() + at);
        cursor.setPosition(block.position() + at + int(from.size()), QTextCursor::KeepAnchor);
        cursor.insertText(to);
    };
    // Paragraph 2000 was correct, since 2000 % 3 is 2, and becomes misspelt: 1001.
    replaceIn(2000, QStringLiteral("patient"), QStringLiteral("pateint"));  // misspelt since the copy
    // Paragraph 1500 was misspelt, since 1500 % 3 is 0, and is corrected: back to 1000.
    replaceIn(1500, QStringLiteral("pateint"), QStringLiteral("patient"));  // corrected since the copy
    QTextCursor removed(document.findBlockByNumber(100));  // the paragraphs after it move up
    removed.select(QTextCursor::BlockUnderCursor);
    // Paragraph 100 is one of the correct ones, since 100 % 3 is 1, so removing it changes no
    // count but moves every later paragraph up by one.
    removed.removeSelectedText();
    QTextCursor added(document.findBlockByNumber(200));
    // The inserted line adds one "fevr", which makes the expected 1001.
    added.insertText(QStringLiteral("A fevr of 39 degrees.\n"));
    area.finish();

    const QStringList expected = expectedUnderlines(document);
    EXPECT_EQ(expected.size(), 1001);
    const QStringList drawn = drawnUnderlines(document);
    const QSet<QString> drawnSet(drawn.begin(), drawn.end()), expectedSet(expected.begin(), expected.end());
    // Both set differences are printed, so a failure names the words missed and the words flagged
    // wrongly.
    EXPECT_EQ(QStringList((expectedSet - drawnSet).values()).join(", ").toStdString(), "") << "not underlined";
    EXPECT_EQ(QStringList((drawnSet - expectedSet).values()).join(", ").toStdString(), "") << "underlined wrongly";
    // Equal sizes rule out a paragraph that is underlined twice, which the sets would hide.
    EXPECT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(area.misspelt().size(), expected.size());

    // The underlines are in the layout only: the RTF is the same without them.
    const QByteArray underlined = rtf::write(document, 1250);
    const int undoSteps = document.availableUndoSteps();
    // Turning checking off must clear every underline without touching the text, the RTF or the
    // undo history.
    area.highlighter->setChecking(false);
    area.finish();
    EXPECT_TRUE(drawnUnderlines(document).isEmpty());
    EXPECT_EQ(rtf::write(document, 1250), underlined);
    EXPECT_EQ(document.availableUndoSteps(), undoSteps);
}

TEST(SpellingMenuPart, SuggestionReplacesTheWordAsOneUndoStep)
{
    REQUIRE_DICTIONARIES();
    Area area(QStringLiteral("en_US"), "{\\rtf1 The pateint has a fevr today.\\par }");
    area.edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area.edit));
    area.finish();
    // The window is shown and exposed, so the screenshot shows the wave underlines as drawn.
    shoot(&area.edit, "spelling-underlines.png");

    SpellingMenu part(&area.edit, area.fixture.speller.get(), area.highlighter);
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    QTextCursor word(area.edit.document());
    // Position 6 is inside "pateint", which starts at 4 after "The ".
    word.setPosition(6);  // inside "pateint"
    QPoint at = area.edit.cursorRect(word).center();
    // Fills the menu for the word under that point, putting the spelling items before the actions
    // already there.
    part.fill(&menu, at);
    QStringList texts;
    for (QAction *action : menu.actions())
        texts.append(action->text());
    ASSERT_GE(texts.size(), 6);
    // The first suggestion is first in the menu, the Ignore and Add items are in it, and Copy
    // stays last.
    EXPECT_EQ(texts[0], QStringLiteral("patient"));
    EXPECT_TRUE(texts.contains(tx(text::Ignore)));
    EXPECT_TRUE(texts.contains(tx(text::AddToDictionary)));
    EXPECT_EQ(texts.last(), QStringLiteral("Copy"));

    menu.popup(area.edit.mapToGlobal(at));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    shoot(&menu, "spelling-menu.png");
    // Triggering the first suggestion replaces the word; the single undo that follows must bring
    // the old word back.
    menu.actions()[0]->trigger();
    menu.close();
    EXPECT_EQ(area.edit.toPlainText().trimmed(), QStringLiteral("The patient has a fevr today."));
    area.edit.undo();
    EXPECT_EQ(area.edit.toPlainText().trimmed(), QStringLiteral("The pateint has a fevr today."));

    // Filled again: the earlier spelling items are gone.
    word.setPosition(22);  // inside "fevr"
    // Filling the same menu again must first remove the spelling items added before, so Copy and
    // the Add item each appear once.
    part.fill(&menu, area.edit.cursorRect(word).center());
    int copies = 0, adds = 0;
    for (QAction *action : menu.actions()) {
        copies += action->text() == QLatin1String("Copy");
        adds += action->text() == tx(text::AddToDictionary);
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(adds, 1);
}

}  // namespace
}  // namespace scribo::spelling
