// A video file's first video stream, decoded frame by frame into 24-bit
// pictures.
//
// Opening reads the container, picks the first video stream with a decoder
// and counts its frames: the frames a reader can reach, taken from an AVI
// index (entries past the end of the file are not counted) or, for other
// containers and for AVI files without an index, from a scan of all
// packets. Sizes and frame counts written in headers are never trusted.
//
// `frame(n)` decodes frame n (0 .. length - 1) and converts it, whatever its
// pixel format (palettes included), to a picture of the video's size. Going
// forward reuses the decoder; any other jump seeks to the key frame at or
// before n and decodes from there.
//
// A video is opened from a path or from bytes in memory. Only AVI and ASF
// containers are read, and nothing but the file itself: no play lists or
// scripts that name further files or addresses. Everything taken from the
// libraries is released when the object goes, on every path.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace imagora {

// Why a video could not be opened; each maps to a message of the viewer.
enum class VideoError {
    None,
    BadFormat,   // not a video container, no video stream or no decoder for it
    Memory,      // out of memory, or frames larger than the picture limit
    Read,        // the file could not be read to its end
    CannotOpen,  // no such file, or no permission
};

// The language text of an open error (49 .. 52); 0 for `None`.
int videoErrorText(VideoError error);
// The English words of that text, for a program without its text table;
// empty for `None`.
const char *videoErrorFallback(VideoError error);

// Work bounds for one video: packets counted by the scan, bytes read from
// memory input in total (seeks included). Files get generous defaults;
// the fuzzer keeps every input to a bounded time.
struct VideoLimits {
    int64_t maxPackets = int64_t(1) << 24;
    int64_t maxMemoryReads = 0;   // 0: 64 times the input plus 1 MB
};

class Video {
public:
    struct Opened;
    ~Video();
    Video(const Video &) = delete;
    Video &operator=(const Video &) = delete;

    static std::unique_ptr<Video> open(const QString &path, VideoError &error, const VideoLimits &limits = {});
    // `bytes` must outlive the video.
    static std::unique_ptr<Video> open(std::span<const uint8_t> bytes, VideoError &error,
                                       const VideoLimits &limits = {});

    // The stream's dimensions; 640 x 480 when the file does not give them.
    QSize size() const;
    // The frames that can be decoded (0 for a stream without frames).
    int length() const;
    // Frames per second of the stream (25 when the file does not say).
    double frameRate() const;

    // Frame n as a 24-bit picture of `size()`; null when n is out of range or
    // the frame cannot be decoded.
    QImage frame(int n);

private:
    explicit Video(std::unique_ptr<Opened> opened);
    static std::unique_ptr<Video> made(std::unique_ptr<Opened> opened);
    std::unique_ptr<Opened> d_;
};

}  // namespace imagora
