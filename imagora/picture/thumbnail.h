// The small picture of an item for the thumbnail strip, made without
// widgets so that it can run on a worker thread: a picture or metafile
// scaled down (a JPEG decoded at a reduced size where its reader can), the
// first frame of a DICOM file in its own window, the first frame of a
// video. Documents, and files that cannot be read, have none; the strip
// shows an icon for them.
#pragma once

#include "record/item_kind.h"
#include "record/item_view.h"

#include <QImage>
#include <QString>

namespace imagora {

// At most `box` in both directions, proportions kept, turned and mirrored
// as `view` says; null when the item has no picture.
QImage thumbnailOf(const QString &path, ItemKind kind, QSize box, ItemView view = {});

}  // namespace imagora
