/*
 * Keeps loaded DICOM pictures by path within a byte limit, reusing one only while the file's size
 * and modification time are unchanged, and evicting the least recently used entry by a counter
 * stamped on each hit or insert.
 */
#include "dicom/picture_cache.h"

#include <QFileInfo>
#include <QSet>

namespace imagora {

int64_t pictureBytes(const DicomPicture &picture)
{
    // Monochrome samples are counted as 16-bit words, plus each colour frame's image bytes.
    int64_t bytes = int64_t(picture.words.size()) * int64_t(sizeof(uint16_t));
    for (const QImage &frame : picture.colour)
        bytes += frame.sizeInBytes();
    return bytes;
}

std::shared_ptr<const DicomPicture> DicomPictureCache::load(const QString &path)
{
    const QFileInfo file(path);
    const qint64 size = file.size();
    const QDateTime written = file.lastModified();
    if (auto kept = kept_.find(path); kept != kept_.end()) {
        if (kept->size == size && kept->written == written) {
            kept->used = ++clock_;
            return kept->picture;
        }
        bytes_ -= kept->bytes;
        kept_.erase(kept);
    }
    auto picture = std::make_shared<const DicomPicture>(loadDicom(path));
    const int64_t bytes = pictureBytes(*picture);
    // Failed loads and pictures larger than the whole limit are returned without being kept.
    if (!picture->ok() || bytes > limit_)
        return picture;
    makeRoom(bytes);
    kept_.insert(path, {size, written, picture, bytes, ++clock_});
    bytes_ += bytes;
    return picture;
}

void DicomPictureCache::makeRoom(int64_t needed)
{
    while (!kept_.isEmpty() && bytes_ + needed > limit_) {
        auto oldest = kept_.begin();
        // A linear scan for the smallest use stamp, repeated until the new picture fits or nothing
        // is left.
        for (auto at = kept_.begin(); at != kept_.end(); ++at)
            if (at->used < oldest->used)
                oldest = at;
        bytes_ -= oldest->bytes;
        kept_.erase(oldest);
    }
}

void DicomPictureCache::keepOnly(const QStringList &paths)
{
    const QSet<QString> keep(paths.begin(), paths.end());
    for (auto at = kept_.begin(); at != kept_.end();) {
        if (keep.contains(at.key())) {
            ++at;
            continue;
        }
        bytes_ -= at->bytes;
        at = kept_.erase(at);
    }
}

}  // namespace imagora
