/*
 * Small helpers over a caller's QIODevice that check its state before touching it and report
 * failure as nothing, zero or false, plus a byte scrambling that undoes itself.
 */
#include "library/streams.h"

#include <QBuffer>
#include <QFile>

namespace scribo {

std::optional<QByteArray> readWhole(QIODevice *stream)
{
    if (!stream || !stream->isOpen() || !stream->isReadable())
        return std::nullopt;
    // If rewinding fails nothing is returned, so a partial read never passes as the whole content.
    if (!stream->isSequential() && !stream->seek(0))
        return std::nullopt;
    return stream->readAll();
}

int64_t writeAt(QIODevice *stream, const QByteArray &bytes)
{
    if (!stream || !stream->isOpen() || !stream->isWritable())
        return 0;
    // QIODevice::write gives -1 on an error, which is reported as 0 bytes.
    return std::max<int64_t>(stream->write(bytes), 0);
}

bool emptiable(QIODevice *stream)
{
    return stream && stream->isReadable() && stream->isWritable() &&
           (qobject_cast<QBuffer *>(stream) || qobject_cast<QFile *>(stream));
}

bool empty(QIODevice *stream)
{
    if (!emptiable(stream))
        return false;
    if (auto *buffer = qobject_cast<QBuffer *>(stream)) {
        buffer->buffer().clear();
        return buffer->seek(0);
    }
    if (auto *file = qobject_cast<QFile *>(stream))
        return file->resize(0) && file->seek(0);
    return false;
}

int64_t streamSize(QIODevice *stream)
{
    if (!stream || !stream->isOpen())
        return 0;
    return stream->isSequential() ? stream->bytesAvailable() : stream->size();
}

QByteArray scramble(const QByteArray &data, int base, int period)
{
    // Example: base 10, period 3 gives keys 10, 11, 12, 10, 11 for i = 0 to 4; XOR with the same
    // keys undoes itself, so scrambling the framed output returns the input.
    auto key = [base, period](qsizetype i) { return static_cast<char>((base + i % period) % 256); };
    qsizetype n = data.size();
    // Any data of two or more bytes with 0xFF at both ends is taken as framed.
    if (n >= 2 && static_cast<uint8_t>(data[0]) == 0xFF && static_cast<uint8_t>(data[n - 1]) == 0xFF) {
        QByteArray plain(n - 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < n - 2; ++i)
            plain[i] = static_cast<char>(data[i + 1] ^ key(i));
        return plain;
    }
    QByteArray framed(n + 2, Qt::Uninitialized);
    framed[0] = static_cast<char>(0xFF);
    for (qsizetype i = 0; i < n; ++i)
        framed[i + 1] = static_cast<char>(data[i] ^ key(i));
    framed[n + 1] = static_cast<char>(0xFF);
    return framed;
}

}  // namespace scribo
