// Spelling in an editor window: the options of the user, the dictionary
// set with the user's and the practice's word lists, the underlines and
// the context-menu part, put together. The personal word list is a file
// beside the editor's settings file, the practice's list a file in the
// company's shared folder; the dictionary follows the suite's language
// unless the user chose one.
#pragma once

#include "library/spelling/highlighter.h"
#include "library/spelling/options.h"
#include "library/spelling/speller.h"
#include "library/spelling/spelling_menu.h"

#include <memory>

class QMenu;
class QTextEdit;

namespace scribo::spelling {

class SpellCheck {
public:
    explicit SpellCheck(QTextEdit *editor);
    ~SpellCheck();

    // Before the context menu opens at `at` (viewport coordinates).
    void fillMenu(QMenu *menu, QPoint at);
    // A new text was loaded: no word is ignored any more, the first screen
    // is checked now.
    void textLoaded();

    // True while underlines are redrawn (no change of the text).
    bool redrawing() const { return highlighter_->redrawing(); }

private:
    void apply();

    QByteArray settingsFile_;
    Options options_;
    char suiteLanguage_;
    std::unique_ptr<Speller> speller_;
    Highlighter *highlighter_;  // owned by the document
    std::unique_ptr<SpellingMenu> menu_;
};

}  // namespace scribo::spelling
