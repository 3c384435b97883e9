// The decoded pictures of the DICOM items of the stack on screen, so that
// stepping through a series, or playing it in cine, shows an item again
// without reading and decoding its file again.
//
// A picture is kept under its file's path, size and time of last change; a
// file that changed is read again. The pictures kept stay within a memory
// limit together, the one shown longest ago going first; a picture larger
// than the limit is not kept, nor one that could not be read. The window
// keeps only the pictures of the stack on screen (`keepOnly`), so they go
// when another record, or an item of another series, is shown.
#pragma once

#include "dicom/dicom_file.h"
#include "picture/decode.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace imagora {

// The memory a decoded picture holds: its pixel words and colour frames.
int64_t pictureBytes(const DicomPicture &picture);

class DicomPictureCache {
public:
    // The same bound as one picture's.
    static constexpr int64_t kDefaultLimit = kPictureLimitBytes;
    explicit DicomPictureCache(int64_t limitBytes = kDefaultLimit) : limit_(limitBytes) {}

    // The picture of the file at `path`: the one kept for this version of
    // the file, or read now (`loadDicom`) and kept when it could be shown
    // and fits. Never null; its `error` says why a file could not be read.
    std::shared_ptr<const DicomPicture> load(const QString &path);
    // Lets go of the pictures of every file not among `paths`.
    void keepOnly(const QStringList &paths);

    bool holds(const QString &path) const { return kept_.contains(path); }
    int64_t bytes() const { return bytes_; }

private:
    void makeRoom(int64_t needed);

    struct Kept {
        qint64 size = -1;
        QDateTime written;
        std::shared_ptr<const DicomPicture> picture;
        int64_t bytes = 0;
        uint64_t used = 0;          // when it was last asked for, on `clock_`
    };
    QHash<QString, Kept> kept_;
    int64_t limit_;
    int64_t bytes_ = 0;
    uint64_t clock_ = 0;
};

}  // namespace imagora
