/*
 * Muxes JPEG pictures into an AVI container through FFmpeg with custom I/O, so every byte and
 * every seek goes to a PacedFile rather than to a file FFmpeg opens. open must succeed before add
 * or close: it allocates the muxer and its buffer, creates the single stream from the encoder's
 * parameters and writes the header. add wraps each picture in a numbered key packet and flushes it
 * into the file. close writes the trailer, which uses the seek callback to go back and fill in the
 * header.
 */
#include "clip_writer.h"

#include <cstring>

namespace acquire {
namespace {

constexpr int kBufferSize = 64 * 1024;

#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteBuffer = const uint8_t *;
#else
using WriteBuffer = uint8_t *;
#endif

// Returning the full size tells FFmpeg that everything was written. EIO makes the I/O context
// record an error, which add and close then read from pb->error.
int writeBytes(void *opaque, WriteBuffer buffer, int size)
{
    auto *file = static_cast<PacedFile *>(opaque);
    return file->write({buffer, size_t(size)}) ? size : AVERROR(EIO);
}

// A request for the file's size (AVSEEK_SIZE) is refused with ENOSYS. AVSEEK_FORCE is only a hint,
// so it is masked off, leaving a plain fseek whence. A successful seek returns the new position,
// as FFmpeg expects.
int64_t seekTo(void *opaque, int64_t offset, int whence)
{
    auto *file = static_cast<PacedFile *>(opaque);
    if (whence & AVSEEK_SIZE)
        return AVERROR(ENOSYS);
    return file->seek(offset, whence & ~AVSEEK_FORCE) ? file->position() : AVERROR(EIO);
}

}  // namespace

// avio_context_free does not free the I/O buffer, so the buffer that pb currently holds is freed
// first.
ClipWriter::~ClipWriter()
{
    if (!muxer_)
        return;
    if (muxer_->pb) {
        av_freep(&muxer_->pb->buffer);
        avio_context_free(&muxer_->pb);
    }
    avformat_free_context(muxer_);
}

bool ClipWriter::open(PacedFile &file, const AVCodecContext &encoder, std::string &error)
{
    if (avformat_alloc_output_context2(&muxer_, nullptr, "avi", nullptr) < 0 || !muxer_) {
        error = "this FFmpeg has no AVI muxer";
        return false;
    }
    auto *buffer = static_cast<uint8_t *>(av_malloc(kBufferSize));
    // Flag 1 makes the context writable; its opaque pointer is the PacedFile that both callbacks
    // cast back.
    muxer_->pb = buffer ? avio_alloc_context(buffer, kBufferSize, 1, &file, nullptr, writeBytes, seekTo) : nullptr;
    AVStream *stream = muxer_->pb ? avformat_new_stream(muxer_, nullptr) : nullptr;
    if (!stream) {
        // The buffer is freed here only when no I/O context took it over. Otherwise the destructor
        // frees it through pb.
        if (!muxer_->pb)
            av_free(buffer);
        error = "no memory for the clip";
        return false;
    }
    avcodec_parameters_from_context(stream->codecpar, &encoder);
    stream->time_base = encoder.time_base;
    stream->avg_frame_rate = encoder.framerate;
    if (const int code = avformat_write_header(muxer_, nullptr); code < 0) {
        error = "cannot start the clip " + file.path() + ": " + avError(code);
        return false;
    }
    timeBase_ = encoder.time_base;
    return true;
}

bool ClipWriter::add(const std::vector<uint8_t> &picture, int64_t index, std::string &error)
{
    if (av_new_packet(packet_.get(), int(picture.size())) < 0) {
        error = "no memory for a frame of the clip";
        return false;
    }
    std::memcpy(packet_->data, picture.data(), picture.size());
    // Timestamps count frames in the encoder's time base: at 10 frames a second, index 3 means 0.3
    // s. av_packet_rescale_ts converts this into the time base that the stream kept after the
    // header was written.
    packet_->pts = packet_->dts = index;
    packet_->duration = 1;
    // Each picture is a complete JPEG, so every packet is marked as a key frame.
    packet_->flags |= AV_PKT_FLAG_KEY;
    packet_->stream_index = 0;
    av_packet_rescale_ts(packet_.get(), timeBase_, muxer_->streams[0]->time_base);
    const int code = av_write_frame(muxer_, packet_.get());
    av_packet_unref(packet_.get());
    // Flushing after each frame puts its bytes in the file before add returns. Write failures
    // appear in pb->error even when av_write_frame succeeds, so both are checked.
    avio_flush(muxer_->pb);
    if (code < 0 || muxer_->pb->error < 0) {
        error = "cannot write a frame of the clip: " + avError(code < 0 ? code : muxer_->pb->error);
        return false;
    }
    return true;
}

bool ClipWriter::close(std::string &error)
{
    // The trailer writes the index and seeks back into the header; the flush then makes sure those
    // bytes reach the file.
    const int code = av_write_trailer(muxer_);
    avio_flush(muxer_->pb);
    if (code < 0 || muxer_->pb->error < 0) {
        error = "cannot complete the clip: " + avError(code < 0 ? code : muxer_->pb->error);
        return false;
    }
    return true;
}

}  // namespace acquire
