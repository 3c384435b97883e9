// The keyboard commands of the text area (the window's shortcut menu):
// each key and the command it gives.
#pragma once

#include <Qt>

#include <optional>

class QKeyEvent;

namespace scribo {

enum class Command {
    Copy,          // Ctrl+C
    Paste,         // Ctrl+V
    SelectAll,     // Ctrl+A
    Italic,        // Ctrl+I
    Bold,          // Ctrl+B
    Underline,     // Ctrl+U
    Find,          // Ctrl+F
    Replace,       // Ctrl+H
    Colours,       // Ctrl+T: open the colour list
    Phrases,       // Ctrl+D: open the phrase list
    PhraseEditor,  // Ctrl+E: open the phrase editor; in the phrase editor, close it
    PhraseOption,  // Ctrl+N: toggle "phrase + new line"
    Print,         // Ctrl+P: the print dialog
    PrintPreview,  // Ctrl+Shift+P
    // Tables: Ctrl+Shift and a letter.
    InsertTable,    // T: asks for rows and columns
    RowBelow,       // R
    ColumnRight,    // C
    RemoveRows,     // K
    RemoveColumns,  // L
    MergeCells,     // M
    SplitCell,      // S
    Borders,        // B: borders on, or off when the cell has them
};

// The command of a key, if it has one.
std::optional<Command> commandOf(const QKeyEvent &key);

}  // namespace scribo
