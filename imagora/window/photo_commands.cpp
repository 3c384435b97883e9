// The window's photo tools: the thumbnail strip under the picture, turning
// and flipping the shown picture (kept as the item's view, the file stays
// as it is), and full screen.
#include "window/viewer_window.h"

#include "dicom/dicom_view.h"
#include "picture/view.h"
#include "video/player.h"
#include "window/full_screen.h"
#include "window/picture_tools.h"
#include "window/thumbnail_strip.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

namespace imagora {

namespace {

bool turnable(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Picture:
    case ItemKind::Metafile:
        return true;
    // A DICOM picture keeps the orientation its file gives (its markers
    // say where the patient's sides are); videos and documents have none.
    case ItemKind::Dicom:
    case ItemKind::Video:
    case ItemKind::Document:
        return false;
    }
    return false;
}

}  // namespace

void ViewerWindow::buildPhotoTools()
{
    strip_->chosen = [this](int index) {
        if (index != record_.current())
            selectItem(index);
    };

    // Turn and flip: a submenu of the picture's menu; the keys work
    // anywhere in the window.
    viewMenu_ = tools_->menu()->addMenu(tx(774, "Turn and flip"));
    viewMenu_->setObjectName("MenuView");
    const struct {
        int text;
        const char *fallback;
        QKeySequence key;
        ViewStep step;
        const char *name;
    } steps[] = {
        {770, "Turn right (Ctrl+R)", QKeySequence(Qt::CTRL | Qt::Key_R), ViewStep::TurnRight, "TurnRight"},
        {771, "Turn left (Ctrl+L)", QKeySequence(Qt::CTRL | Qt::Key_L), ViewStep::TurnLeft, "TurnLeft"},
        {772, "Flip horizontally (Ctrl+Shift+H)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         ViewStep::FlipHorizontally, "FlipHorizontally"},
        {773, "Flip vertically (Ctrl+Shift+V)", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
         ViewStep::FlipVertically, "FlipVertically"},
    };
    for (const auto &s : steps) {
        QAction *action = viewMenu_->addAction(tx(s.text, s.fallback));
        action->setObjectName(s.name);
        action->setShortcut(s.key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, step = s.step] { stepView(step); });
    }
    connect(tools_->menu(), &QMenu::aboutToShow, this, [this] {
        const Item *item = record_.currentItem();
        viewMenu_->setEnabled(item && turnable(item->kind));
    });

    thumbnails_ = tools_->menu()->addAction(tx(775, "Thumbnails (Ctrl+T)"));
    thumbnails_->setObjectName("Thumbnails");
    thumbnails_->setCheckable(true);
    thumbnails_->setChecked(startup_.settings.thumbnails);
    thumbnails_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    thumbnails_->setShortcutContext(Qt::WindowShortcut);
    addAction(thumbnails_);
    connect(thumbnails_, &QAction::toggled, this, &ViewerWindow::setThumbnailsShown);
    strip_->setVisible(startup_.settings.thumbnails);

    // Full screen leaves the picture alone on the screen; Shift+F11, as
    // F11 is the report's.
    std::vector<QWidget *> chrome{findChild<QWidget *>("PanelBtns"), findChild<QWidget *>("PanelInfos"),
                                  list_, strip_, findChild<QWidget *>("PanelCtrls"), videoBar_,
                                  status_, saved_, zoom_, dicom_->windowLabel()};
    fullScreen_ = new FullScreen(this, std::move(chrome));
    QAction *full = tools_->menu()->addAction(tx(776, "Full screen (Shift+F11)"));
    full->setObjectName("FullScreen");
    connect(full, &QAction::triggered, fullScreen_, &FullScreen::toggle);
}

void ViewerWindow::setThumbnailsShown(bool shown)
{
    startup_.settings.thumbnails = shown;
    if (thumbnails_->isChecked() != shown)
        thumbnails_->setChecked(shown);
    // In full screen the strip comes back with the other bars.
    if (!fullScreen_->active())
        strip_->setVisible(shown);
    if (shown)
        showThumbnails();
}

void ViewerWindow::showThumbnails()
{
    // A hidden strip makes no pictures; showing it fills it.
    if (!startup_.settings.thumbnails)
        return;
    std::vector<ThumbnailStrip::Entry> entries;
    for (int i = 0; i < int(record_.items().size()); ++i) {
        const Item &item = record_.items()[size_t(i)];
        entries.push_back({item.name, record_.itemPath(i), item.kind, item.view});
    }
    strip_->setItems(std::move(entries), record_.current());
}

void ViewerWindow::stepView(ViewStep step)
{
    Item *item = record_.currentItem();
    if (!item || !turnable(item->kind) || still_->picture().isNull())
        return;
    history_.keep(*item);
    item->view = stepped(item->view, step);
    still_->setItemView(item->view);
    strip_->refresh(record_.current(), item->view);
    record_.setChanged(true);
    log("View of " + item->name + ": " + QString::number(item->view.quarterTurns * 90) + (item->view.mirrored ? " mirrored" : ""));
}

}  // namespace imagora
