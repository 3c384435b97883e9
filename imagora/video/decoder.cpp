#include "video/decoder.h"

#include "picture/decode.h"
#include "video/yuv_rows.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace imagora {

namespace {

constexpr QSize kUnknownSize{640, 480};
constexpr double kUnknownRate = 25;
constexpr int kIoBufferSize = 1 << 15;

struct FormatClose {
    void operator()(AVFormatContext *f) const { avformat_close_input(&f); }
};
struct CodecFree {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct IoFree {
    void operator()(AVIOContext *io) const
    {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct ScaleFree {
    void operator()(SwsContext *s) const { sws_freeContext(s); }
};

VideoError errorOf(int code)
{
    if (code == AVERROR(ENOMEM))
        return VideoError::Memory;
    if (code == AVERROR(EIO))
        return VideoError::Read;
    for (int e : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENAMETOOLONG, ELOOP})
        if (code == AVERROR(e))
            return VideoError::CannotOpen;
    return VideoError::BadFormat;
}

// The stamp a packet is found by: its decoding time, else its presentation
// time.
int64_t stampOf(const AVPacket *p)
{
    return p->dts != AV_NOPTS_VALUE ? p->dts : p->pts;
}

// Full-range ("J") formats as their plain twins; the range goes to the
// colour conversion instead.
AVPixelFormat plainFormat(AVPixelFormat f, bool &fullRange)
{
    switch (f) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return f;
    }
}

// Whether frames of this colour space use the BT.601 matrix (the default
// of unmarked streams).
bool bt601(AVColorSpace space)
{
    return space == AVCOL_SPC_UNSPECIFIED || space == AVCOL_SPC_BT470BG || space == AVCOL_SPC_SMPTE170M;
}

int firstVideoStream(const AVFormatContext *f)
{
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream *s = f->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return int(i);
    }
    return -1;
}

void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Bytes in memory read through the container library, with a budget of
// bytes handed out so that no input can keep a reader seeking for long.
struct MemorySource {
    std::span<const uint8_t> bytes;
    int64_t at = 0;
    int64_t budget = 0;

    static int read(void *opaque, uint8_t *to, int size)
    {
        auto *m = static_cast<MemorySource *>(opaque);
        const int64_t left = int64_t(m->bytes.size()) - m->at;
        if (left <= 0 || m->budget <= 0)
            return AVERROR_EOF;
        const int n = int(std::min<int64_t>({left, size, m->budget}));
        std::memcpy(to, m->bytes.data() + m->at, size_t(n));
        m->at += n;
        m->budget -= n;
        return n;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *m = static_cast<MemorySource *>(opaque);
        const int64_t size = int64_t(m->bytes.size());
        if (whence & AVSEEK_SIZE)
            return size;
        int64_t to = offset;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: to += m->at; break;
        case SEEK_END: to += size; break;
        default: return AVERROR(EINVAL);
        }
        if (to < 0 || to > size)
            return AVERROR(EINVAL);
        m->at = to;
        return to;
    }
};

// One frame of the stream as the container lists it (decoding order).
struct Entry {
    int64_t stamp;   // decoding time, else presentation time
    int64_t shown;   // presentation time, else decoding time
    bool key;
};

}  // namespace

int videoErrorText(VideoError error)
{
    switch (error) {
    case VideoError::None: return 0;
    case VideoError::BadFormat: return 49;
    case VideoError::Memory: return 50;
    case VideoError::Read: return 51;
    case VideoError::CannotOpen: return 52;
    }
    return 49;
}

const char *videoErrorFallback(VideoError error)
{
    switch (error) {
    case VideoError::None: return "";
    case VideoError::BadFormat: return "The video file has a bad format or holds no video that can be decoded.";
    case VideoError::Memory: return "Not enough memory for the video.";
    case VideoError::Read: return "The video file cannot be read.";
    case VideoError::CannotOpen: return "The video file cannot be opened.";
    }
    return "";
}

struct Video::Opened {
    QByteArray path;                 // empty for memory input
    MemorySource memory;
    VideoLimits limits;

    std::unique_ptr<AVIOContext, IoFree> io;
    std::unique_ptr<AVFormatContext, FormatClose> format;  // declared after io: closed first
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFree> decoded{av_frame_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scale;
    int stream = -1;
    QSize size = kUnknownSize;
    double rate = kUnknownRate;

    std::vector<Entry> entries;
    std::vector<int64_t> shownOrder;  // presentation times, sorted: frame n at n
    int next = -1;                    // the frame the decoder gives next; -1 unknown
    bool draining = false;
    bool awaitKey = false;            // after a seek: skip packets up to a key frame
    QByteArray palette;               // the stream's palette, sent with its first packet only
    bool resendPalette = false;       // after a seek: the palette goes with the next packet
    int current = -1;                 // the frame in `still`
    QImage still;

    // The container from the source; the first video stream found.
    int openContainer();
    int openDecoder();
    void countFromIndex();
    void countByScan();
    bool seekTo(int key);
    int decodeNext();
    void sendPacket(AVPacket *p);
    bool keepPalette(const AVPacket *p);
    int keyAtOrBefore(int n) const;
    QImage convert(const AVFrame *f);
};

int Video::Opened::openContainer()
{
    format.reset();
    io.reset();
    AVFormatContext *f = avformat_alloc_context();
    if (!f)
        return AVERROR(ENOMEM);
    // Video items are AVI and ASF files, read from the file itself: no other
    // container (play lists and concatenation scripts open further files or
    // addresses) and no other protocol.
    f->format_whitelist = av_strdup("avi,asf");
    f->protocol_whitelist = av_strdup("file");
    if (!f->format_whitelist || !f->protocol_whitelist) {
        avformat_free_context(f);
        return AVERROR(ENOMEM);
    }
    if (path.isEmpty()) {
        memory.at = 0;
        auto *buffer = static_cast<uint8_t *>(av_malloc(kIoBufferSize));
        if (buffer)
            io.reset(avio_alloc_context(buffer, kIoBufferSize, 0, &memory, &MemorySource::read, nullptr,
                                        &MemorySource::seek));
        if (!io) {
            av_free(buffer);
            avformat_free_context(f);
            return AVERROR(ENOMEM);
        }
        f->pb = io.get();
        f->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    const int opened = avformat_open_input(&f, path.isEmpty() ? nullptr : path.constData(), nullptr, nullptr);
    if (opened < 0)
        return opened;  // the library freed the context
    format.reset(f);
    // An AVI index lists every chunk; it is taken before any packet is
    // read, so that only what the file holds counts.
    const bool first = stream < 0;
    if (first && (stream = firstVideoStream(f)) >= 0)
        countFromIndex();
    const int info = avformat_find_stream_info(f, nullptr);
    if (info < 0 && info != AVERROR_EOF)
        return info;
    if (first && stream < 0)
        stream = firstVideoStream(f);
    if (stream < 0 || stream >= int(f->nb_streams))
        return AVERROR_STREAM_NOT_FOUND;
    return 0;
}

void Video::Opened::countFromIndex()
{
    const AVFormatContext *f = format.get();
    if (std::strcmp(f->iformat->name, "avi") != 0)
        return;
    AVStream *s = f->streams[stream];
    const int64_t fileSize = f->pb ? avio_size(f->pb) : -1;
    const int count = avformat_index_get_entries_count(s);
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry *e = avformat_index_get_entry(s, i);
        if (!e || e->size <= 0 || (fileSize >= 0 && e->pos + e->size > fileSize))
            continue;
        entries.push_back({e->timestamp, e->timestamp, (e->flags & AVINDEX_KEYFRAME) != 0});
    }
}

void Video::Opened::countByScan()
{
    for (int64_t read = 0; read < limits.maxPackets; ++read) {
        if (av_read_frame(format.get(), packet.get()) < 0)
            break;
        const AVPacket *p = packet.get();
        if (p->stream_index == stream)
            keepPalette(p);
        if (p->stream_index == stream && p->size > 0 && !(p->flags & AV_PKT_FLAG_DISCARD))
            entries.push_back({stampOf(p), p->pts != AV_NOPTS_VALUE ? p->pts : p->dts, (p->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet.get());
    }
    next = -1;  // the reader stands at the end
}

int Video::Opened::openDecoder()
{
    const AVCodecParameters *par = format->streams[stream]->codecpar;
    const AVCodec *decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder)
        return AVERROR_DECODER_NOT_FOUND;
    if (par->width > 0 && par->height > 0) {
        if (!pictureFits(par->width, par->height))
            return AVERROR(ENOMEM);
        size = QSize(par->width, par->height);
    }
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec)
        return AVERROR(ENOMEM);
    const int copied = avcodec_parameters_to_context(codec.get(), par);
    if (copied < 0)
        return copied;
    codec->thread_count = 0;  // as many as the machine has
    codec->max_pixels = kPictureLimitBytes / 4;
    const AVStream *s = format->streams[stream];
    for (AVRational r : {s->avg_frame_rate, s->r_frame_rate})
        if (r.num > 0 && r.den > 0) {
            rate = av_q2d(r);
            break;
        }
    return avcodec_open2(codec.get(), decoder, nullptr);
}

int Video::Opened::keyAtOrBefore(int n) const
{
    for (int i = n; i > 0; --i)
        if (entries[size_t(i)].key)
            return i;
    return 0;
}

// Places the reader at the key frame `key` (or the start) with an empty
// decoder; reopens the container when the reader cannot seek at all.
bool Video::Opened::seekTo(int key)
{
    avcodec_flush_buffers(codec.get());
    draining = false;
    awaitKey = true;
    resendPalette = true;
    current = -1;
    next = -1;  // until a seek succeeds
    // A reopen that failed before left no reader: open again.
    AVFormatContext *f = format.get();
    if (f && av_seek_frame(f, stream, entries[size_t(key)].stamp, AVSEEK_FLAG_BACKWARD) >= 0) {
        next = key;
        return true;
    }
    if (f && key > 0 && av_seek_frame(f, stream, entries[0].stamp, AVSEEK_FLAG_BACKWARD) >= 0) {
        next = 0;
        return true;
    }
    if (openContainer() < 0)
        return false;
    next = 0;
    return true;
}

// Decodes the next frame into `decoded`; its number, or -1 at the end or on
// failure.
int Video::Opened::decodeNext()
{
    AVCodecContext *c = codec.get();
    for (int64_t packets = 0; packets <= limits.maxPackets;) {
        const int got = avcodec_receive_frame(c, decoded.get());
        if (got == 0) {
            const int64_t t = decoded->best_effort_timestamp;
            const auto at = std::lower_bound(shownOrder.begin(), shownOrder.end(), t);
            const int n = t != AV_NOPTS_VALUE && at != shownOrder.end() && *at == t ? int(at - shownOrder.begin()) : next;
            if (n < 0)
                return -1;
            next = n + 1;
            return n;
        }
        if (got != AVERROR(EAGAIN) || draining)
            return -1;
        if (av_read_frame(format.get(), packet.get()) < 0) {
            draining = true;
            avcodec_send_packet(c, nullptr);
            continue;
        }
        ++packets;
        AVPacket *p = packet.get();
        const bool ours = p->stream_index == stream && p->size > 0;
        if (ours && awaitKey && (p->flags & AV_PKT_FLAG_KEY || stampOf(p) == entries[0].stamp))
            awaitKey = false;
        if (ours && !awaitKey)
            sendPacket(p);

        av_packet_unref(p);
    }
    return -1;
}

// Keeps the palette a packet brings; only one of the size decoders read
// (AVPALETTE_SIZE) is given again after a seek. Whether the packet had one.
bool Video::Opened::keepPalette(const AVPacket *p)
{
    size_t size = 0;
    const uint8_t *given = av_packet_get_side_data(p, AV_PKT_DATA_PALETTE, &size);
    if (given && size == AVPALETTE_SIZE)
        palette = QByteArray(reinterpret_cast<const char *>(given), qsizetype(size));
    return given != nullptr;
}

// Hands a packet to the decoder. A palette comes with the stream's first
// packet only: it is kept and given again to the first packet after a seek.
void Video::Opened::sendPacket(AVPacket *p)
{
    if (!keepPalette(p) && resendPalette && !palette.isEmpty()) {
        if (uint8_t *copy = av_packet_new_side_data(p, AV_PKT_DATA_PALETTE, size_t(palette.size())))
            std::memcpy(copy, palette.constData(), size_t(palette.size()));
    }
    resendPalette = false;
    avcodec_send_packet(codec.get(), p);  // a damaged packet gives no frame; the next one may
}

QImage Video::Opened::convert(const AVFrame *f)
{
    if (f->width <= 0 || f->height <= 0)
        return {};
    bool fullRange = f->color_range == AVCOL_RANGE_JPEG;
    const AVPixelFormat from = plainFormat(AVPixelFormat(f->format), fullRange);
    if (from == AV_PIX_FMT_YUV444P && fullRange && bt601(f->colorspace) && QSize(f->width, f->height) == size) {
        QImage out(size, QImage::Format_RGB32);
        if (out.isNull())
            return {};
        for (int y = 0; y < out.height(); ++y)
            fullRange444Row(f->data[0] + ptrdiff_t(y) * f->linesize[0], f->data[1] + ptrdiff_t(y) * f->linesize[1],
                            f->data[2] + ptrdiff_t(y) * f->linesize[2], reinterpret_cast<uint32_t *>(out.scanLine(y)),
                            out.width());
        return out;
    }
    scale.reset(sws_getCachedContext(scale.release(), f->width, f->height, from, size.width(), size.height(),
                                     AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scale)
        return {};
    const int matrix = f->colorspace == AVCOL_SPC_UNSPECIFIED || f->colorspace == AVCOL_SPC_RGB
                           ? SWS_CS_DEFAULT
                           : int(f->colorspace);
    int *inverse, *table, srcRange, dstRange, brightness, contrast, saturation;
    if (sws_getColorspaceDetails(scale.get(), &inverse, &srcRange, &table, &dstRange, &brightness, &contrast,
                                 &saturation) >= 0)
        sws_setColorspaceDetails(scale.get(), sws_getCoefficients(matrix), fullRange, table, dstRange, brightness,
                                 contrast, saturation);
    // BGRA bytes are 0xffRRGGBB words on little-endian machines: the
    // pictures' own format, so painting needs no conversion.
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    uint8_t *to[4] = {out.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(out.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scale.get(), f->data, f->linesize, 0, f->height, to, strides) <= 0)
        return {};
    return out;
}

Video::Video(std::unique_ptr<Opened> opened) : d_(std::move(opened)) {}

// The first frame is decoded at once: it is the one shown first, and a
// palette that comes only with the first packet is kept for later seeks.
std::unique_ptr<Video> Video::made(std::unique_ptr<Opened> opened)
{
    if (!opened)
        return nullptr;
    std::unique_ptr<Video> video(new Video(std::move(opened)));
    video->frame(0);
    return video;
}

Video::~Video() = default;

namespace {

std::unique_ptr<Video::Opened> openAny(std::unique_ptr<Video::Opened> d, VideoError &error)
{
    quietLibraries();
    error = VideoError::None;
    if (!d->packet || !d->decoded) {
        error = VideoError::Memory;
        return nullptr;
    }
    int code = d->openContainer();
    if (code >= 0)
        code = d->openDecoder();
    if (code < 0) {
        error = errorOf(code);
        return nullptr;
    }
    if (d->entries.empty())
        d->countByScan();
    else
        d->next = 0;
    d->awaitKey = true;
    if (!d->entries.empty())
        d->entries[0].key = true;
    for (const Entry &e : d->entries)
        d->shownOrder.push_back(e.shown);
    std::sort(d->shownOrder.begin(), d->shownOrder.end());
    return d;
}

}  // namespace

std::unique_ptr<Video> Video::open(const QString &path, VideoError &error, const VideoLimits &limits)
{
    auto d = std::make_unique<Opened>();
    d->path = QFile::encodeName(path);
    d->limits = limits;
    if (d->path.isEmpty()) {
        error = VideoError::CannotOpen;
        return nullptr;
    }
    return made(openAny(std::move(d), error));
}

std::unique_ptr<Video> Video::open(std::span<const uint8_t> bytes, VideoError &error, const VideoLimits &limits)
{
    auto d = std::make_unique<Opened>();
    d->memory.bytes = bytes;
    d->limits = limits;
    d->memory.budget = limits.maxMemoryReads > 0 ? limits.maxMemoryReads : int64_t(bytes.size()) * 64 + (1 << 20);
    return made(openAny(std::move(d), error));
}

QSize Video::size() const { return d_->size; }

int Video::length() const { return int(d_->entries.size()); }

double Video::frameRate() const { return d_->rate; }

QImage Video::frame(int n)
{
    Opened &d = *d_;
    if (n < 0 || n >= length())
        return {};
    if (n == d.current)
        return d.still;
    const int key = d.keyAtOrBefore(n);
    const bool forward = d.next >= 0 && d.next <= n && key <= d.next && !d.draining;
    if (!forward && !d.seekTo(key))
        return {};
    for (;;) {
        const int got = d.decodeNext();
        if (got < 0 || got > n)
            return {};
        if (got == n)
            break;
    }
    QImage picture = d.convert(d.decoded.get());
    av_frame_unref(d.decoded.get());
    if (picture.isNull())
        return {};
    d.current = n;
    d.still = picture;
    return picture;
}

}  // namespace imagora
