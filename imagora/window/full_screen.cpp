/*
 * Toggles full screen for a window. enter() hides each chrome bar that is visible, remembering it
 * and whether the window was maximised; leave() shows those same bars again and restores that
 * state. Escape works only between the two.
 */
#include "window/full_screen.h"

#include <QShortcut>
#include <QWidget>

namespace imagora {

FullScreen::FullScreen(QWidget *window, std::vector<QWidget *> chrome)
    : QObject(window), window_(window), chrome_(std::move(chrome))
{
    connect(new QShortcut(Qt::SHIFT | Qt::Key_F11, window), &QShortcut::activated, this, &FullScreen::toggle);
    // Escape is free for the other windows' and the picture's own use while
    // the window is not in full screen.
    escape_ = new QShortcut(Qt::Key_Escape, window);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &FullScreen::leave);
}

void FullScreen::toggle()
{
    active_ ? leave() : enter();
}

void FullScreen::enter()
{
    if (active_)
        return;
    active_ = true;
    // Read before showFullScreen(), which would change it.
    wasMaximised_ = window_->isMaximized();
    hidden_.clear();
    // Only bars shown now are hidden, so leave() does not show a bar the user had hidden; null
    // entries are skipped.
    for (QWidget *bar : chrome_)
        if (bar && bar->isVisible()) {
            bar->hide();
            hidden_.push_back(bar);
        }
    escape_->setEnabled(true);
    window_->showFullScreen();
}

void FullScreen::leave()
{
    if (!active_)
        return;
    active_ = false;
    escape_->setEnabled(false);
    for (QWidget *bar : hidden_)
        bar->show();
    hidden_.clear();
    wasMaximised_ ? window_->showMaximized() : window_->showNormal();
}

}  // namespace imagora
