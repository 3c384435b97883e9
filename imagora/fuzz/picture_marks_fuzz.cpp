// Fuzzes the viewer's PPM and JPEG readers and the drawing of marks and
// curves from stored blocks: whatever the bytes, a picture of the claimed
// size or none, and a layer of the panel's size.
#include "picture/decode.h"
#include "picture/jpeg.h"
#include "picture/marks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace imagora;
    const QImage picture = decodePpm(std::span(data, size));
    if (!picture.isNull() && !pictureFits(picture.width(), picture.height()))
        std::abort();
    const std::span bytes(data, size);
    // Pictures the header claims as huge are refused only by the limit;
    // decoding them fully would just make the run slow.
    if (const QSize claimed = jpegSize(bytes); claimed.isValid() && claimed.width() * claimed.height() <= 1 << 22) {
        const QImage full = decodeJpeg(bytes), reduced = decodeJpeg(bytes, 4);
        if ((!full.isNull() && full.size() != claimed) ||
            (!reduced.isNull() && reduced.width() != (claimed.width() + 3) / 4))
            std::abort();
    }
    MarkTable marks{};
    CurveBlock curves{};
    std::memcpy(marks.data(), data, std::min(size, marks.size()));
    if (size > marks.size())
        std::memcpy(curves.data(), data + marks.size(), std::min(size - marks.size(), curves.size()));
    const QImage layer = marksLayer(marks, curves, 2, {640, 480}, {64, 48});
    if (layer.size() != QSize(64, 48))
        std::abort();
    return 0;
}
