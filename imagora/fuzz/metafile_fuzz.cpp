// Fuzzes the viewer's metafile player: whatever the bytes, a picture within
// the side limit or none, and no picture from bytes it did not recognise.
// An offscreen application gives the text records their fonts.
#include "metafile/render.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

// Fontconfig keeps what it learns of each new face name for the process's life.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace imagora;
    const Metafile metafile = playMetafile(std::span(data, size));
    const QImage &picture = metafile.picture;
    if (picture.isNull())
        return 0;
    if (!metafile.recognised || picture.width() > kMetafileSideLimit || picture.height() > kMetafileSideLimit ||
        picture.format() != QImage::Format_RGB32)
        std::abort();
    return 0;
}
