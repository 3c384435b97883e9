#include "library/commands.h"

#include <QKeyEvent>

namespace scribo {

namespace {

struct Shortcut {
    Qt::Key key;
    Command command;
};

constexpr Shortcut kShortcuts[] = {
    {Qt::Key_C, Command::Copy},     {Qt::Key_V, Command::Paste},        {Qt::Key_A, Command::SelectAll},
    {Qt::Key_I, Command::Italic},   {Qt::Key_B, Command::Bold},         {Qt::Key_U, Command::Underline},
    {Qt::Key_F, Command::Find},     {Qt::Key_H, Command::Replace},      {Qt::Key_T, Command::Colours},
    {Qt::Key_D, Command::Phrases},  {Qt::Key_E, Command::PhraseEditor}, {Qt::Key_N, Command::PhraseOption},
};

}  // namespace

std::optional<Command> commandOf(const QKeyEvent &key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return std::nullopt;
    for (const Shortcut &shortcut : kShortcuts)
        if (key.key() == shortcut.key)
            return shortcut.command;
    return std::nullopt;
}

}  // namespace scribo
