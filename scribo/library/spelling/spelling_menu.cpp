/*
 * Puts the spelling items at the top of a context menu each time it opens. fill() first deletes
 * the items and language submenu of its previous call, then asks the highlighter for the misspelt
 * words of the paragraph under the mouse. For the first word holding that position it adds
 * suggestions, Ignore and Add to dictionary; the check item and language submenu follow. Option
 * choices leave through optionsChosen, word changes go through the speller, whose change callback
 * makes the highlighter recheck.
 */
#include "library/spelling/spelling_menu.h"

#include "library/spelling/highlighter.h"
#include "library/spelling/speller.h"
#include "library/texts.h"

#include <QMenu>
#include <QTextEdit>

namespace scribo::spelling {

namespace {

// The dictionaries offered, with the text of their language's name.
struct Language {
    const char *name;
    int text;
};

constexpr Language kLanguages[] = {
    {"cs_CZ", text::CzechLanguage},
    {"en_US", text::EnglishLanguage},
};

}  // namespace

SpellingMenu::SpellingMenu(QTextEdit *editor, Speller *speller, Highlighter *highlighter)
    : editor_(editor), speller_(speller), highlighter_(highlighter)
{
}

QAction *SpellingMenu::addItem(QMenu *menu, QAction *before, const QString &text)
{
    auto *item = new QAction(text, menu);
    menu->insertAction(before, item);
    items_.append(item);
    return item;
}

void SpellingMenu::fill(QMenu *menu, QPoint at)
{
    // The actions belong to the menu but are tracked here, so each fill removes what it added last
    // time when the menu is reused; languages_ is a QPointer, null once the submenu is gone.
    qDeleteAll(items_);
    items_.clear();
    delete languages_;
    // Items go before the menu's first action, or are appended to an empty menu, where value(0)
    // gives null.
    QAction *before = menu->actions().value(0);

    QTextCursor cursor = editor_->cursorForPosition(at);
    QTextBlock block = cursor.block();
    int offset = cursor.positionInBlock();
    for (const WordSpan &word : highlighter_->misspelt(block)) {
        // The end counts too, so a click just after the last letter still picks the word: a word
        // at 4 with length 5 matches offsets 4 to 9.
        if (offset < word.start || offset > word.start + word.length)
            continue;
        QString text = block.text().mid(word.start, word.length);
        // The document position and the word are kept so the action can check later that the word
        // is still there.
        int start = block.position() + word.start;
        const QStringList suggestions = speller_->suggestions(text);
        for (const QString &suggestion : suggestions) {
            QAction *item = addItem(menu, before, suggestion);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            QObject::connect(item, &QAction::triggered, editor_, [this, start, text, suggestion] {
                QTextCursor edit(editor_->document());
                edit.setPosition(start);
                edit.setPosition(start + int(text.size()), QTextCursor::KeepAnchor);
                if (edit.selectedText() != text)  // the text changed meanwhile
                    return;
                // One edit block makes the replacement a single undo step.
                edit.beginEditBlock();
                edit.insertText(suggestion);
                edit.endEditBlock();
                editor_->setTextCursor(edit);
            });
        }
        if (suggestions.isEmpty())
            addItem(menu, before, tx(text::NoSuggestions))->setEnabled(false);
        QObject::connect(addItem(menu, before, tx(text::Ignore)), &QAction::triggered, editor_,
                         [this, text] { speller_->ignore(text); });
        QObject::connect(addItem(menu, before, tx(text::AddToDictionary)),
                         &QAction::triggered, editor_, [this, text] {
                             if (!speller_->addWord(text) && addFailed)
                                 addFailed(text);
                         });
        // Only the first word holding the position gets items.
        break;
    }

    QAction *check = addItem(menu, before, tx(text::CheckSpelling));
    check->setCheckable(true);
    check->setChecked(highlighter_->checking());
    // toggled passes the new state; the languages go out as they are now.
    QObject::connect(check, &QAction::toggled, editor_, [this](bool on) {
        if (optionsChosen)
            optionsChosen(on, speller_->languages());
    });
    auto *languages = new QMenu(tx(text::SpellingLanguage), menu);
    languages_ = languages;
    menu->insertMenu(before, languages);
    for (const Language &language : kLanguages) {
        QString name = QString::fromLatin1(language.name);
        QAction *item = languages->addAction(tx(language.text));
        item->setCheckable(true);
        item->setObjectName(QStringLiteral("Spelling_") + name);
        item->setChecked(speller_->languages().contains(name));
        QObject::connect(item, &QAction::triggered, editor_, [this, name](bool on) {
            QStringList chosen = speller_->languages();
            // Unchecking the only chosen language leaves the list as it is, so one always stays;
            // optionsChosen is still called, with checking on.
            if (on && !chosen.contains(name))
                chosen << name;
            else if (!on && chosen.size() > 1)
                chosen.removeAll(name);
            if (optionsChosen)
                optionsChosen(true, chosen);
        });
    }
    // The separator is tracked too, so the next fill removes it; an empty menu gets none.
    if (before)
        items_.append(menu->insertSeparator(before));
}

}  // namespace scribo::spelling
