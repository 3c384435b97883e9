/*
 * Sets up FFmpeg's MJPEG encoder at a fixed quantiser and turns decoded frames into JPEG byte
 * vectors, one packet per frame. open must succeed before encode. encode references the caller's
 * frame, gives it the next rising number, sends it and receives the packet straight away, because
 * MJPEG returns a packet for each frame without delay.
 */
#include "jpeg_encoder.h"

namespace acquire {
namespace {

// Quantiser scale of the pictures: 2 (best) .. 31; 3 keeps them close to
// the source at a moderate size.
constexpr int kQuality = 3;

}  // namespace

// Incoming frames must already be YUV420P at this size, in full JPEG range. The time base is the
// inverse of the rate: 10 frames a second gives 1/10.
bool JpegEncoder::open(int width, int height, AVRational rate, std::string &error)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    encoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!encoder_) {
        error = "this FFmpeg has no MJPEG encoder";
        return false;
    }
    encoder_->width = width;
    encoder_->height = height;
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder_->color_range = AVCOL_RANGE_JPEG;
    encoder_->time_base = av_inv_q(rate);
    encoder_->framerate = rate;
    // QSCALE with global_quality in lambda units fixes the quantiser at kQuality instead of aiming
    // at a bitrate.
    encoder_->flags |= AV_CODEC_FLAG_QSCALE;
    encoder_->global_quality = FF_QP2LAMBDA * kQuality;
    if (const int code = avcodec_open2(encoder_.get(), codec, nullptr); code < 0) {
        error = "cannot open the MJPEG encoder: " + avError(code);
        return false;
    }
    return true;
}

std::vector<uint8_t> JpegEncoder::encode(const AVFrame &frame, std::string &error)
{
    // The source's frame stays untouched: a reference carries the number.
    av_frame_unref(frame_.get());
    if (av_frame_ref(frame_.get(), &frame) < 0) {
        error = "no memory for a frame";
        return {};
    }
    frame_->pts = count_++;
    // In fixed-quantiser mode the encoder takes each frame's own quality, so it is set on every
    // frame.
    frame_->quality = encoder_->global_quality;
    int code = avcodec_send_frame(encoder_.get(), frame_.get());
    if (code >= 0)
        code = avcodec_receive_packet(encoder_.get(), packet_.get());
    if (code < 0) {
        error = "cannot encode a frame: " + avError(code);
        return {};
    }
    // The bytes are copied out before the packet is released for reuse on the next call.
    std::vector<uint8_t> picture(packet_->data, packet_->data + packet_->size);
    av_packet_unref(packet_.get());
    return picture;
}

}  // namespace acquire
