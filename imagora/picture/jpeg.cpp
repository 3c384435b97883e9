#include "picture/jpeg.h"

#include "picture/decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <jpeglib.h>

namespace imagora {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back into decodeJpeg, where nothing with a destructor lives
// between the jump's target and the calls that may fail.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(info->err)->back, 1);
}

void quiet(j_common_ptr, int) {}

// Pixel memory of decoded pictures. Fresh memory costs a page fault per
// page, as much as a third of a decode, so the memory of the picture last
// let go waits for the next one (only up to a 16-megapixel picture, so a
// huge scan does not stay resident).
constexpr size_t kSpareLimit = size_t(64) << 20;

struct Spare {
    std::mutex guard;
    void *memory = nullptr;
    size_t size = 0;
};

Spare &spare()
{
    static Spare *slot = new Spare;  // lives as long as the process
    return *slot;
}

struct PixelMemory {
    void *data;
    size_t size;
};

void releasePixels(void *info)
{
    auto *pixels = static_cast<PixelMemory *>(info);
    if (pixels->size <= kSpareLimit) {
        Spare &s = spare();
        const std::lock_guard lock(s.guard);
        std::swap(s.memory, pixels->data);
        s.size = pixels->size;
    }
    std::free(pixels->data);
    delete pixels;
}

// A picture over memory from the spare slot when it is large enough, else
// over fresh memory.
QImage newPicture(int width, int height)
{
    const size_t size = size_t(width) * size_t(height) * 4;
    PixelMemory taken{nullptr, size};
    {
        Spare &s = spare();
        const std::lock_guard lock(s.guard);
        if (s.memory && s.size >= size)
            taken = {std::exchange(s.memory, nullptr), s.size};
    }
    if (!taken.data)
        taken.data = std::malloc(size);
    if (!taken.data)
        return {};
    auto *pixels = new PixelMemory(taken);
    void *memory = taken.data;
    return QImage(static_cast<uchar *>(memory), width, height, width * 4, QImage::Format_RGB32, releasePixels,
                  pixels);
}

// One pass of the decoder over the bytes: the header alone, or the picture
// reduced by 1, 2, 4 or 8 in the decoder's transform.
struct Pass {
    bool headerOnly = false;
    int reduction = 1;
    const std::atomic<bool> *stop = nullptr;
    QSize size;      // of the full picture
    QImage image;
};

bool decodeInto(jpeg_decompress_struct &info, Pass &pass)
{
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB)
        return false;
    if (!pictureFits(info.image_width, info.image_height))
        return false;
    pass.size = QSize(int(info.image_width), int(info.image_height));
    if (pass.headerOnly)
        return true;
    info.out_color_space = JCS_EXT_BGRX;  // 0xffRRGGBB in memory on little-endian machines
    info.dct_method = JDCT_ISLOW;
    info.scale_num = 1;
    info.scale_denom = unsigned(pass.reduction);
    jpeg_calc_output_dimensions(&info);
    const int width = int(info.output_width), height = int(info.output_height);
    // Full pictures are kept while shown and go over reused memory.
    pass.image = pass.reduction == 1 ? newPicture(width, height) : QImage(width, height, QImage::Format_RGB32);
    if (pass.image.isNull())
        return false;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        if (pass.stop && pass.stop->load(std::memory_order_relaxed)) {
            jpeg_abort_decompress(&info);
            pass.image = QImage();
            return false;
        }
        JSAMPROW line = pass.image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool run(std::span<const uint8_t> bytes, Pass &pass)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRX output is 0xffRRGGBB only on little-endian machines");
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    jpeg_decompress_struct info{};
    ErrorJump error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leave;
    error.manager.emit_message = quiet;
    bool done = false;
    if (setjmp(error.back) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        done = decodeInto(info, pass);
    }
    jpeg_destroy_decompress(&info);
    return done;
}

}  // namespace

QSize jpegSize(std::span<const uint8_t> bytes)
{
    Pass pass;
    pass.headerOnly = true;
    return run(bytes, pass) ? pass.size : QSize();
}

QImage decodeJpeg(std::span<const uint8_t> bytes, int reduction, const std::atomic<bool> *stop)
{
    Pass pass;
    pass.reduction = reduction;
    pass.stop = stop;
    return run(bytes, pass) ? std::move(pass.image) : QImage();
}

}  // namespace imagora
