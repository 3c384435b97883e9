/*
 * Turns JPEG 2000 pixel data, stored as encapsulated fragments, into native pixel data in the data
 * set. frameStreams groups the fragments into one codestream per frame. decodeFrame decodes each
 * codestream from memory through OpenJPEG's stream callbacks and checks it against the data set's
 * dimensions. It then writes the samples interleaved into one buffer. decodeJpeg2000 replaces the
 * pixel data with that buffer and fixes the photometric interpretation and planar configuration.
 * Every failure returns a result kind, and `why` holds any detail.
 */
#include "dicom/jpeg2000.h"

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcpixel.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace imagora {

namespace {

// A codestream split over several fragments is joined; a frame larger than
// this is not a codestream of a picture that passed the size checks.
constexpr size_t kMaxCodestreamBytes = size_t(1) << 30;

using Bytes = std::vector<uint8_t>;

// ---- the codestreams of the frames

struct Fragment {
    const uint8_t *data = nullptr;
    size_t size = 0;
    // Each item adds 8 header bytes to its value length. Fragments of 100 and 50 bytes have
    // offsets 0 and 108.
    size_t offset = 0;  // from the first fragment's item, as the offset table counts
};

// Whether the fragment opens with either of the two signatures. Used only to find frame boundaries
// when nothing else can.
bool startsCodestream(const Fragment &f)
{
    static const uint8_t j2k[] = {0xFF, 0x4F, 0xFF, 0x51};
    static const uint8_t jp2[] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' '};
    return (f.size >= 4 && std::memcmp(f.data, j2k, 4) == 0) || (f.size >= 8 && std::memcmp(f.data, jp2, 8) == 0);
}

// The fragments of each frame: one each when there are as many as frames,
// all of them for a single frame, else by the offset table, else split
// where a fragment starts a codestream. Empty when they cannot be told.
std::vector<Bytes> frameStreams(DcmPixelSequence &sequence, long frames)
{
    std::vector<Fragment> fragments;
    std::vector<Uint32> table;
    size_t offset = 0;
    // Item 0 is the offset table, read as 4-byte values. An empty table gives no entries, and any
    // trailing bytes short of 4 are dropped.
    for (unsigned long i = 0; i < sequence.card(); ++i) {
        DcmPixelItem *item = nullptr;
        Uint8 *bytes = nullptr;
        if (sequence.getItem(item, i).bad() || !item)
            return {};
        const Uint32 length = item->getLength();
        // A zero-length fragment keeps a null pointer and adds nothing to its frame.
        if (length > 0 && (item->getUint8Array(bytes).bad() || !bytes))
            return {};
        if (i == 0) {
            for (Uint32 at = 0; at + 4 <= length; at += 4) {
                Uint32 value;
                std::memcpy(&value, bytes + at, 4);
                table.push_back(value);  // the library keeps item values in the machine's order
            }
            continue;
        }
        fragments.push_back({bytes, length, offset});
        offset += 8 + size_t(length);
    }
    if (fragments.empty() || frames < 1)
        return {};
    std::vector<std::vector<const Fragment *>> parts;
    // The cases are tried in this order. A single frame joins every fragment, and a fragment count
    // equal to the frame count gives one fragment per frame.
    if (frames == 1) {
        parts.resize(1);
        for (const Fragment &f : fragments)
            parts[0].push_back(&f);
    } else if (fragments.size() == size_t(frames)) {
        for (const Fragment &f : fragments)
            parts.push_back({&f});
    } else if (table.size() == size_t(frames) && std::is_sorted(table.begin(), table.end())) {
        parts.resize(size_t(frames));
        for (const Fragment &f : fragments) {
            const auto next = std::upper_bound(table.begin(), table.end(), Uint32(std::min<size_t>(f.offset, UINT32_MAX)));
            // A fragment before the first entry belongs to no frame, which fails the whole split.
            if (next == table.begin())
                return {};
            parts[size_t(next - table.begin() - 1)].push_back(&f);
        }
    } else {
        for (const Fragment &f : fragments) {
            // The first fragment starts a frame even without a signature.
            if (startsCodestream(f) || parts.empty())
                parts.emplace_back();
            parts.back().push_back(&f);
        }
    }
    // Any split that does not give exactly one part per frame fails.
    if (parts.size() != size_t(frames))
        return {};
    std::vector<Bytes> streams;
    for (const auto &part : parts) {
        size_t size = 0;
        for (const Fragment *f : part)
            size += f->size;
        // One empty or oversized frame fails the whole picture.
        if (size == 0 || size > kMaxCodestreamBytes)
            return {};
        Bytes stream;
        stream.reserve(size);
        for (const Fragment *f : part)
            stream.insert(stream.end(), f->data, f->data + f->size);
        streams.push_back(std::move(stream));
    }
    return streams;
}

// ---- one codestream through OpenJPEG

struct Source {
    const Bytes &bytes;
    size_t at = 0;
};

// Returns -1 once all bytes are taken, which OpenJPEG reads as the end of the stream.
OPJ_SIZE_T readSource(void *buffer, OPJ_SIZE_T size, void *user)
{
    auto &source = *static_cast<Source *>(user);
    const size_t left = source.bytes.size() - source.at;
    if (left == 0)
        return OPJ_SIZE_T(-1);
    const size_t taken = std::min<size_t>(left, size);
    std::memcpy(buffer, source.bytes.data() + source.at, taken);
    source.at += taken;
    return taken;
}

// A skip is clamped to the bytes that exist and reports how far it actually moved: skipping 50
// back from position 20 moves 20.
OPJ_OFF_T skipSource(OPJ_OFF_T by, void *user)
{
    auto &source = *static_cast<Source *>(user);
    if (by < 0)
        by = -OPJ_OFF_T(std::min<size_t>(size_t(-by), source.at));
    else
        by = OPJ_OFF_T(std::min<size_t>(size_t(by), source.bytes.size() - source.at));
    source.at = size_t(OPJ_OFF_T(source.at) + by);
    return by;
}

// Seeking exactly to the end is allowed; anything past it or before the start is refused.
OPJ_BOOL seekSource(OPJ_OFF_T to, void *user)
{
    auto &source = *static_cast<Source *>(user);
    if (to < 0 || size_t(to) > source.bytes.size())
        return OPJ_FALSE;
    source.at = size_t(to);
    return OPJ_TRUE;
}

// Only the first error message is kept; later ones do not overwrite it.
void keepError(const char *message, void *user)
{
    auto &why = *static_cast<QString *>(user);
    if (why.isEmpty())
        why = QString::fromUtf8(message).trimmed();
}

void ignore(const char *, void *) {}

struct Layout {
    int width = 0;
    int height = 0;
    int samples = 1;
    int allocated = 16;
};

struct CodecDeleter {
    void operator()(opj_codec_t *codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t *stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
    void operator()(opj_image_t *image) const { opj_image_destroy(image); }
};

// Decodes `bytes` into `out` (interleaved samples of `layout`).
Jpeg2000Result decodeFrame(const Bytes &bytes, const Layout &layout, uint8_t *out, QString &why)
{
    // The same two letters as the second signature in startsCodestream mean a JP2 file; anything
    // else is decoded as a raw codestream.
    const bool jp2 = bytes.size() >= 8 && bytes[4] == 'j' && bytes[5] == 'P';
    Source source{bytes};
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    // A stream or codec that cannot be created is reported as TooLarge.
    if (!stream || !codec)
        return Jpeg2000Result::TooLarge;
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    // The length tells OpenJPEG where the memory stream ends.
    opj_stream_set_user_data_length(stream.get(), bytes.size());
    opj_stream_set_read_function(stream.get(), readSource);
    opj_stream_set_skip_function(stream.get(), skipSource);
    opj_stream_set_seek_function(stream.get(), seekSource);
    opj_set_error_handler(codec.get(), keepError, &why);
    opj_set_warning_handler(codec.get(), ignore, nullptr);
    opj_set_info_handler(codec.get(), ignore, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return Jpeg2000Result::Unsupported;
    // One to four threads. A hardware_concurrency of 0, meaning unknown, gives 1.
    opj_codec_set_threads(codec.get(), int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    opj_image_t *header = nullptr;
    const bool read = opj_read_header(stream.get(), codec.get(), &header);
    // The header image is owned at once, so it is freed on every return below.
    std::unique_ptr<opj_image_t, ImageDeleter> image(header);
    if (!read || !image)
        return Jpeg2000Result::Damaged;
    // The codestream must be the picture the data set describes.
    if (image->x1 <= image->x0 || image->y1 <= image->y0 || int64_t(image->x1 - image->x0) != layout.width ||
        int64_t(image->y1 - image->y0) != layout.height || int(image->numcomps) != layout.samples) {
        why = QString("the codestream is %1 x %2 with %3 components")
                  .arg(image->x1 - image->x0)
                  .arg(image->y1 - image->y0)
                  .arg(image->numcomps);
        return Jpeg2000Result::Damaged;
    }
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c) {
        const opj_image_comp_t &comp = image->comps[c];
        // Every component must be full resolution and hold 1 up to the allocated bits: 12 bits fit
        // in 16 allocated but not in 8.
        if (comp.dx != 1 || comp.dy != 1 || comp.prec < 1 || int(comp.prec) > layout.allocated) {
            why = QString("component %1: %2 bits, sampled %3 x %4").arg(c).arg(comp.prec).arg(comp.dx).arg(comp.dy);
            return Jpeg2000Result::Unsupported;
        }
    }
    // A failure without a library message gets a generic reason.
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get())) {
        if (why.isEmpty())
            why = "the codestream ends early";
        return Jpeg2000Result::Damaged;
    }
    const size_t pixels = size_t(layout.width) * size_t(layout.height);
    const size_t samples = size_t(layout.samples);
    // Sample c of pixel i goes to unit i * samples + c, in bytes or 16-bit words. For 8-bit RGB,
    // the green of pixel 2 lands at byte 7.
    for (size_t c = 0; c < samples; ++c) {
        const opj_image_comp_t &comp = image->comps[c];
        if (!comp.data || int64_t(comp.w) != layout.width || int64_t(comp.h) != layout.height)
            return Jpeg2000Result::Damaged;
        const OPJ_INT32 *in = comp.data;
        if (layout.allocated == 8) {
            uint8_t *to = out + c;
            for (size_t i = 0; i < pixels; ++i, to += samples)
                *to = uint8_t(in[i]);
        } else {
            auto *to = reinterpret_cast<uint16_t *>(out) + c;
            for (size_t i = 0; i < pixels; ++i, to += samples)
                *to = uint16_t(in[i]);
        }
    }
    return Jpeg2000Result::Decoded;
}

}  // namespace

bool isJpeg2000(E_TransferSyntax syntax)
{
    return syntax == EXS_JPEG2000LosslessOnly || syntax == EXS_JPEG2000 ||
           syntax == EXS_JPEG2000MulticomponentLosslessOnly || syntax == EXS_JPEG2000Multicomponent;
}

Jpeg2000Result decodeJpeg2000(DcmDataset &data, QString &why)
{
    // Missing tags keep these defaults, and missing rows or columns end as Damaged.
    Uint16 rows = 0, columns = 0, samples = 1, allocated = 0;
    Sint32 frames = 1;
    data.findAndGetUint16(DCM_Rows, rows);
    data.findAndGetUint16(DCM_Columns, columns);
    data.findAndGetUint16(DCM_SamplesPerPixel, samples);
    data.findAndGetUint16(DCM_BitsAllocated, allocated);
    // Number of Frames is read only when present; otherwise the picture has 1 frame.
    if (data.tagExists(DCM_NumberOfFrames))
        data.findAndGetSint32(DCM_NumberOfFrames, frames);
    if (rows == 0 || columns == 0 || frames < 1 || (samples != 1 && samples != 3))
        return Jpeg2000Result::Damaged;
    if (allocated != 8 && allocated != 16) {
        why = QString("%1 bits allocated").arg(allocated);
        return Jpeg2000Result::Unsupported;
    }
    DcmElement *element = nullptr;
    if (data.findAndGetElement(DCM_PixelData, element).bad() || !element)
        return Jpeg2000Result::Damaged;
    auto *pixelData = static_cast<DcmPixelData *>(element);
    DcmPixelSequence *sequence = nullptr;
    // The fragments are those stored under the transfer syntax the file was read in.
    if (pixelData->getEncapsulatedRepresentation(data.getOriginalXfer(), nullptr, sequence).bad() || !sequence)
        return Jpeg2000Result::Damaged;
    const std::vector<Bytes> streams = frameStreams(*sequence, frames);
    if (streams.empty()) {
        why = "the fragments do not make one codestream per frame";
        return Jpeg2000Result::Damaged;
    }

    // Signed samples keep their two's complement in the 16 or 8 bits.
    const Layout layout{columns, rows, samples, allocated};
    // 512 x 512, one sample, 16 bits gives 524288 bytes per frame. Ten frames give 5242880.
    const size_t frameBytes = size_t(rows) * columns * samples * (allocated / 8);
    const size_t total = frameBytes * size_t(frames);
    std::vector<uint8_t> native;
    try {
        // The buffer is padded to an even length. A failed allocation is reported as TooLarge.
        native.resize(total + (total & 1));
    } catch (const std::bad_alloc &) {
        return Jpeg2000Result::TooLarge;
    }
    for (size_t f = 0; f < streams.size(); ++f) {
        // Each frame is decoded into its own slice. The first frame that fails stops the loop and
        // returns its result.
        const Jpeg2000Result result = decodeFrame(streams[f], layout, native.data() + f * frameBytes, why);
        if (result != Jpeg2000Result::Decoded) {
            // Frames are numbered from 1 in the message, and only when there are several.
            if (frames > 1)
                why = QString("frame %1: %2").arg(f + 1).arg(why);
            return result;
        }
    }

    // The native picture replaces the encapsulated one.
    OFCondition put;
    if (allocated == 8)
        put = pixelData->putUint8Array(native.data(), Uint32(native.size()));
    else
        put = pixelData->putUint16Array(reinterpret_cast<const Uint16 *>(native.data()), Uint32(total / 2));
    if (put.bad())
        return Jpeg2000Result::TooLarge;
    OFString photometric;
    data.findAndGetOFString(DCM_PhotometricInterpretation, photometric);
    // Colour stored with the codestream's component transform is marked RGB, the form in which
    // decoding returns the samples.
    if (photometric == "YBR_RCT" || photometric == "YBR_ICT")
        data.putAndInsertString(DCM_PhotometricInterpretation, "RGB");
    // The samples were written interleaved, pixel by pixel, so the planar configuration is set to
    // 0.
    if (samples > 1)
        data.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    return Jpeg2000Result::Decoded;
}

}  // namespace imagora
