#include "dicom/dicom_file.h"

#include "dicom/dicom_text.h"
#include "dicom/jpeg2000.h"
#include "dicom/jpeg_guard.h"
#include "picture/decode.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmdata/dcpixel.h"
#include "dcmtk/dcmdata/dcrledrg.h"
#include "dcmtk/dcmdata/dcstack.h"
#include "dcmtk/dcmdata/dcvr.h"
#include "dcmtk/dcmdata/dcxfer.h"
#include "dcmtk/dcmimage/diregist.h"
#include "dcmtk/dcmimgle/dcmimage.h"
#include "dcmtk/dcmimgle/dipixel.h"
#include "dcmtk/dcmjpeg/djdecode.h"
#include "dcmtk/dcmjpls/djdecode.h"
#include "dcmtk/oflog/oflog.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <future>
#include <mutex>

namespace imagora {

int dicomErrorText(DicomError error)
{
    switch (error) {
    case DicomError::None: return 0;
    case DicomError::CannotOpen: return 601;
    case DicomError::Damaged: return 602;
    case DicomError::NoPicture: return 603;
    case DicomError::TooLarge: return 604;
    case DicomError::Unsupported: return 605;
    case DicomError::NotDicom: return 638;
    }
    return 602;
}

QString DicomPicture::tagValue(const char *tag) const
{
    for (const DicomTag &t : tags)
        if (t.depth == 0 && t.tag == QLatin1StringView(tag))
            return t.value.trimmed();
    return {};
}

int64_t DicomPicture::value(int frame, int x, int y) const
{
    const size_t at = (size_t(frame) * size_t(height) + size_t(y)) * size_t(width) + size_t(x);
    return minimum + int64_t(key(at)) * step;
}

DicomWindow DicomPicture::fullWindow() const
{
    return {(double(minimum) + double(maximum) + 1) / 2, std::max(1.0, double(maximum) - double(minimum) + 1)};
}

int windowed(double value, const DicomWindow &window, bool inverse)
{
    // The linear function of the VOI LUT: below the window black, above it
    // white, in between a straight line through the centre.
    const double width = std::max(1.0, window.width);
    const double low = window.centre - 0.5 - (width - 1) / 2;
    const double high = window.centre - 0.5 + (width - 1) / 2;
    int grey;
    if (value <= low)
        grey = 0;
    else if (value > high)
        grey = 255;
    else if (width <= 1)
        grey = 255;
    else
        grey = int(std::lround(((value - (window.centre - 0.5)) / (width - 1) + 0.5) * 255));
    grey = std::clamp(grey, 0, 255);
    return inverse ? 255 - grey : grey;
}

std::vector<uint32_t> windowTable(const DicomPicture &picture, const DicomWindow &window)
{
    if (!picture.monochrome)
        return {};
    std::vector<uint32_t> table(picture.keys);
    for (size_t i = 0; i < picture.keys; ++i) {
        const int grey = windowed(double(picture.minimum + int64_t(i) * picture.step), window, picture.inverse);
        table[i] = qRgb(grey, grey, grey);
    }
    return table;
}

namespace {

// Runs part(from, to) over 0 .. count; a large job in two halves at once,
// the first half on a thread of its own.
template <typename Int, typename Part>
void inHalves(Int count, bool large, const Part &part)
{
    if (!large || count < 2) {
        part(Int(0), count);
        return;
    }
    const Int half = count / 2;
    auto upper = std::async(std::launch::async, [&] { part(Int(0), half); });
    part(half, count);
    upper.get();
}

// The grey of each table entry (its low byte): a quarter of the table's
// size, so that it stays in the cache while every pixel looks it up.
std::vector<uint8_t> greysOf(const std::vector<uint32_t> &table)
{
    std::vector<uint8_t> greys(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        greys[i] = uint8_t(table[i] & 0xFF);
    return greys;
}

}  // namespace

QImage renderFrame(const DicomPicture &picture, int frame, const std::vector<uint32_t> &table)
{
    if (frame < 0 || frame >= picture.frames)
        return {};
    if (!picture.monochrome)
        return picture.colour[size_t(frame)];
    // One byte a pixel: a quarter of the memory to write for the largest
    // pictures, and what the painter and the clipboard take as it is.
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    const uint16_t *source = picture.words.data() + size_t(frame) * size_t(picture.width) * size_t(picture.height);
    const std::vector<uint8_t> greys = greysOf(table);
    const uint8_t *lut = greys.data();
    const int width = picture.width;
    const uint16_t flip = picture.flip, base = picture.base;
    const auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            uint8_t *line = image.scanLine(y);
            const uint16_t *in = source + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x)
                line[x] = lut[uint16_t((in[x] ^ flip) - base)];
        }
    };
    // Large pictures in two halves at once: a window drag repaints every frame.
    inHalves(picture.height, int64_t(width) * picture.height >= (int64_t(1) << 20), rows);
    return image;
}

namespace {

// One picture row made grey through `lut` and blended across to the copy's
// width, in 1/256 steps: `grey` has room for the row and one more pixel, the
// last one twice, so that the last column's right neighbour is itself.
// (Built for AVX2 as well, taken where the processor has it: the lookups
// run as vector gathers there.)
[[gnu::target_clones("avx2", "default")]] void blendAcross(const uint16_t *__restrict in, int width,
                                                           const uint8_t *__restrict lut, uint16_t flip, uint16_t base,
                                                           const int *__restrict columns,
                                                           const int *__restrict fractions, int copyWidth,
                                                           uint8_t *__restrict grey, int *__restrict out)
{
    for (int x = 0; x < width; ++x)
        grey[x] = lut[uint16_t((in[x] ^ flip) - base)];
    grey[width] = grey[width - 1];
    for (int x = 0; x < copyWidth; ++x) {
        const int left = grey[columns[x]], right = grey[columns[x] + 1];
        out[x] = left * 256 + (right - left) * fractions[x];
    }
}

// The greys of one picture row through `lut`, added to `sums` per column.
[[gnu::target_clones("avx2", "default")]] void addGreys(const uint16_t *__restrict in, int width,
                                                        const uint8_t *__restrict lut, uint16_t flip, uint16_t base,
                                                        uint32_t *__restrict sums)
{
    for (int x = 0; x < width; ++x)
        sums[x] += lut[uint16_t((in[x] ^ flip) - base)];
}

// Two rows blended across, down to one copy row at `fy` / 256 between them.
[[gnu::target_clones("avx2", "default")]] void blendDown(const int *__restrict top, const int *__restrict bottom, int fy,
                                                         int copyWidth, uint32_t *__restrict line)
{
    for (int x = 0; x < copyWidth; ++x) {
        const auto grey = uint32_t((top[x] * 256 + (bottom[x] - top[x]) * fy + 32768) >> 16);
        line[x] = 0xFF000000u | grey * 0x010101u;
    }
}

// A picture made larger: each copy pixel's grey lies between the four
// nearest picture pixels (bilinear, in 1/256 steps), as a smooth scaling of
// the full frame gives it.
QImage enlarged(const DicomPicture &picture, int frame, const std::vector<uint32_t> &table, QImage image)
{
    const int width = picture.width, height = picture.height;
    const uint16_t *source = picture.words.data() + size_t(frame) * size_t(width) * size_t(height);
    const uint16_t flip = picture.flip, base = picture.base;
    const std::vector<uint8_t> greys = greysOf(table);
    // Where the centres of the copy's pixels fall in the picture: whole
    // pixel and fraction in 1/256.
    const auto places = [](int copy, int picture, std::vector<int> &whole, std::vector<int> &fraction) {
        whole.resize(size_t(copy));
        fraction.resize(size_t(copy));
        for (int i = 0; i < copy; ++i) {
            const int64_t p = std::clamp<int64_t>((int64_t(2 * i + 1) * picture * 256) / (2 * int64_t(copy)) - 128, 0,
                                                  int64_t(picture - 1) * 256);
            whole[size_t(i)] = int(p >> 8);
            fraction[size_t(i)] = int(p & 255);
        }
    };
    std::vector<int> columns, fx, rows, fys;
    places(image.width(), width, columns, fx);
    places(image.height(), height, rows, fys);
    const int copyWidth = image.width();
    // Separable: each picture row is made grey and blended across once, and
    // kept while the copy rows between it and the next one blend down.
    const auto across = [&](int row, std::vector<int> &out, std::vector<uint8_t> &grey) {
        blendAcross(source + size_t(row) * size_t(width), width, greys.data(), flip, base, columns.data(), fx.data(),
                    copyWidth, grey.data(), out.data());
    };
    const auto copyRows = [&](int from, int to) {
        std::vector<int> upper(static_cast<size_t>(copyWidth)), lower(static_cast<size_t>(copyWidth));
        std::vector<uint8_t> grey(size_t(width) + 1);
        int upperRow = -1, lowerRow = -1;
        for (int y = from; y < to; ++y) {
            const int row = rows[size_t(y)], fy = fys[size_t(y)];
            const int next = std::min(row + 1, height - 1);
            if (upperRow != row) {
                if (lowerRow == row) {
                    std::swap(upper, lower);
                    lowerRow = -1;
                } else {
                    across(row, upper, grey);
                }
                upperRow = row;
            }
            if (lowerRow != next) {
                across(next, lower, grey);
                lowerRow = next;
            }
            blendDown(upper.data(), lower.data(), fy, copyWidth, reinterpret_cast<uint32_t *>(image.scanLine(y)));
        }
    };
    inHalves(image.height(), int64_t(image.width()) * image.height() >= (int64_t(1) << 19), copyRows);
    return image;
}

}  // namespace

QImage renderFrameScaled(const DicomPicture &picture, int frame, const std::vector<uint32_t> &table, QSize size,
                         bool smooth)
{
    const bool smaller = size.width() <= picture.width && size.height() <= picture.height;
    const bool larger = size.width() >= picture.width && size.height() >= picture.height;
    if (frame < 0 || frame >= picture.frames || size.isEmpty() || !(smaller || larger) ||
        !pictureFits(size.width(), size.height()))
        return {};
    if (!picture.monochrome)
        return picture.colour[size_t(frame)].scaled(size, Qt::IgnoreAspectRatio,
                                                    smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const uint16_t *source = picture.words.data() + size_t(frame) * size_t(picture.width) * size_t(picture.height);
    const uint32_t *lut = table.data();
    const uint16_t flip = picture.flip, base = picture.base;
    if (smooth && !smaller)
        return enlarged(picture, frame, table, std::move(image));
    if (!smooth) {
        std::vector<int> columns(size_t(size.width()));
        for (int x = 0; x < size.width(); ++x)
            columns[size_t(x)] = int(int64_t(x) * picture.width / size.width());
        for (int y = 0; y < size.height(); ++y) {
            const uint16_t *in = source + size_t(int64_t(y) * picture.height / size.height()) * size_t(picture.width);
            auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = lut[uint16_t((in[columns[size_t(x)]] ^ flip) - base)];
        }
        return image;
    }
    // Each source column and row belongs to one copy pixel. The picture rows
    // of a copy row are made grey and added up per column; then the columns
    // of copy pixel x, first[x] .. first[x + 1] - 1 side by side, are summed
    // and divided by the count of pixels.
    std::vector<int> first(size_t(size.width()) + 1, picture.width);
    std::vector<uint32_t> across(size_t(size.width()), 0);
    for (int x = picture.width - 1; x >= 0; --x) {
        const auto column = size_t(int64_t(x) * size.width() / picture.width);
        first[column] = x;
        ++across[column];
    }
    const std::vector<uint8_t> greys = greysOf(table);
    const auto copyRows = [&](int from, int to) {
        std::vector<uint32_t> columns(size_t(picture.width));
        // 1 / count per copy pixel, for the number of rows it was made for:
        // a multiplication instead of a division per pixel. The rounding
        // half up adds a little for products that land just below a half.
        std::vector<double> inverse(size_t(size.width()));
        int inverseRows = 0;
        // The first picture row of copy row `from`.
        int row = int((int64_t(from) * picture.height + size.height() - 1) / size.height());
        while (row > 0 && int(int64_t(row - 1) * size.height() / picture.height) >= from)
            --row;
        for (int y = from; y < to; ++y) {
            std::fill(columns.begin(), columns.end(), 0);
            int rows = 0;
            for (; row < picture.height && int(int64_t(row) * size.height() / picture.height) == y; ++row, ++rows)
                addGreys(source + size_t(row) * size_t(picture.width), picture.width, greys.data(), flip, base,
                         columns.data());
            if (rows != inverseRows) {
                for (size_t x = 0; x < inverse.size(); ++x)
                    inverse[x] = 1.0 / double(std::max<uint64_t>(1, uint64_t(across[x]) * uint64_t(rows)));
                inverseRows = rows;
            }
            auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                uint64_t run = 0;
                for (int at = first[size_t(x)]; at < first[size_t(x) + 1]; ++at)
                    run += columns[size_t(at)];
                const int grey = std::min(255, int(double(run) * inverse[size_t(x)] + 0.5 + 1e-12));
                line[x] = qRgb(grey, grey, grey);
            }
        }
    };
    // Large pictures in two halves at once, as the full frame is made.
    inHalves(size.height(), int64_t(picture.width) * picture.height >= (int64_t(1) << 20), copyRows);
    return image;
}

namespace {

void registerDecoders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's log goes nowhere: every failure is told by the result.
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        // A known tag that an archive passed on as UN is read with its own
        // VR (the patient's name as a name, not as bytes), and a data set
        // written in implicit VR under an explicit syntax is read as it is.
        dcmEnableUnknownVRConversion.set(OFTrue);
        dcmAutoDetectDatasetXfer.set(OFTrue);
        // Lossy colour JPEG is made RGB when its markers say YCbCr (JFIF,
        // Adobe's transform flag, the component ids), whatever the file's
        // photometric interpretation claims: devices label YCbCr as RGB.
        DJDecoderRegistration::registerCodecs(EDC_guessLossyOnly);
        DJLSDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
        // Released before the library's own statics go.
        std::atexit([] {
            DJDecoderRegistration::cleanup();
            DJLSDecoderRegistration::cleanup();
            DcmRLEDecoderRegistration::cleanup();
        });
    });
}

// A value as the UTF-8 it was converted to; bytes that are no UTF-8 (a
// data set without a character set, or one not converted) as Latin-1.
QString text(const OFString &value)
{
    const QByteArrayView bytes(value.c_str(), qsizetype(value.length()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(bytes);
    if (utf8.hasError())
        decoded = QString::fromLatin1(bytes);
    return decoded.trimmed();
}

QString stringOf(DcmItem &item, const DcmTagKey &key)
{
    OFString value;
    return item.findAndGetOFStringArray(key, value).good() ? text(value) : QString();
}

// The value of an element for the tag list, shortened; binary and long
// values by their size.
void takeValue(DcmElement &element, DicomTag &line)
{
    const DcmEVR vr = element.ident();
    const Uint32 length = element.getLength();
    if (element.getTag() == DCM_PixelData || vr == EVR_OB || vr == EVR_OW || vr == EVR_OF || vr == EVR_OD ||
        vr == EVR_OL || vr == EVR_OV || vr == EVR_UN || vr == EVR_pixelItem || vr == EVR_pixelSQ || length > 1024) {
        line.bytes = length;
        return;
    }
    OFString value;
    if (element.getOFStringArray(value).bad())
        return;
    line.value = QString::fromUtf8(value.c_str(), qsizetype(value.length()));
    if (line.value.size() > 200)
        line.value = line.value.left(200) + "...";
}

// The VR of an element as the standard names it. DCMTK's classes stand for
// some elements under names of their own ("PixelData", "ox", "xs", "lt"),
// which no reader of DICOM knows: pixel and overlay data are OW or OB as
// the file says, else words when more than 8 bits are allocated; "US or
// SS" follows the pixel representation.
QString vrName(DcmObject &object, DcmDataset &data)
{
    DcmEVR vr = object.getTag().getEVR();
    if (vr == EVR_OB || vr == EVR_OW || vr == EVR_item || vr == EVR_SQ)
        ;
    else if (vr == EVR_ox || vr == EVR_px || vr == EVR_PixelData || vr == EVR_OverlayData || vr == EVR_pixelSQ ||
             object.ident() == EVR_PixelData || object.ident() == EVR_OverlayData) {
        Uint16 bits = 0;
        data.findAndGetUint16(DCM_BitsAllocated, bits);
        vr = bits > 8 ? EVR_OW : EVR_OB;
    } else if (vr == EVR_xs) {
        Uint16 signedValues = 0;
        data.findAndGetUint16(DCM_PixelRepresentation, signedValues);
        vr = signedValues == 1 ? EVR_SS : EVR_US;
    } else {
        vr = DcmVR(vr).getValidEVR();
    }
    return QString::fromLatin1(DcmVR(vr).getVRName());
}

void listTags(DcmDataset &data, std::vector<DicomTag> &tags)
{
    DcmStack stack;
    while (data.nextObject(stack, OFTrue).good() && tags.size() < 100000) {
        DcmObject *object = stack.top();
        int depth = 0;
        for (unsigned long i = 1; i < stack.card(); ++i)
            if (stack.elem(i)->ident() == EVR_SQ)
                ++depth;
        DicomTag line;
        const DcmTagKey key = object->getTag();
        line.tag = QString::asprintf("(%04X,%04X)", key.getGroup(), key.getElement());
        line.vr = vrName(*object, data);
        line.name = QString::fromLatin1(DcmTag(key).getTagName());
        line.depth = depth;
        if (object->ident() == EVR_item)
            line.name = "Item";
        else if (object->ident() != EVR_SQ && object->isLeaf())
            takeValue(*static_cast<DcmElement *>(object), line);
        tags.push_back(std::move(line));
    }
}

DicomError classify(EI_Status status)
{
    switch (status) {
    case EIS_Normal: return DicomError::None;
    case EIS_NotSupportedValue: return DicomError::Unsupported;
    case EIS_MemoryFailure: return DicomError::TooLarge;
    default: return DicomError::NoPicture;
    }
}

// Monochrome values after the modality transformation, as keys from the
// smallest value, in one pass: the range is the one the library found while
// it made the values (clamped to it all the same, so that no key can pass
// the end of a window table); large pictures in two halves at once.
template <typename T>
void takeValues(const T *data, size_t count, DicomPicture &picture)
{
    int shift = 0;
    while (((picture.maximum - picture.minimum) >> shift) > 65535)
        ++shift;
    picture.step = int64_t(1) << shift;
    picture.keys = size_t((picture.maximum - picture.minimum) >> shift) + 1;
    const std::shared_ptr<uint16_t[]> keys = std::make_shared_for_overwrite<uint16_t[]>(count);
    const int64_t minimum = picture.minimum, maximum = picture.maximum;
    uint16_t *out = keys.get();
    const auto convert = [=](size_t from, size_t to) {
        if (shift == 0 && minimum >= INT32_MIN && maximum <= INT32_MAX) {
            const auto low = int32_t(minimum), high = int32_t(maximum);
            for (size_t i = from; i < to; ++i)
                out[i] = uint16_t(std::clamp(int32_t(data[i]), low, high) - low);
        } else {
            for (size_t i = from; i < to; ++i)
                out[i] = uint16_t((std::clamp(int64_t(data[i]), minimum, maximum) - minimum) >> shift);
        }
    };
    inHalves(count, count >= (size_t(1) << 20), convert);
    picture.words = PixelWords(keys, keys.get(), count);
}

// The smallest and largest of `words` after `flip`; large pictures in two
// halves at once.
std::pair<uint16_t, uint16_t> keyRange(const uint16_t *words, size_t count, uint16_t flip)
{
    std::pair<uint16_t, uint16_t> halves[2] = {{0xFFFF, 0}, {0xFFFF, 0}};
    inHalves(count, count >= (size_t(1) << 20), [&](size_t from, size_t to) {
        uint16_t low = 0xFFFF, high = 0;
        for (size_t i = from; i < to; ++i) {
            const auto key = uint16_t(words[i] ^ flip);
            low = std::min(low, key);
            high = std::max(high, key);
        }
        halves[from == 0 ? 0 : 1] = {low, high};
    });
    return {std::min(halves[0].first, halves[1].first), std::max(halves[0].second, halves[1].second)};
}

// A plain 16-bit grey picture, as nearly every CT, MR and radiograph is
// stored: its words stay where the library read them, in the data set kept
// by `file`, and the modality transformation goes into the window table.
// One pass finds the range of the words. False leaves the picture to the
// library's own decoder: another bit depth, a modality table, a rescale by
// no whole number, words with bits set beyond the stored ones (an old
// overlay), signed values not extended to 16 bits.
bool takeStoredWords(DcmDataset &data, const std::shared_ptr<DcmFileFormat> &file, size_t count, DicomPicture &picture)
{
    Uint16 samples = 1, allocated = 0, stored = 0, high = 0, representation = 0;
    data.findAndGetUint16(DCM_SamplesPerPixel, samples);
    if (samples != 1 || data.findAndGetUint16(DCM_BitsAllocated, allocated).bad() || allocated != 16 ||
        data.findAndGetUint16(DCM_BitsStored, stored).bad() || stored < 1 || stored > 16 ||
        data.findAndGetUint16(DCM_HighBit, high).bad() || high != stored - 1 ||
        data.findAndGetUint16(DCM_PixelRepresentation, representation).bad() || representation > 1 ||
        data.tagExists(DCM_ModalityLUTSequence, OFTrue))
        return false;
    const QString photometric = stringOf(data, DCM_PhotometricInterpretation);
    if (photometric != "MONOCHROME1" && photometric != "MONOCHROME2")
        return false;
    Float64 slope = 1, intercept = 0;
    const bool rescaled = data.tagExists(DCM_RescaleSlope);
    if (rescaled != data.tagExists(DCM_RescaleIntercept) ||
        (rescaled && (data.findAndGetFloat64(DCM_RescaleSlope, slope).bad() ||
                      data.findAndGetFloat64(DCM_RescaleIntercept, intercept).bad())) ||
        !(slope >= 1 && slope <= 65536 && slope == std::floor(slope)) ||
        !(std::fabs(intercept) <= 1e12 && intercept == std::floor(intercept)))
        return false;
    const Uint16 *words = nullptr;
    unsigned long length = 0;
    if (data.findAndGetUint16Array(DCM_PixelData, words, &length).bad() || !words || length < count)
        return false;
    // Signed words are flipped at their top bit, so that keys rise with the
    // values; the stored range must hold every word.
    const uint16_t flip = representation == 1 ? 0x8000 : 0;
    const auto [low, top] = keyRange(words, count, flip);
    const int half = 1 << (stored - 1);
    if (representation == 0 ? top >= (1 << stored) : low < 0x8000 - half || top >= 0x8000 + half)
        return false;
    const int64_t storedLow = representation == 1 ? int64_t(low) - 0x8000 : int64_t(low);
    picture.words = PixelWords(file, words, count);
    picture.flip = flip;
    picture.base = low;
    picture.keys = size_t(top - low) + 1;
    picture.step = int64_t(slope);
    picture.minimum = int64_t(intercept) + storedLow * picture.step;
    picture.maximum = picture.minimum + int64_t(picture.keys - 1) * picture.step;
    return true;
}

bool takeMonochrome(const DicomImage &image, size_t count, DicomPicture &picture)
{
    const DiPixel *pixels = image.getInterData();
    double low = 0, high = 0;
    if (!pixels || pixels->getCount() < count || !pixels->getData() || !image.getMinMaxValues(low, high) ||
        !(low <= high) || low < -2147483648.0 || high > 4294967295.0)
        return false;
    picture.minimum = int64_t(std::floor(low));
    picture.maximum = int64_t(std::ceil(high));
    const void *data = pixels->getData();
    switch (pixels->getRepresentation()) {
    case EPR_Uint8: takeValues(static_cast<const Uint8 *>(data), count, picture); return true;
    case EPR_Sint8: takeValues(static_cast<const Sint8 *>(data), count, picture); return true;
    case EPR_Uint16: takeValues(static_cast<const Uint16 *>(data), count, picture); return true;
    case EPR_Sint16: takeValues(static_cast<const Sint16 *>(data), count, picture); return true;
    case EPR_Uint32: takeValues(static_cast<const Uint32 *>(data), count, picture); return true;
    case EPR_Sint32: takeValues(static_cast<const Sint32 *>(data), count, picture); return true;
    }
    return false;
}

// The frame time, the file's own window and the like, for either decoder.
void takeAttributes(DcmDataset &data, DicomPicture &picture)
{
    Float64 time = 0, rate = 0;
    Sint32 cine = 0;
    if (data.findAndGetFloat64(DCM_FrameTime, time).good() && time > 0 && std::isfinite(time))
        picture.frameTime = time;
    else if (data.findAndGetFloat64(DCM_RecommendedDisplayFrameRate, rate).good() && rate > 0)
        picture.frameTime = 1000 / rate;
    else if (data.findAndGetSint32(DCM_CineRate, cine).good() && cine > 0)
        picture.frameTime = 1000.0 / cine;
    picture.photometric = stringOf(data, DCM_PhotometricInterpretation);
    Uint16 stored = 0;
    data.findAndGetUint16(DCM_BitsStored, stored);
    picture.bitsStored = stored;
    if (!picture.monochrome)
        return;
    Float64 centre = 0, width = 0;
    if (data.findAndGetFloat64(DCM_WindowCenter, centre, 0).good() &&
        data.findAndGetFloat64(DCM_WindowWidth, width, 0).good() && width >= 1 && std::isfinite(centre) &&
        std::isfinite(width)) {
        picture.fileWindow = {centre, width};
        picture.windowInFile = true;
    } else {
        picture.fileWindow = picture.fullWindow();
    }
}

DicomPicture decode(const std::shared_ptr<DcmFileFormat> &file, OFCondition read)
{
    DicomPicture picture;
    if (read.bad()) {
        picture.error = DicomError::Damaged;
        picture.detail = QString::fromLatin1(read.text());
        return picture;
    }
    DcmDataset &data = *file->getDataset();
    const TextConversion texts = convertTexts(data);
    picture.unreadableCharset = texts.refused;
    picture.nameUnreadable = texts.nameUnreadable;
    picture.patientName = stringOf(data, DCM_PatientName);
    picture.patientId = stringOf(data, DCM_PatientID);
    listTags(data, picture.tags);

    Uint16 rows = 0, columns = 0, samples = 1, allocated = 0;
    Sint32 frames = 1;
    if (data.findAndGetUint16(DCM_Rows, rows).bad() || data.findAndGetUint16(DCM_Columns, columns).bad() ||
        data.findAndGetUint16(DCM_BitsAllocated, allocated).bad() || !data.tagExists(DCM_PixelData)) {
        picture.error = DicomError::NoPicture;
        return picture;
    }
    data.findAndGetUint16(DCM_SamplesPerPixel, samples);
    if (data.tagExists(DCM_NumberOfFrames) && data.findAndGetSint32(DCM_NumberOfFrames, frames).bad())
        frames = 0;
    if (rows == 0 || columns == 0 || frames < 1 || samples < 1 || allocated < 1) {
        picture.error = DicomError::NoPicture;
        return picture;
    }
    // All frames at 4 bytes a pixel, and the stored samples as well, within
    // the one limit of every picture.
    if (!pictureFits(columns, int64_t(rows) * frames) ||
        int64_t(rows) * columns * frames * samples * ((allocated + 7) / 8) > kPictureLimitBytes) {
        picture.error = DicomError::TooLarge;
        return picture;
    }
    const E_TransferSyntax syntax = data.getOriginalXfer();
    if (isJpeg2000(syntax)) {
        QString why;
        switch (decodeJpeg2000(data, why)) {
        case Jpeg2000Result::Decoded: break;
        case Jpeg2000Result::Damaged: picture.error = DicomError::Damaged; break;
        case Jpeg2000Result::Unsupported: picture.error = DicomError::Unsupported; break;
        case Jpeg2000Result::TooLarge: picture.error = DicomError::TooLarge; break;
        }
        if (!picture.ok()) {
            picture.detail = "JPEG 2000: " + why;
            return picture;
        }
    } else if (DcmXfer(syntax).isEncapsulated()) {
        if (isDcmtkJpeg(syntax) && jpegPixelDataStalls(data)) {
            picture.error = DicomError::Damaged;
            picture.detail = "JPEG: a TEM marker where a segment should start";
            return picture;
        }
        const OFCondition plain = data.chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
        if (plain.bad()) {
            picture.error = DicomError::Unsupported;
            picture.detail = QString::fromLatin1(DcmXfer(syntax).getXferName()) + ": " + QString::fromLatin1(plain.text());
            return picture;
        }
        // The compressed stream goes: a picture that keeps its words keeps
        // only the decoded ones.
        DcmElement *element = nullptr;
        if (data.findAndGetElement(DCM_PixelData, element).good() && element && element->ident() == EVR_PixelData)
            static_cast<DcmPixelData *>(element)->removeAllButCurrentRepresentations();
    }
    if (takeStoredWords(data, file, size_t(rows) * columns * size_t(frames), picture)) {
        picture.width = columns;
        picture.height = rows;
        picture.frames = int(frames);
        picture.monochrome = true;
        picture.inverse = stringOf(data, DCM_PhotometricInterpretation) == "MONOCHROME1";
        takeAttributes(data, picture);
        return picture;
    }
    DicomImage image(&data, isJpeg2000(syntax) ? EXS_LittleEndianExplicit : data.getCurrentXfer(),
                     CIF_MayDetachPixelData);
    if (image.getStatus() != EIS_Normal) {
        picture.error = classify(image.getStatus());
        picture.detail = QString::fromLatin1(DicomImage::getString(image.getStatus()));
        return picture;
    }
    picture.width = int(image.getWidth());
    picture.height = int(image.getHeight());
    picture.frames = int(image.getFrameCount());
    if (picture.width < 1 || picture.height < 1 || picture.frames < 1 ||
        !pictureFits(picture.width, int64_t(picture.height) * picture.frames)) {
        picture.error = DicomError::TooLarge;
        return picture;
    }
    picture.monochrome = image.isMonochrome();
    const size_t pixels = size_t(picture.width) * size_t(picture.height);
    if (picture.monochrome) {
        picture.inverse = image.getPhotometricInterpretation() == EPI_Monochrome1;
        if (!takeMonochrome(image, pixels * size_t(picture.frames), picture)) {
            picture.error = DicomError::Unsupported;
            return picture;
        }
        takeAttributes(data, picture);
        return picture;
    }
    takeAttributes(data, picture);
    picture.colour.reserve(size_t(picture.frames));
    for (int f = 0; f < picture.frames; ++f) {
        const auto *rgb = static_cast<const uint8_t *>(image.getOutputData(8, unsigned(f), 0));
        if (!rgb) {
            picture.error = DicomError::Unsupported;
            picture.colour.clear();
            return picture;
        }
        QImage frame(picture.width, picture.height, QImage::Format_RGB32);
        if (frame.isNull()) {
            picture.error = DicomError::TooLarge;
            picture.colour.clear();
            return picture;
        }
        for (int y = 0; y < picture.height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            const uint8_t *in = rgb + size_t(y) * size_t(picture.width) * 3;
            for (int x = 0; x < picture.width; ++x)
                line[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
        }
        picture.colour.push_back(std::move(frame));
    }
    return picture;
}

}  // namespace

DicomPicture loadDicom(const QString &path)
{
    registerDecoders();
    DicomPicture picture;
    const QFileInfo info(path);
    if (!info.exists() || !info.isReadable()) {
        picture.error = DicomError::CannotOpen;
        return picture;
    }
    if (!isDicomFile(path)) {
        picture.error = DicomError::NotDicom;
        return picture;
    }
    // With or without the preamble and the file meta information.
    // Shared with the picture, which may keep its pixel words where they are.
    const auto file = std::make_shared<DcmFileFormat>();
    const OFCondition read = file->loadFile(OFFilename(QFile::encodeName(path).constData()), EXS_Unknown,
                                           EGL_noChange, DCM_MaxReadLength, ERM_autoDetect);
    return decode(file, read);
}

DicomPicture loadDicom(std::span<const uint8_t> bytes)
{
    // Through a file, as items are read: the library checks element
    // lengths against what remains of a file, not of a memory stream.
    DicomPicture picture;
    if (!looksLikeDicom(bytes.first(std::min<size_t>(bytes.size(), kDicomHeadBytes)), bytes.size())) {
        picture.error = DicomError::NotDicom;
        return picture;
    }
    QTemporaryFile file;
    if (!file.open() || file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.flush()) {
        picture.error = DicomError::CannotOpen;
        return picture;
    }
    return loadDicom(file.fileName());
}

std::unique_ptr<DcmFileFormat> loadDicomHeader(const QString &path)
{
    registerDecoders();
    if (!isDicomFile(path))
        return nullptr;
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFileUntilTag(OFFilename(QFile::encodeName(path).constData()), EXS_Unknown, EGL_noChange, 4096,
                               ERM_autoDetect, DCM_PixelData)
            .bad())
        return nullptr;
    return file;
}

DicomPatient readDicomPatient(const QString &path)
{
    const std::unique_ptr<DcmFileFormat> file = loadDicomHeader(path);
    return file ? readDicomPatient(*file) : DicomPatient{};
}

DicomPatient readDicomPatient(DcmFileFormat &file)
{
    DicomPatient patient;
    DcmDataset &data = *file.getDataset();
    const TextConversion texts = convertTexts(data);
    patient.read = true;
    patient.name = stringOf(data, DCM_PatientName);
    patient.id = stringOf(data, DCM_PatientID);
    patient.nameUnreadable = texts.nameUnreadable;
    patient.unreadableCharset = texts.refused;
    return patient;
}

}  // namespace imagora
