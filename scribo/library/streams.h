// The caller's byte streams (QIODevice): read whole, written at their
// position, and emptied, which only a QBuffer or a QFile can be.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

class QIODevice;

namespace scribo {

// The whole content from position 0 (a sequential device: what is left);
// nothing for a null, closed or unreadable stream.
std::optional<QByteArray> readWhole(QIODevice *stream);

// Writes `bytes` at the stream's position; the bytes written, 0 for a null,
// closed or read-only stream.
int64_t writeAt(QIODevice *stream, const QByteArray &bytes);

// True for an open, readable and writable QBuffer or QFile.
bool emptiable(QIODevice *stream);
// Empties such a stream and leaves it at position 0.
bool empty(QIODevice *stream);

// The stream's size (what is left of a sequential one).
int64_t streamSize(QIODevice *stream);

// PchToEnDe's scrambling: framed data (at least two bytes, both ends 0xFF)
// is unscrambled without its frame, other data scrambled and framed;
// key(i) = (base + i mod period) mod 256, period 1 to 255.
QByteArray scramble(const QByteArray &data, int base, int period);

}  // namespace scribo
