// FFmpeg's MJPEG encoder: every frame becomes one whole JPEG picture, which
// is a still on its own and a frame of the clip alike.
#pragma once

#include "av_handles.h"

#include <string>
#include <vector>

namespace acquire {

class JpegEncoder {
public:
    // An encoder for frames of `width` x `height` at `rate` frames a second.
    bool open(int width, int height, AVRational rate, std::string &error);

    // The JPEG picture of `frame`; empty with `error` on failure.
    std::vector<uint8_t> encode(const AVFrame &frame, std::string &error);

    const AVCodecContext *context() const { return encoder_.get(); }

private:
    CodecHandle encoder_;
    PacketHandle packet_ = PacketHandle(av_packet_alloc());
    FrameHandle frame_ = FrameHandle(av_frame_alloc());
    int64_t count_ = 0;  // the encoder wants rising frame numbers
};

}  // namespace acquire
