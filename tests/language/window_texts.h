// Whether a window speaks one language.
//
// A window test shows a program's window with Czech or with English chosen,
// collects every text a person reads in it (visibleTexts) and asks which of
// them belong to the other language (foreignTexts): a text of the other
// language in the program's text tables, or a word of the other language.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QWidget;

namespace tavro::window_texts {

// One program's text table as written in its UTF-8 source (lines
// "NNNNNLCtext", see c07_language.h): the Czech and the English text of each
// number. '+' lines count for both languages.
struct Table {
    std::map<int, QString> czech;
    std::map<int, QString> english;
};

// Reads a table source; a file that cannot be read gives an empty table.
Table readTable(const QString &utf8Source);

// Every text a person reads in `window` and the widgets inside it: window
// titles, labels, buttons, group box titles, menus with their actions and
// submenus (a menu bar's too), tool tips, tab titles, combo box items,
// header labels of tables and trees, placeholder texts, the status bar's
// message. Hidden widgets are left out; empty texts and texts without a
// letter are dropped, and the '&' of mnemonics is removed.
QStringList visibleTexts(const QWidget *window);

// The texts of `shown` that belong to the other language than `letter` ('C'
// or 'E'). A text is foreign when it equals the other language's text of a
// number in one of `tables` and differs from this language's text of the
// same number, or (unless it is one of this language's texts) when it holds
// a word of the other language: for English a Czech letter with a diacritic
// or a common Czech word written without them ("Tisk", "Storno"), for Czech
// a common English window word ("Cancel", "Print", "Insert"). `allowed`
// texts (names, file paths) are never foreign.
QStringList foreignTexts(const QStringList &shown, char letter, const std::vector<Table> &tables,
                         const QStringList &allowed = {});

}  // namespace tavro::window_texts
