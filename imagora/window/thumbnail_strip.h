// The strip of small pictures under the picture area, one per item of the
// record in the item list's order, the current one selected; a click shows
// that item.
//
// The small pictures are made on a worker thread of the strip's own, one
// after another, so that a record of many items opens as fast as without
// the strip: the strip first shows every item with its kind's icon and
// puts each picture in as it comes. A new list of items stops the work for
// the old one; pictures that were under way for it are dropped.
#pragma once

#include "record/item_kind.h"
#include "record/item_view.h"

#include <QListWidget>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace imagora {

class ThumbnailStrip : public QListWidget {
    Q_OBJECT
public:
    explicit ThumbnailStrip(QWidget *parent = nullptr);
    ~ThumbnailStrip() override;

    struct Entry {
        QString name;
        QString path;
        ItemKind kind = ItemKind::Picture;
        ItemView view;
        bool operator==(const Entry &) const = default;
    };
    // The record's items; `current` is selected (-1: none). The same items
    // again keep their pictures.
    void setItems(std::vector<Entry> entries, int current);
    // Selects entry `index` without telling `chosen`.
    void setCurrent(int index);
    // The picture of entry `index` again, after its view changed.
    void refresh(int index, ItemView view);
    // Whether every small picture asked for so far has come.
    bool finished() const { return pending_ == 0; }

    // A click on entry `index`.
    std::function<void(int index)> chosen;
    // Called each time every small picture asked for has come.
    std::function<void()> allShown;

    static constexpr QSize kBox{96, 72};

private:
    void make(int index, const Entry &entry);
    void arrived(unsigned generation, int index, const QImage &picture);

    QThreadPool worker_;
    std::vector<Entry> entries_;
    unsigned generation_ = 0;
    int pending_ = 0;
    // Set when the work asked for by now is no longer wanted.
    std::shared_ptr<std::atomic<unsigned>> wanted_;
};

}  // namespace imagora
