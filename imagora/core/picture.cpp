/*
 * Decodes picture files into images and refuses any picture whose claimed size exceeds the byte
 * limit before pixel memory is taken. decodePicture picks the route by extension: PPM goes through
 * the own P6 parser, WMF and EMF through the metafile player, and anything else through
 * QImageReader, which takes the format from the content. The PPM and Qt routes return RGB888.
 */
#include "picture.h"

#include "metafile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace imagora {

bool pictureFits(int64_t width, int64_t height)
{
    // The positive sizes rule out division by zero, and dividing the limit instead of multiplying
    // width by height avoids overflow. The limit allows 134217728 pixels, so 20000 by 6710 fits
    // and 20000 by 6711 does not.
    return width >= 1 && height >= 1 && width <= kPictureLimitBytes / 4 / height;
}

namespace {

bool isBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal number ended by one white-space character; advances `at` past it.
bool readNumber(std::span<const uint8_t> head, size_t &at, int64_t &value)
{
    const size_t start = at;
    value = 0;
    while (at < head.size() && head[at] >= '0' && head[at] <= '9') {
        value = value * 10 + (head[at] - '0');
        // The value is capped while reading so that a long run of digits cannot overflow. Anything
        // that large fails pictureFits anyway.
        if (value > int64_t(1) << 40)
            return false;
        ++at;
    }
    // A number needs at least one digit followed by exactly one blank inside the head. For "640
    // 480", it reads 640 and leaves `at` on the 4.
    if (at == start || at >= head.size() || !isBlank(head[at]))
        return false;
    ++at;
    return true;
}

}  // namespace

QImage decodePpm(std::span<const uint8_t> bytes)
{
    const auto head = bytes.first(std::min<size_t>(bytes.size(), 1024));
    if (head.size() < 10 || head[0] != 'P' || head[1] != '6' || !isBlank(head[2]))
        return {};
    size_t at = 3;
    int64_t width = 0, height = 0, maximum = 0;
    if (!readNumber(head, at, width) || !readNumber(head, at, height) || !readNumber(head, at, maximum))
        return {};
    if (maximum < 1 || maximum > 65535 || !pictureFits(width, height))
        return {};
    const auto samples = bytes.subspan(at);
    const size_t sampleSize = maximum > 255 ? 2 : 1;
    // Dividing instead of multiplying keeps the check free of overflow. A 100 by 50 picture with a
    // maximum of 255 needs 15000 bytes, and 14999 fails because 14999/1/3/100 is 49.
    if (samples.size() / sampleSize / 3 / size_t(width) < size_t(height))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB888);
    if (image.isNull())
        return {};
    // The divisor maps two-byte samples onto 0..255. A maximum of 65535 gives round(255.996) =
    // 256, so 65535 becomes 255. A maximum of 1000 gives 4, so 1000 becomes 250.
    const int64_t divisor = std::max<int64_t>(1, std::llround(double(maximum) / 256.0));
    size_t next = 0;
    for (int y = 0; y < image.height(); ++y) {
        uint8_t *line = image.scanLine(y);
        // Each row holds width*3 samples in red, green, blue order, which is the byte order of
        // Format_RGB888. scanLine handles any row padding.
        for (int x = 0; x < image.width() * 3; ++x) {
            if (sampleSize == 1) {
                line[x] = samples[next];
            } else {
                const int64_t sample = (int64_t(samples[next]) << 8) | samples[next + 1];
                line[x] = uint8_t(std::min<int64_t>(255, sample / divisor));
            }
            next += sampleSize;
        }
    }
    return image;
}

namespace {

// At most `limit` bytes of the file; none when it cannot be read.
QByteArray readAtMost(const QString &path, int64_t limit)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(limit) : QByteArray();
}

std::span<const uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
}

}  // namespace

QImage decodePicture(const QString &path, const std::function<void(const QString &)> &log)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == "PPM")
        return decodePpm(bytesOf(readAtMost(path, kPictureLimitBytes + 1024)));
    if (extension == "WMF" || extension == "EMF") {
        const Metafile metafile = playMetafile(bytesOf(readAtMost(path, kPictureLimitBytes)));
        if (metafile.recognised && log)
            log("metafile: " + QString::number(metafile.skipped) + " records skipped");
        return metafile.picture;
    }
    QImageReader reader(path);
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);
    // The allocation limit is given in megabytes, so the byte limit shifted by 20 is 512.
    reader.setAllocationLimit(int(kPictureLimitBytes >> 20));
    // The size claimed by the file is checked before read allocates anything. An invalid claimed
    // size skips this check and leaves the allocation limit to bound the read.
    const QSize claimed = reader.size();
    if (claimed.isValid() && !pictureFits(claimed.width(), claimed.height()))
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace imagora
