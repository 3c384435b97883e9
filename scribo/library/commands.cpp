/*
 * Maps a key event held with Ctrl, or with Ctrl and Shift, to a command through a fixed table. The
 * shift flag tells apart the plain and Shift entries of the same letter, such as Ctrl+P and
 * Ctrl+Shift+P.
 */
#include "library/commands.h"

#include <QKeyEvent>

namespace scribo {

namespace {

struct Shortcut {
    Qt::Key key;
    Command command;
    bool shift = false;
};

constexpr Shortcut kShortcuts[] = {
    {Qt::Key_C, Command::Copy},
    {Qt::Key_V, Command::Paste},
    {Qt::Key_A, Command::SelectAll},
    {Qt::Key_I, Command::Italic},
    {Qt::Key_B, Command::Bold},
    {Qt::Key_U, Command::Underline},
    {Qt::Key_F, Command::Find},
    {Qt::Key_H, Command::Replace},
    {Qt::Key_T, Command::Colours},
    {Qt::Key_D, Command::Phrases},
    {Qt::Key_E, Command::PhraseEditor},
    {Qt::Key_N, Command::PhraseOption},
    {Qt::Key_P, Command::Print},
    {Qt::Key_P, Command::PrintPreview, true},
    {Qt::Key_T, Command::InsertTable, true},
    {Qt::Key_R, Command::RowBelow, true},
    {Qt::Key_C, Command::ColumnRight, true},
    {Qt::Key_K, Command::RemoveRows, true},
    {Qt::Key_L, Command::RemoveColumns, true},
    {Qt::Key_M, Command::MergeCells, true},
    {Qt::Key_S, Command::SplitCell, true},
    {Qt::Key_B, Command::Borders, true},
};

}  // namespace

std::optional<Command> commandOf(const QKeyEvent &key)
{
    // The keypad modifier is dropped, so keypad keys count as well; Alt or Meta held with Ctrl
    // gives no command.
    Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier && modifiers != (Qt::ControlModifier | Qt::ShiftModifier))
        return std::nullopt;
    bool shift = modifiers & Qt::ShiftModifier;
    for (const Shortcut &shortcut : kShortcuts)
        if (key.key() == shortcut.key && shortcut.shift == shift)
            return shortcut.command;
    return std::nullopt;
}

}  // namespace scribo
