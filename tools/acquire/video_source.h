// Frames of a video file or of a camera (FFmpeg's V4L2 input), decoded and
// converted to YUV 4:2:0 at full range as the JPEG encoder takes them. A file
// that ends is read again from its start, so a short video feeds any number
// of frames; a camera is read as long as it delivers.
#pragma once

#include "av_handles.h"

#include <string>

namespace acquire {

class VideoSource {
public:
    // Opens `path`, a file or, with `camera`, a V4L2 device, and its first
    // video stream. False with `error` when there is no such file, no video
    // stream or no decoder for it.
    bool open(const std::string &path, bool camera, std::string &error);

    int width() const { return width_; }
    int height() const { return height_; }
    // The stream's frame rate; 25 frames a second when it tells none.
    AVRational frameRate() const { return rate_; }

    // The next frame, converted; null with `error` when the source gives
    // none (a whole pass over a file without a decodable frame, or a camera
    // that stopped).
    const AVFrame *next(std::string &error);

private:
    // The next decoded frame as the stream has it; null at the end.
    AVFrame *decode();
    bool rewind();
    bool convertFrom(const AVFrame &frame);

    struct Shape {
        int width = 0, height = 0, format = -1;
        bool operator==(const Shape &) const = default;
    };

    InputHandle input_;
    CodecHandle decoder_;
    PacketHandle packet_ = PacketHandle(av_packet_alloc());
    FrameHandle decoded_ = FrameHandle(av_frame_alloc());
    FrameHandle converted_ = FrameHandle(av_frame_alloc());
    ScalerHandle scaler_;
    Shape shape_;
    int stream_ = -1;
    bool camera_ = false;
    bool draining_ = false;
    int64_t delivered_ = 0;
    int width_ = 0, height_ = 0;
    AVRational rate_{25, 1};
};

}  // namespace acquire
