// C-STORE: the record's items to a node, one answer per item. DICOM items
// go as they are; other pictures (JPEG) as Secondary Capture objects made
// by secondary_capture.h in a scratch folder first.
#pragma once

#include "pacs/connection.h"
#include "pacs/secondary_capture.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace imagora::pacs {

struct SendItem {
    QString path;
    bool dicom = false;
    QDateTime taken;   // the picture's date, for a converted picture
};

struct ItemAnswer {
    bool stored = false;
    int status = -1;   // the node's DIMSE status, -1 when nothing was sent
    QString reason;    // why not stored, or the node's warning
};

// Called after each item with its index in the list given.
using ItemSent = std::function<void(int index, const ItemAnswer &answer)>;

// Sends `items` on one association. The items are converted and checked
// before the association opens, so an unreadable item is answered without
// the node. Done when the association ran to its end (whatever the node
// said of each item); Cancelled when `cancel` stopped it between items.
Status sendItems(const Connection &connection, const std::vector<SendItem> &items, const Patient &patient,
                 const RecordUids &uids, const ItemSent &sent, const CancelPoll &cancel = {});

}  // namespace imagora::pacs
