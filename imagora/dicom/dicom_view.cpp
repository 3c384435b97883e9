/*
 * Shows an open DICOM picture in a PictureView and handles its window and level and its tag
 * dialog. `open` gets a decoded picture from the cache, builds the lookup table `table_` for
 * monochrome pictures, and gives the view a deferred full frame plus a scaled shown copy.
 * `setWindow`, `resetWindow` and the right-button drag all go through `applyWindow`, which
 * rebuilds the table and renders again. The event filter turns a right press, move and release
 * into either a window drag or the context menu. The tag dialog is built on first use and refilled
 * from the open picture whenever it is shown.
 */
#include "dicom/dicom_view.h"

#include "dicom/other_patients.h"

#include "picture/view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace imagora {

namespace {

struct Preset {
    int text;
    const char *fallback;
    DicomWindow window;
};
// The usual CT windows in Hounsfield units.
const Preset kPresets[] = {
    {611, "CT soft tissue (40 / 400)", {40, 400}},
    {612, "CT lung (-600 / 1500)", {-600, 1500}},
    {613, "CT bone (400 / 1800)", {400, 1800}},
};

}  // namespace

DicomControl::DicomControl(PictureView *view, QMenu *menu, Text tx, QWidget *window)
    : QObject(window), view_(view), tx_(std::move(tx)), parent_(window)
{
    label_ = new QLabel(window);
    label_->setObjectName("LabelWindow");
    label_->setFrameShape(QFrame::StyledPanel);
    label_->setAlignment(Qt::AlignCenter);
    // The width fits a wide sample of the window text plus padding, so the status field does not
    // change size as the numbers change.
    label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance("C -00000  W 000000") + 12);
    label_->hide();
    // The picture's own menu gets the windows and the tags at its top,
    // shown while a DICOM item is.
    menu_ = menu;
    // New actions go in before the menu's first action, so they lead the menu in the order they
    // are added. On an empty menu `first` is null and insertAction appends.
    QAction *first = menu_->actions().value(0);
    const auto add = [&](const QString &text, auto slot) {
        auto *action = new QAction(text, menu_);
        connect(action, &QAction::triggered, this, slot);
        menu_->insertAction(first, action);
        return action;
    };
    windowActions_ << add(tx_(610, "Window of the file"), [this] { resetWindow(); });
    for (const Preset &preset : kPresets)
        windowActions_ << add(tx_(preset.text, preset.fallback), [this, w = preset.window] { setWindow(w); });
    tagsAction_ = add(tx_(614, "Tags (F9)"), [this] { toggleTags(); });
    // The separator divides the added actions from the menu's own entries. It is shown and hidden
    // together with the tags action.
    separator_ = menu_->insertSeparator(first);
    showActions();
    // The filter takes the view's right-button events; see eventFilter.
    view_->installEventFilter(this);
}

DicomControl::~DicomControl() = default;

bool DicomControl::open(const QString &path, MarkTable *marks, CurveBlock *curves)
{
    // The carried window is taken and cleared before close(), so it applies to this open only,
    // even when the open fails.
    const std::optional<DicomWindow> carried = std::exchange(carried_, std::nullopt);
    close();
    std::shared_ptr<const DicomPicture> picture = pictures_.load(path);
    // Error and detail are set on every open, success included, so they always describe the last
    // attempt.
    error_ = picture->error;
    detail_ = picture->detail;
    if (!picture->ok())
        return false;
    picture_ = std::move(picture);
    // Each open gets a new table. Colour pictures keep it empty, and only monochrome ones are
    // drawn through it.
    table_ = std::make_shared<std::vector<uint32_t>>();
    // A carried window is used only by monochrome pictures; any other picture starts from its file
    // window and counts as not chosen.
    windowChosen_ = carried && picture_->monochrome;
    window_ = windowChosen_ ? *carried : picture_->fileWindow;
    if (picture_->monochrome)
        *table_ = windowTable(*picture_, window_);
    frame_ = 0;
    // A fitted picture is painted from its shown copy alone; the full frame
    // is made when first needed.
    view_->setPicture({picture_->width, picture_->height}, fullFrame(), marks, curves, shownCopy());
    label_->setText(windowText());
    label_->setVisible(picture_->monochrome);
    showActions();
    // An open tag dialog follows the new item at once.
    if (tags_ && tags_->isVisible())
        fillTags();
    return true;
}

void DicomControl::showFrame(int frame)
{
    // A request for the frame already on screen renders nothing.
    if (!picture_ || frame < 0 || frame >= picture_->frames || frame == frame_)
        return;
    frame_ = frame;
    render(false);
}

void DicomControl::close()
{
    picture_.reset();
    table_.reset();
    frame_ = 0;
    // Clears a right-button press or drag still in progress, so it cannot carry over to the next
    // picture.
    dragging_ = pressed_ = false;
    label_->clear();
    label_->hide();
    showActions();
    if (tags_)
        tags_->hide();
}

void DicomControl::setUserWindows(const std::vector<WindowPreset> &presets)
{
    // Only the user's actions are replaced, and the built-in windows stay. Deleting an action also
    // removes it from the menu.
    for (QAction *action : std::as_const(userWindows_)) {
        windowActions_.removeOne(action);
        delete action;
    }
    userWindows_.clear();
    for (const WindowPreset &preset : presets) {
        auto *action = new QAction(QString("%1 (%2 / %3)").arg(preset.name).arg(preset.centre).arg(preset.width), menu_);
        const DicomWindow window{double(preset.centre), double(preset.width)};
        connect(action, &QAction::triggered, this, [this, window] { setWindow(window); });
        // Inserted before the tags action, so the user's windows follow the built-in ones in the
        // order given.
        menu_->insertAction(tagsAction_, action);
        userWindows_ << action;
        windowActions_ << action;
    }
    showActions();
}

void DicomControl::showActions()
{
    const bool monochrome = picture_ && picture_->monochrome;
    for (QAction *action : windowActions_)
        action->setVisible(monochrome);
    tagsAction_->setVisible(picture_ != nullptr);
    separator_->setVisible(picture_ != nullptr);
}

void DicomControl::setWindow(DicomWindow window)
{
    applyWindow(window, false);
}

void DicomControl::applyWindow(DicomWindow window, bool quick)
{
    if (!picture_ || !picture_->monochrome)
        return;
    // The width never falls below 1. A drag far to the left gives width 1 rather than zero or a
    // negative width.
    window.width = std::max(1.0, window.width);
    window_ = window;
    // Every applied window counts as chosen. resetWindow clears the flag after its setWindow call,
    // so the order of those two lines matters.
    windowChosen_ = true;
    *table_ = windowTable(*picture_, window_);
    render(quick);
    label_->setText(windowText());
}

void DicomControl::resetWindow()
{
    if (!picture_)
        return;
    setWindow(picture_->fileWindow);
    windowChosen_ = false;
}

void DicomControl::carryWindow()
{
    // Only a window the user chose on a monochrome picture is carried to the next open.
    carried_ = picture_ && picture_->monochrome && windowChosen_ ? std::optional(window_) : std::nullopt;
}

QString DicomControl::windowText() const
{
    if (!picture_ || !picture_->monochrome)
        return {};
    // Both numbers are rounded for display: centre -600.4 and width 1500.6 show as "C -600  W
    // 1501".
    return tx_(634, "C %1  W %2").arg(std::lround(window_.centre)).arg(std::lround(window_.width));
}

// The frame on screen's full 8-bit picture through the table as it is now,
// made when the view first needs it (zoom, true size, copy, print).
std::function<QImage()> DicomControl::fullFrame() const
{
    // The table is copied into the closure, so the frame it makes uses the window that was current
    // when fullFrame was called.
    return [picture = picture_, frame = frame_, table = *table_] { return renderFrame(*picture, frame, table); };
}

// The shown copy of the frame on screen, scaled, straight from the values
// through the current table; null when the picture is shown unscaled.
QImage DicomControl::shownCopy() const
{
    const QSize shown = view_->shownSize({picture_->width, picture_->height});
    // An empty shown size from the view gives a null image, which stands for a picture shown
    // unscaled.
    return shown.isEmpty() ? QImage() : renderFrameScaled(*picture_, frame_, *table_, shown);
}

// The frame on screen again through the current table. Quick: while a
// drag goes on, only the shown copy of a fitted picture, sampled; the full
// picture follows when the drag ends.
void DicomControl::render(bool quick)
{
    const QSize shown = view_->shownSize({picture_->width, picture_->height});
    // When there is no scaled copy or the view refuses the replacement, the quick path falls
    // through to a full render.
    if (quick && !shown.isEmpty() && view_->replaceShown(renderFrameScaled(*picture_, frame_, *table_, shown, false)))
        return;
    view_->replacePixels(fullFrame(), shownCopy());
}

bool DicomControl::eventFilter(QObject *watched, QEvent *event)
{
    // Only an open monochrome picture has its right-button events taken; all other events go on to
    // the view.
    if (watched != view_ || !picture_ || !picture_->monochrome)
        return QObject::eventFilter(watched, event);
    const auto type = event->type();
    // The right button's menu opens at its release, when it did not drag;
    // the menu key opens it as for any picture.
    if (type == QEvent::ContextMenu && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse)
        return true;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    // The press records where it began and the window at that moment. Every drag step is then
    // measured from these two.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        pressed_ = true;
        dragging_ = false;
        from_ = at;
        fromWindow_ = window_;
        return true;
    }
    // Moves and releases with no right press before them pass on untouched.
    if (!pressed_)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseMove) {
        const QPoint moved = at - from_;
        // Moves under 3 pixels (Manhattan distance) do not start a drag. Once a drag has started,
        // every move counts.
        if (!dragging_ && moved.manhattanLength() < 3)
            return true;
        dragging_ = true;
        // One screen pixel moves the window by a thousandth of the values'
        // range, at least one unit.
        const double step = std::max(1.0, double(picture_->maximum - picture_->minimum) / 1000.0);
        // Vertical movement changes the centre and horizontal movement the width. Both are offsets
        // from the window at the press, so the offsets do not add up from move to move: 10 pixels
        // right at step 4.095 widens the press window by about 41.
        applyWindow({fromWindow_.centre + moved.y() * step, fromWindow_.width + moved.x() * step}, true);
        return true;
    }
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
        pressed_ = false;
        // After a drag only the quick copy was drawn, so the full frame is rendered. A release
        // without a drag opens the menu at the pointer.
        if (std::exchange(dragging_, false))
            render(false);
        else
            menu_->popup(view_->mapToGlobal(at));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DicomControl::toggleTags()
{
    if (tags_ && tags_->isVisible()) {
        tags_->hide();
        return;
    }
    if (!picture_)
        return;
    // The dialog is built once and kept. fillTags finds its two parts by the object names set
    // here.
    if (!tags_) {
        tags_ = new QDialog(parent_);
        tags_->setObjectName("DicomTags");
        tags_->setWindowTitle(tx_(615, "DICOM tags"));
        tags_->resize(760, 600);
        auto *layout = new QVBoxLayout(tags_);
        auto *main = new QWidget(tags_);
        main->setObjectName("MainTags");
        new QFormLayout(main);
        layout->addWidget(main);
        auto *list = new QTreeWidget(tags_);
        list->setObjectName("AllTags");
        list->setHeaderLabels({tx_(626, "Tag"), tx_(627, "VR"), tx_(628, "Name"), tx_(629, "Value")});
        list->setRootIsDecorated(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setUniformRowHeights(true);
        layout->addWidget(list, 1);
    }
    fillTags();
    tags_->show();
    tags_->raise();
}

void DicomControl::fillTags()
{
    auto *main = tags_->findChild<QWidget *>("MainTags");
    auto *form = static_cast<QFormLayout *>(main->layout());
    // Removes all old rows before refilling; removing a row also deletes its widgets.
    while (form->rowCount() > 0)
        form->removeRow(0);
    const auto value = [this](const char *tag) { return picture_->tagValue(tag); };
    // Empty values are left out of a joined row: series number "3" with no description shows as
    // "3".
    const auto joined = [&](std::initializer_list<const char *> tags) {
        QStringList parts;
        for (const char *tag : tags)
            if (const QString v = value(tag); !v.isEmpty())
                parts << v;
        return parts.join(", ");
    };
    const struct {
        int text;
        const char *fallback;
        QString value;
    } rows[] = {
        {616, "Patient's name", personName(picture_->patientName)},
        {617, "Patient ID", picture_->patientId},
        {618, "Birth date", value("(0010,0030)")},
        {619, "Sex", value("(0010,0040)")},
        {620, "Study date", value("(0008,0020)")},
        {621, "Study description", value("(0008,1030)")},
        {622, "Modality", value("(0008,0060)")},
        {623, "Series", joined({"(0020,0011)", "(0008,103E)"})},
        {624, "Institution", value("(0008,0080)")},
        {625, "Device", joined({"(0008,0070)", "(0008,1090)", "(0018,1000)"})},
    };
    for (const auto &row : rows) {
        auto *shown = new QLabel(row.value, main);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(tx_(row.text, row.fallback), shown);
    }
    auto *list = tags_->findChild<QTreeWidget *>("AllTags");
    list->clear();
    std::vector<QTreeWidgetItem *> parents;
    for (const DicomTag &tag : picture_->tags) {
        // A tag with a byte count of zero or more shows that count in place of its value.
        auto *line = new QTreeWidgetItem(
            {tag.tag, tag.vr, tag.name, tag.bytes >= 0 ? tx_(636, "(%1 bytes)").arg(tag.bytes) : tag.value});
        // Items of a sequence hang under it, their elements under the item.
        const size_t level = tag.name == "Item" ? size_t(std::max(0, tag.depth * 2 - 1)) : size_t(tag.depth * 2);
        // The stack is cut to the new line's level, so its last entry is the nearest line above
        // the new one, which becomes its parent.
        parents.resize(std::min(parents.size(), level));
        if (parents.empty())
            list->addTopLevelItem(line);
        else
            parents.back()->addChild(line);
        parents.push_back(line);
    }
    list->expandAll();
    // Only the tag, VR and name columns are sized to their contents.
    for (int c = 0; c < 3; ++c)
        list->resizeColumnToContents(c);
}

}  // namespace imagora
