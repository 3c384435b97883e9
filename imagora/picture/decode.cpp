/*
 * Turns a picture file into an RGB32 QImage, or a null one. decodePicture picks a path by the
 * upper-cased extension: the PPM reader, the metafile player, or else the JPEG decoder with Qt's
 * readers as the fallback, all under the one byte limit. A JPEG shown much smaller than its size
 * gets a reduced decode beside the full one: inside decodePicture through std::async, or through
 * openJpegInBackground. That function returns a coarse preview at once and leaves a
 * JpegInBackground job. The job's Work shares the bytes, a stop flag and a QPromise with a
 * thread-pool task, and a watcher delivers the result once through the event loop.
 */
#include "picture/decode.h"

#include "metafile/render.h"
#include "picture/jpeg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <future>
#include <cmath>
#include <string_view>

namespace imagora {

// The limit is divided rather than width multiplied by height, so the check cannot overflow. For
// example, height 10000 allows a width of up to 536870912 / 4 / 10000 = 13421. A zero height is
// rejected before it could divide.
bool pictureFits(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kPictureLimitBytes / 4 / height;
}

namespace {

// The four white-space bytes this reader accepts as the one separator after each header field.
bool isBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal number ended by one white-space character; advances `at` past it.
bool readNumber(std::span<const uint8_t> head, size_t &at, int64_t &value)
{
    // Stops once the value passes 2^40, so value * 10 can never overflow int64. It fails when
    // there are no digits, when the digits reach the end of `head`, or when anything but a blank
    // follows them.
    const size_t start = at;
    value = 0;
    while (at < head.size() && head[at] >= '0' && head[at] <= '9') {
        value = value * 10 + (head[at] - '0');
        if (value > int64_t(1) << 40)
            return false;
        ++at;
    }
    if (at == start || at >= head.size() || !isBlank(head[at]))
        return false;
    ++at;
    return true;
}

}  // namespace

QImage decodePpm(std::span<const uint8_t> bytes)
{
    // Only the first 1024 bytes are searched for the header, so a header longer than that fails
    // once readNumber reaches the end.
    const auto head = bytes.first(std::min<size_t>(bytes.size(), 1024));
    // Anything shorter than ten bytes cannot hold the magic, three numbers and any samples.
    if (head.size() < 10 || head[0] != 'P' || head[1] != '6' || !isBlank(head[2]))
        return {};
    size_t at = 3;
    int64_t width = 0, height = 0, maximum = 0;
    if (!readNumber(head, at, width) || !readNumber(head, at, height) || !readNumber(head, at, maximum))
        return {};
    // A maximum above 65535 cannot be held in two-byte samples.
    if (maximum < 1 || maximum > 65535 || !pictureFits(width, height))
        return {};
    // `at` is now one byte past the blank after the maximum, which is where the first sample
    // starts.
    const auto samples = bytes.subspan(at);
    const size_t sampleSize = maximum > 255 ? 2 : 1;
    // Divides rather than multiplies to avoid overflow. For example, a 2x2 picture with maximum
    // 255 needs 12 bytes; with 11 bytes, 11 / 1 / 3 / 2 = 1 < 2, so the result is null. Any bytes
    // beyond the last sample are ignored.
    if (samples.size() / sampleSize / 3 / size_t(width) < size_t(height))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    // Allocation can still fail here even though the size fits the limit.
    if (image.isNull())
        return {};
    // For example, maximum 65535 gives round(255.996) = 256, so 65535 / 256 = 255. Maximum 300
    // gives a divisor of 1, and the min in `sample` then clamps the result to 255.
    const int64_t divisor = std::max<int64_t>(1, std::llround(double(maximum) / 256.0));
    size_t next = 0;
    const auto sample = [&] {
        if (sampleSize == 1)
            return int(samples[next++]);
        const int64_t wide = (int64_t(samples[next]) << 8) | samples[next + 1];
        next += 2;
        return int(std::min<int64_t>(255, wide / divisor));
    };
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Red and green are read in one declaration, whose declarators are sequenced in order,
            // and blue last. This keeps the R, G, B order that function-argument evaluation would
            // not guarantee.
            const int red = sample(), green = sample();
            line[x] = qRgb(red, green, sample());
        }
    }
    return image;
}

namespace {

// The largest reduction of the decoder whose result still covers `shown`;
// 1 when none does.
int reductionFor(QSize full, QSize shown)
{
    // The largest reduction is tried first, with ceiling division. For example, full 4000x3000
    // shown at 900x700: 8 gives 500x375, which is too small; 4 gives 1000x750, which covers it, so
    // the result is 4.
    for (int reduction : {8, 4, 2})
        if ((full.width() + reduction - 1) / reduction >= shown.width() &&
            (full.height() + reduction - 1) / reduction >= shown.height())
            return reduction;
    return 1;
}

std::span<const uint8_t> spanOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())};
}

// A picture decoded `by` times smaller and scaled to `size`.
QImage reducedCopy(std::span<const uint8_t> bytes, int by, QSize size, const std::atomic<bool> *stop = nullptr)
{
    // Scaled to exactly `size`, ignoring the aspect ratio. A failed decode stays null, because
    // scaling a null QImage gives a null image.
    return decodeJpeg(bytes, by, stop).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage decodeJpegWithShown(std::span<const uint8_t> bytes, const DecodeExtras &extras)
{
    // A plain full decode is done unless both shownSize and shown are given and the JPEG header
    // gives a valid size.
    const QSize full = jpegSize(bytes);
    const QSize size = full.isValid() && extras.shownSize && extras.shown ? extras.shownSize(full) : QSize();
    const int reduction = size.isEmpty() ? 1 : reductionFor(full, size);
    if (reduction == 1)
        return decodeJpeg(bytes);
    const auto quick = [bytes, size](int by) { return reducedCopy(bytes, by, size); };
    // The reduced decode runs on another thread while this one decodes the full picture. get()
    // waits for it before returning, so the span captured by the lambda never outlives `bytes`.
    auto reduced = std::async(std::launch::async, quick, reduction);
    QImage picture = decodeJpeg(bytes);
    QImage copy = reduced.get();
    // The copy is stored only when the full decode worked; otherwise `*shown` is left untouched.
    if (!picture.isNull())
        *extras.shown = std::move(copy);
    return picture;
}

}  // namespace

QString missingReaderPackage(std::span<const uint8_t> bytes)
{
    // The length is checked before comparing, so short input is never read past its end.
    const auto starts = [bytes](std::string_view magic, size_t at = 0) {
        return bytes.size() >= at + magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin() + at);
    };
    QByteArray format;
    // The explicit length of 4 keeps the embedded zero bytes, which a plain literal would stop
    // before.
    if (starts({"II*\0", 4}) || starts({"MM\0*", 4}))
        format = "tiff";
    else if (starts("RIFF") && starts("WEBP", 8))
        format = "webp";
    // The result is empty when the format is not recognised or Qt already has a reader for it; in
    // that case the failure lies in the file itself.
    if (format.isEmpty() || QImageReader::supportedImageFormats().contains(format))
        return {};
    return QStringLiteral("qt6-image-formats-plugins");
}

QImage decodePicture(const QString &path, const DecodeExtras &extras)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most the limit plus 1024 bytes are read; the decoders never see anything beyond that.
    const QByteArray bytes = file.read(kPictureLimitBytes + 1024);
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == "PPM")
        return decodePpm(view);
    if (extension == "WMF" || extension == "EMF") {
        const Metafile metafile = playMetafile(view);
        if (metafile.recognised && extras.log)
            extras.log("metafile: " + QString::number(metafile.skipped) + " records skipped");
        return metafile.picture;
    }
    // Every file that is not PPM, WMF or EMF is tried as a JPEG first, whatever its extension; a
    // null result falls through to Qt.
    if (QImage jpeg = decodeJpegWithShown(view, extras); !jpeg.isNull())
        return jpeg;
    QBuffer source;
    source.setData(bytes);
    QImageReader reader(&source);
    reader.setAutoTransform(false);
    // setAllocationLimit takes megabytes, so the byte limit is shifted by 20, giving 512.
    reader.setAllocationLimit(int(kPictureLimitBytes >> 20));
    // Qt's claimed size is checked against the same limit before read() takes any pixel memory.
    const QSize claimed = reader.size();
    if (claimed.isValid() && !pictureFits(claimed.width(), claimed.height()))
        return {};
    QImage image = reader.read();
    if (image.isNull()) {
        if (extras.missingPackage)
            *extras.missingPackage = missingReaderPackage(view);
        return {};
    }
    // Qt's readers return various formats; the result is converted so their path also yields
    // RGB32.
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the worker shares with the job: the bytes, the stop flag and the
// promise the picture goes through. The worker holds it as long as it
// runs, so a dropped job leaves it nothing dangling.
struct JpegInBackground::Work {
    QByteArray bytes;
    // Set by the destructor. The task checks it before and after decoding, and the decoder is
    // handed it as well.
    std::atomic<bool> stop{false};
    QPromise<QImage> promise;
};

// The watcher is created on the constructing thread. The promise is started before the task is
// queued, so the future is already running when the worker finishes it.
JpegInBackground::JpegInBackground(QByteArray bytes, Done done) : work_(std::make_shared<Work>()), done_(std::move(done))
{
    work_->bytes = std::move(bytes);
    auto *watcher = new QFutureWatcher<QImage>;
    watcher_.reset(watcher);
    // The watcher lives on this thread: its signal comes through the event
    // loop, and not at all once the job (and with it the watcher) is gone.
    // The picture is taken out of the future, so that the job keeps no
    // share of its pixels (an inversion in place would copy them all).
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, watcher, [this] { deliver(); });
    watcher->setFuture(work_->promise.future());
    work_->promise.start();
    // The task holds its own shared_ptr, so Work lives until the task ends, even after the job is
    // gone.
    QThreadPool::globalInstance()->start([work = work_] {
        if (!work->stop) {
            QImage picture = decodeJpeg(spanOf(work->bytes), 1, &work->stop);
            // A stopped decode adds no result, so deliver finds a count of zero and never calls
            // done_. A failed but unstopped decode still adds its null picture.
            if (!work->stop)
                work->promise.addResult(std::move(picture));
        }
        // The promise is finished even when stopped, so the future always ends and waitForFinished
        // returns.
        work->promise.finish();
    });
}

JpegInBackground::~JpegInBackground()
{
    // Only raises the flag and does not wait. The watcher goes with the job, so the finished
    // signal no longer reaches deliver.
    work_->stop = true;
}

void JpegInBackground::finish()
{
    // Blocks this thread until the worker ends, then delivers directly; the queued finished signal
    // later finds delivered_ already set.
    static_cast<QFutureWatcher<QImage> *>(watcher_.get())->waitForFinished();
    deliver();
}

void JpegInBackground::deliver()
{
    if (delivered_)
        return;
    QFuture<QImage> future = static_cast<QFutureWatcher<QImage> *>(watcher_.get())->future();
    // No result means the decode was stopped, and nothing is delivered.
    if (future.resultCount() == 0)
        return;
    delivered_ = true;
    // takeResult moves the picture out of the future, so only done_'s receiver holds the pixels.
    done_(future.takeResult());
}

std::unique_ptr<JpegInBackground> openJpegInBackground(const QString &path, const ShownSize &shownSize,
                                                       const std::function<void(const QImage &)> &preview,
                                                       QSize *size, JpegInBackground::Done done)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    // PPM and metafiles are never JPEG, and without shownSize no reduction can be chosen.
    if (!shownSize || extension == "PPM" || extension == "WMF" || extension == "EMF")
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = file.read(kPictureLimitBytes + 1024);
    const QSize full = jpegSize(spanOf(bytes));
    const QSize shown = full.isValid() ? shownSize(full) : QSize();
    const int reduction = shown.isEmpty() ? 1 : reductionFor(full, shown);
    // A reduction of 1 means the picture is shown at more than half its size, so decodePicture
    // takes it.
    if (reduction == 1)
        return nullptr;
    // The full decode starts first, so that it runs beside the coarse one:
    // a decode twice as reduced as the shown size needs, the cheapest that
    // still looks whole at once.
    auto job = std::make_unique<JpegInBackground>(bytes, std::move(done));
    // For example, a reduction of 4 gives a coarse decode at 8; a reduction of 8 stays at 8
    // through the min.
    const QImage first = reducedCopy(spanOf(bytes), std::min(8, reduction * 2), shown);
    // Returning null destroys the job, which stops its worker. In that case `preview` and `size`
    // are left untouched.
    if (first.isNull())
        return nullptr;
    if (size)
        *size = full;
    // Called synchronously, before the job is returned to the caller.
    preview(first);
    return job;
}

}  // namespace imagora
