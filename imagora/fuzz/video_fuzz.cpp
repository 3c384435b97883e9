// Fuzzes the viewer's video decoder from memory: opening, the frame count
// and one frame. Work per input is bounded by the packet and read limits;
// whatever the bytes, a frame is of the video's size or none.
#include "video/decoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace imagora;
    VideoLimits limits;
    limits.maxPackets = 2000;
    limits.maxMemoryReads = int64_t(size) * 8 + (1 << 16);
    VideoError error;
    const std::unique_ptr<Video> video = Video::open(std::span(data, size), error, limits);
    if (!video) {
        if (error == VideoError::None)
            std::abort();
        return 0;
    }
    if (video->length() < 0 || video->length() > limits.maxPackets)
        std::abort();
    const QImage still = video->frame(video->length() / 2);
    if (!still.isNull() && still.size() != video->size())
        std::abort();
    return 0;
}
