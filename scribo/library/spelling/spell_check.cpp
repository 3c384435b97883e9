/*
 * Builds one window's spelling: it reads the options, opens the dictionary set at places derived
 * from them, and creates the underlining highlighter and the context-menu part on top of the
 * speller. Callbacks link the pieces: a change of the known words makes the highlighter recheck,
 * and a choice in the menu is written to the settings file and applied. apply() is where options
 * reach the speller and the highlighter.
 */
#include "library/spelling/spell_check.h"

#include "library/editor_files.h"
#include "library/tavrolib.h"

#include <QSignalBlocker>
#include <QTextDocument>

namespace scribo::spelling {

namespace {

// Even: an odd number only refreshes the error indicator.
constexpr int32_t kLogNumber = 102;

void logNote(const QString &text)
{
    if (const Library *functions = library())
        functions->C16_ErrWatch(kLogNumber, toLibrary(text).constData(), 2, 1, 1, 0);
}

Places places(const Options &options)
{
    Places places;
    places.dictionaryFolder = options.dictionaryFolder;
    places.personalFile = fromLibraryName(editorFileName("EdWords", "dic").constData());
    if (const Library *functions = library()) {
        // practiceFile is set only when the library returns a path; otherwise it stays empty,
        // which means no practice list.
        const char *shared = functions->C04_PS_GetFolderFile(2, 1, 0, "EdWords", nullptr, "dic");
        if (shared)
            places.practiceFile = fromLibraryName(shared);
    }
    return places;
}

char currentLanguage()
{
    const Library *functions = library();
    // Without the library the letter falls back to 'E', which dictionaryForLetter maps to en_US.
    return functions ? functions->C07_GetJazyk(nullptr) : 'E';
}

}  // namespace

// The members are built in declaration order: the options need the settings file, the speller the
// options, and the highlighter and menu the speller.
SpellCheck::SpellCheck(QTextEdit *editor)
    : settingsFile_(editorFileName("EdDll")),
      options_(readOptions(settingsFile_)),
      suiteLanguage_(currentLanguage()),
      speller_(std::make_unique<Speller>(places(options_), logNote)),
      highlighter_(new Highlighter(editor, speller_.get())),
      menu_(std::make_unique<SpellingMenu>(editor, speller_.get(), highlighter_))
{
    speller_->changed = [this] { highlighter_->recheck(); };
    menu_->optionsChosen = [this](bool check, const QStringList &languages) {
        options_.check = check;
        options_.languages = languages;
        writeOptions(settingsFile_, options_);
        apply();
    };
    menu_->addFailed = [](const QString &word) { logNote(QStringLiteral("Cannot add to the word list: ") + word); };
    apply();
}

SpellCheck::~SpellCheck()
{
    // The document may outlive this object: no more checks through it. Its
    // underlines go without a signal of a change to the window, which is
    // closing.
    QSignalBlocker quiet(highlighter_->document());
    delete highlighter_;
}

void SpellCheck::apply()
{
    speller_->useWordLists(options_.personalWords, options_.practiceWords);
    highlighter_->setChecking(options_.check);
    // With checking off the dictionaries stay as they are; setLanguages runs again when checking
    // comes back on.
    if (!options_.check)
        return;
    QStringList languages = options_.languages;
    // No chosen language: the suite's letter picks the dictionary; a letter without one gives an
    // empty name, which setLanguages counts as missing and logs.
    if (languages.isEmpty())
        languages << dictionaryForLetter(suiteLanguage_);
    speller_->setLanguages(languages);
}

void SpellCheck::fillMenu(QMenu *menu, QPoint at)
{
    menu_->fill(menu, at);
}

void SpellCheck::textLoaded()
{
    speller_->clearIgnored();
    highlighter_->checkScreen();
}

}  // namespace scribo::spelling
