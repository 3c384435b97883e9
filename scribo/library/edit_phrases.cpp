// The phrases of the editor window as the window sees them: opening the
// phrase editor (or closing it from within), dressing a new phrase editor
// like this window, and the phrase editor's notifications handed on.
#include "library/edit_form.h"

#include "library/changes/change_watch.h"
#include "library/phrases/phrase_list.h"

#include <QAction>
#include <QToolButton>

namespace scribo {

// In the phrase editor itself, its Ctrl+E (and the context menu's item)
// closes it.
void EditForm::openPhraseEditor()
{
    if (isPhraseEditor_) {
        close();
        return;
    }
    phrases_->openEditor();
}

// Only the four formatting buttons, where this window has their sizes;
// this window's characters per line without its line limit; its texts, and
// no phrase option in the context menu.
void EditForm::dressPhraseEditor(EditForm &editor)
{
    editor.isPhraseEditor_ = true;
    editor.setObjectName(QStringLiteral("PhraseEditor"));

    std::array<int32_t, 11> flags{1, 1, 1, 1};
    std::array<ScriboControlRect, 11> rects;
    rects.fill({-1, -1, -1, -1});
    const int lefts[4] = {8, 40, 72, 104};
    for (int i = 0; i < 4; ++i)
        rects[i] = {lefts[i], 8, controlRects_[i].width, controlRects_[i].height};
    editor.setControls(1, 38, flags.data(), rects.data());
    editor.setLimits(marginLeft_, marginRight_, 0, changes_->limits().maxChars);

    QString hint = notepadButton_->toolTip();
    editor.setWindowTitle(windowTitle().isEmpty() ? hint : windowTitle() + QLatin1String(" - ") + hint);
    for (int item = 2; item <= 8; ++item)
        editor.setLanguageItem(item, language_[item]);
    for (int item = 9; item <= 11; ++item)
        editor.setLanguageItem(item, language_[item]);
    editor.setLanguageItem(12, language_[12]);
    editor.setLanguageItem(13, QStringLiteral("-"));
    editor.setLanguageItem(14, QStringLiteral("-"));
}

bool EditForm::event(QEvent *event)
{
    if (event->type() == ScriboNotification::Type) {
        if (phrases_)
            phrases_->notified(*static_cast<ScriboNotification *>(event));
        return true;
    }
    return QWidget::event(event);
}

}  // namespace scribo
