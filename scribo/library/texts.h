// The editor's own texts: its text table scribo.mls (Czech and English),
// read through the library's language module into one of its further text
// tables, in the library's current language. The file lies beside
// libscribo.so in the build tree and in the installed data folder of the
// editor (share/tavro/scribo/) in an installation. Texts a host sets with
// SetLanguageItem win over these.
#pragma once

#include <QLocale>
#include <QString>

namespace scribo {

// The numbers of the editor's text table.
namespace text {
enum : int {
    // 2..14: the defaults of the language items (SetLanguageItem).
    FirstItem = 2,
    PhrasesEditing = 12,
    LastItem = 14,
    Language = 15,  // the letter of the language the texts are in
    PhraseBoxHint = 16,  // the empty phrase box's placeholder
    StatusHint = 20,
    FirstColour = 21,  // 16 colour names, in the colour list's order
    FindTitle = 40,
    ReplaceTitle,
    FindWhat,
    ReplaceWith,
    WholeWord,
    MatchCase,
    FindNext,
    ReplaceButton,
    ReplaceAll,
    Cancel,
    GdtTitle = 50,
    GdtCodeHeader,
    GdtNameHeader,
    GdtCancelAll,
    GdtOk,
    NoSuggestions = 60,
    Ignore,
    AddToDictionary,
    CheckSpelling,
    SpellingLanguage,
    CzechLanguage,
    EnglishLanguage,
    Undo = 70,  // 70..74: the window's own items of the text's context menu
    Redo,
    Cut,
    Print,
    PrintPreview,
    SearchWrapped = 79,  // the status line's note when find went on from the start
    TableMenu = 80,  // 80..94: the table submenu and the new table's dialog
    InsertTable,
    RowAbove,
    RowBelow,
    ColumnLeft,
    ColumnRight,
    RemoveRows,
    RemoveColumns,
    MergeCells,
    SplitCell,
    BordersOn,
    BordersOff,
    InsertTableTitle,
    TableRows,
    TableColumns,
};
}  // namespace text

// Reads the table in the library's current language (OpenEditor does, so a
// language the host chose since counts). False when lib_tavrolib.so or the
// file is missing: the texts are then the placeholders "#id" + number, as
// the language module gives them, and the missing file is logged.
bool loadTexts();

// The text of `number`; "#id0012" for a number without one.
QString tx(int number);

// The locale of the texts' language: numbers (and dates) are written in it.
QLocale textLocale();
// `value` as that locale writes it.
QString localNumber(qint64 value);

// The table file, beside the library or in its installed data folder; the
// one beside it when neither exists.
QString textTableFile();

}  // namespace scribo
