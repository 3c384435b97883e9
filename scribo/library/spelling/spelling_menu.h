// The spelling part of the text's context menu, on top of the window's own
// items: up to seven suggestions for the misspelt word under the mouse (a
// click replaces the word as one undo step), "Ignore" (for this document),
// "Add to dictionary" (the personal word list), checking on or off and the
// languages of the check, each on or off (at least one stays on). The texts are the editor's (texts.h).
#pragma once

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QTextEdit;

namespace scribo::spelling {

class Highlighter;
class Speller;

class SpellingMenu {
public:
    SpellingMenu(QTextEdit *editor, Speller *speller, Highlighter *highlighter);

    // Puts the items for the word at `at` (viewport coordinates) at the top
    // of `menu`, in place of the ones put there before.
    void fill(QMenu *menu, QPoint at);

    // The user switched checking or chose a language.
    std::function<void(bool check, const QStringList &languages)> optionsChosen;
    // A word could not be written to the personal word list.
    std::function<void(const QString &word)> addFailed;

private:
    QAction *addItem(QMenu *menu, QAction *before, const QString &text);

    QTextEdit *editor_;
    Speller *speller_;
    Highlighter *highlighter_;
    QList<QAction *> items_;
    QPointer<QMenu> languages_;
};

}  // namespace scribo::spelling
