// Fuzzes the viewer's DICOM item loader from memory: reading, the size and
// frame checks, decoding (compressed syntaxes included, JPEG 2000 through
// OpenJPEG), the texts in their character sets, the tag list and
// one shown frame. Whatever the bytes, the result is an error or a picture
// whose pixels match its claimed size.
#include "dicom/dicom_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace imagora;
    const DicomPicture picture = loadDicom(std::span(data, size));
    if (!picture.ok()) {
        if (dicomErrorText(picture.error) == 0)
            std::abort();
        return 0;
    }
    const size_t pixels = size_t(picture.width) * size_t(picture.height) * size_t(picture.frames);
    if (picture.monochrome ? picture.words.size() != pixels : picture.colour.size() != size_t(picture.frames))
        std::abort();
    const std::vector<uint32_t> table = windowTable(picture, picture.fileWindow);
    const QImage last = renderFrame(picture, picture.frames - 1, table);
    if (last.size() != QSize(picture.width, picture.height))
        std::abort();
    return 0;
}
