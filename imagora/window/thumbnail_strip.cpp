/*
 * Shows one entry per item in a single horizontal row: each starts with its kind's icon, and
 * thumbnails are rendered one at a time on a worker thread and handed back to the strip's thread
 * by a queued call. A generation number, copied into a shared atomic, ends stale work: each
 * rebuild and the destructor raise it, so queued tasks skip and late results are dropped. pending_
 * counts thumbnails still expected; allShown runs when it reaches zero, and chosen gets the row of
 * a clicked entry.
 */
#include "window/thumbnail_strip.h"

#include "picture/thumbnail.h"

#include <QPixmap>
#include <QPointer>
#include <QStyle>

namespace imagora {

namespace {

QIcon kindIcon(const QStyle *style, ItemKind kind)
{
    // Picture, metafile and DICOM items share the file icon; the rendered thumbnail replaces it
    // later.
    switch (kind) {
    case ItemKind::Picture:
    case ItemKind::Metafile:
    case ItemKind::Dicom:
        return style->standardIcon(QStyle::SP_FileIcon);
    case ItemKind::Video:
        return style->standardIcon(QStyle::SP_MediaPlay);
    case ItemKind::Document:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    // Reached only for a kind outside the listed values; the entry then starts with no icon.
    return {};
}

}  // namespace

ThumbnailStrip::ThumbnailStrip(QWidget *parent)
    : QListWidget(parent), wanted_(std::make_shared<std::atomic<unsigned>>(0))
{
    setObjectName("ThumbnailStrip");
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setIconSize(kBox);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    // Room for the picture box, two text lines and a 16-pixel margin.
    setFixedHeight(kBox.height() + 2 * fontMetrics().height() + 16);
    // One picture at a time: the strip must not take the cores the shown
    // picture's decode needs.
    worker_.setMaxThreadCount(1);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (chosen)
            chosen(row(item));
    });
}

ThumbnailStrip::~ThumbnailStrip()
{
    // Raising the generation stops tasks not yet begun, clear() drops the queued ones and
    // waitForDone waits for the one running.
    wanted_->store(++generation_);
    worker_.clear();
    worker_.waitForDone();
}

void ThumbnailStrip::setItems(std::vector<Entry> entries, int current)
{
    // The same entries with a full list only move the selection; no thumbnail is rendered again.
    if (entries == entries_ && count() == int(entries_.size())) {
        setCurrent(current);
        return;
    }
    // The generation is raised before the rebuild, so a task already running delivers a result
    // that arrived() drops.
    wanted_->store(++generation_);
    worker_.clear();
    entries_ = std::move(entries);
    // Results of the old generation never count down, so the count restarts from zero.
    pending_ = 0;
    clear();
    for (int i = 0; i < int(entries_.size()); ++i) {
        auto *line = new QListWidgetItem(kindIcon(style(), entries_[size_t(i)].kind), entries_[size_t(i)].name, this);
        line->setToolTip(entries_[size_t(i)].name);
        line->setSizeHint(QSize(kBox.width() + 16, kBox.height() + fontMetrics().height() + 12));
        make(i, entries_[size_t(i)]);
    }
    setCurrent(current);
    // With no items, or documents only, nothing is pending and allShown runs at once.
    if (pending_ == 0 && allShown)
        allShown();
}

void ThumbnailStrip::setCurrent(int index)
{
    // Selecting from code emits no selection signals while the blocker lives.
    const QSignalBlocker quiet(this);
    setCurrentRow(index);
    if (QListWidgetItem *line = item(index))
        scrollToItem(line);
}

void ThumbnailStrip::refresh(int index, ItemView view)
{
    // An index outside the entries is ignored.
    if (index < 0 || index >= int(entries_.size()))
        return;
    entries_[size_t(index)].view = view;
    // The new thumbnail is queued again, so pending_ rises until it arrives.
    make(index, entries_[size_t(index)]);
}

void ThumbnailStrip::make(int index, const Entry &entry)
{
    if (entry.kind == ItemKind::Document)
        return;
    ++pending_;
    // The generation and the entry are copied into the task, which never reads the strip's
    // members.
    const unsigned generation = generation_;
    const std::shared_ptr<std::atomic<unsigned>> wanted = wanted_;
    const QPointer<ThumbnailStrip> strip(this);
    worker_.start([=] {
        // A task left from an earlier generation returns without rendering.
        if (wanted->load() != generation)
            return;
        // Rendering runs on the worker thread.
        const QImage picture = thumbnailOf(entry.path, entry.kind, kBox, entry.view);
        // The strip waits for this task before it goes, so it is still there.
        QMetaObject::invokeMethod(strip.data(), [=] {
            // The QPointer turns a queued call that lands after the strip is gone into nothing.
            if (strip)
                strip->arrived(generation, index, picture);
        }, Qt::QueuedConnection);
    });
}

void ThumbnailStrip::arrived(unsigned generation, int index, const QImage &picture)
{
    // A stale result returns before the count, which it was never part of.
    if (generation != generation_)
        return;
    --pending_;
    // A null picture keeps the kind icon but still counts down, so allShown is not held back.
    if (QListWidgetItem *line = item(index); line && !picture.isNull()) {
        // The current item is marked by its frame and name; its picture
        // keeps its colours.
        const QPixmap pixmap = QPixmap::fromImage(picture);
        QIcon icon(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected);
        line->setIcon(icon);
    }
    if (pending_ == 0 && allShown)
        allShown();
}

}  // namespace imagora
