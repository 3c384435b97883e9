// An MJPEG AVI clip muxed by FFmpeg straight into a paced file: the header
// first, then every frame as it comes (each flushed as one piece), then the
// index and the header's final counts at the end.
#pragma once

#include "av_handles.h"
#include "paced_file.h"

#include <string>
#include <vector>

namespace acquire {

class ClipWriter {
public:
    ClipWriter() = default;
    ClipWriter(const ClipWriter &) = delete;
    ClipWriter &operator=(const ClipWriter &) = delete;
    ~ClipWriter();

    // Starts the clip in `file` for the pictures of `encoder`.
    bool open(PacedFile &file, const AVCodecContext &encoder, std::string &error);
    // Adds `picture` (one JPEG) as frame `index`; its bytes are in the file
    // afterwards.
    bool add(const std::vector<uint8_t> &picture, int64_t index, std::string &error);
    // Writes the index and completes the header.
    bool close(std::string &error);

private:
    AVFormatContext *muxer_ = nullptr;
    AVRational timeBase_{1, 25};
    PacketHandle packet_ = PacketHandle(av_packet_alloc());
};

}  // namespace acquire
