#include "video_source.h"

#include <string_view>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace acquire {
namespace {

// The encoder's input: YUV 4:2:0 at JPEG's full range.
constexpr AVPixelFormat kJpegFormat = AV_PIX_FMT_YUV420P;

// The largest side taken: beyond any camera, and a damaged header's absurd
// size allocates nothing.
constexpr int kMaxSide = 8192;

}  // namespace

bool VideoSource::open(const std::string &path, bool camera, std::string &error)
{
    const AVInputFormat *format = nullptr;
    if (camera) {
        avdevice_register_all();
        format = av_find_input_format("video4linux2");
        if (!format) {
            error = "this FFmpeg has no V4L2 input";
            return false;
        }
    }
    camera_ = camera;
    AVFormatContext *opened = nullptr;
    if (const int code = avformat_open_input(&opened, path.c_str(), format, nullptr); code < 0) {
        error = "cannot open " + path + ": " + avError(code);
        return false;
    }
    input_.reset(opened);
    if (const int code = avformat_find_stream_info(input_.get(), nullptr); code < 0) {
        error = path + " is no video: " + avError(code);
        return false;
    }
    const AVCodec *codec = nullptr;
    stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) {
        error = path + " has no video stream that can be decoded";
        return false;
    }
    const AVStream *stream = input_->streams[stream_];
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder_.get(), codec, nullptr) < 0) {
        error = "cannot decode the video of " + path;
        return false;
    }
    width_ = stream->codecpar->width;
    height_ = stream->codecpar->height;
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) {
        error = path + " has a video of " + std::to_string(width_) + " x " + std::to_string(height_) +
                " pixels; it takes 1 to " + std::to_string(kMaxSide) + " a side";
        return false;
    }
    for (const AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate})
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240) {
            rate_ = rate;
            break;
        }
    converted_->format = kJpegFormat;
    converted_->color_range = AVCOL_RANGE_JPEG;
    converted_->width = width_;
    converted_->height = height_;
    if (av_frame_get_buffer(converted_.get(), 0) < 0) {
        error = "no memory for frames of " + std::to_string(width_) + " x " + std::to_string(height_);
        return false;
    }
    return true;
}

AVFrame *VideoSource::decode()
{
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), decoded_.get());
        if (received == 0)
            return decoded_.get();
        if (received != AVERROR(EAGAIN) || draining_)
            return nullptr;
        const int read = av_read_frame(input_.get(), packet_.get());
        if (read < 0) {
            // The end (or a read error): what the decoder holds comes out.
            draining_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        // A damaged packet is passed over; the decoder goes on with the next.
        if (packet_->stream_index == stream_)
            avcodec_send_packet(decoder_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

bool VideoSource::rewind()
{
    if (camera_ || av_seek_frame(input_.get(), stream_, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(decoder_.get());
    draining_ = false;
    return true;
}

// A conversion for frames like `frame`, made anew only when their size or
// format changes; its output has the first frame's size at full range.
bool VideoSource::convertFrom(const AVFrame &frame)
{
    const Shape shape{frame.width, frame.height, frame.format};
    if (!scaler_ || shape != shape_) {
        // The ranges are options of a context not yet initialised: set on a
        // ready one they leave a plain copy between YUV formats unchanged.
        scaler_.reset(sws_alloc_context());
        if (!scaler_)
            return false;
        const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
        const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG || !format ||
                               (format->flags & AV_PIX_FMT_FLAG_RGB) ||
                               std::string_view(format->name).starts_with("yuvj");
        const struct {
            const char *name;
            int64_t value;
        } settings[] = {{"srcw", frame.width},  {"srch", frame.height},   {"src_format", frame.format},
                        {"dstw", width_},       {"dsth", height_},        {"dst_format", kJpegFormat},
                        {"src_range", fullRange}, {"dst_range", 1},       {"sws_flags", SWS_BICUBIC}};
        for (const auto &setting : settings)
            if (av_opt_set_int(scaler_.get(), setting.name, setting.value, 0) < 0)
                return false;
        if (sws_init_context(scaler_.get(), nullptr, nullptr) < 0) {
            scaler_.reset();
            return false;
        }
        shape_ = shape;
    }
    return av_frame_make_writable(converted_.get()) >= 0;
}

const AVFrame *VideoSource::next(std::string &error)
{
    AVFrame *frame = decode();
    // A file read to its end is read again once; a pass without any frame
    // gives up rather than looping for ever.
    if (!frame && rewind())
        frame = decode();
    if (!frame) {
        error = camera_      ? "the camera delivers no more frames"
                : delivered_ ? "the source ended and cannot be read again from its start"
                             : "the source holds no decodable video frame";
        return nullptr;
    }
    ++delivered_;
    if (!convertFrom(*frame)) {
        error = "cannot convert a frame of " + std::to_string(frame->width) + " x " + std::to_string(frame->height);
        av_frame_unref(frame);
        return nullptr;
    }
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, converted_->data, converted_->linesize);
    av_frame_unref(frame);
    return converted_.get();
}

}  // namespace acquire
