// The C interface of libscribo.so (include/scribo.h): each export checks its
// handle and objects, runs under a guard that lets no exception out, and
// leaves the work to the editor window.
#include "scribo.h"

#include "library/tavrolib.h"
#include "library/edit_form.h"
#include "library/open_editor.h"
#include "library/registry.h"
#include "library/streams.h"
#include "library/text_lines.h"

#include <QApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

using scribo::EditForm;

namespace {

// Every export runs inside this. Any exception is printed to stderr with a "scribo:" prefix and
// the fallback is returned, so none crosses the C interface.
template <class Result, class Work>
Result guarded(Result fallback, Work work) noexcept
{
    try {
        return work();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "scribo: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "scribo: unknown exception\n");
    }
    return fallback;
}

// Runs `work` on the open editor that `handle` names; `fallback` otherwise.
template <class Result, class Work>
Result onEditor(EditorHandle handle, Result fallback, Work work) noexcept
{
    // A handle that names no open editor gives the fallback without calling work.
    return guarded(fallback, [&]() -> Result {
        EditForm *form = scribo::findEditor(handle);
        return form ? work(*form) : fallback;
    });
}

template <class Work>
void onEditor(EditorHandle handle, Work work) noexcept
{
    // The void form reuses the valued one with a dummy 0 result.
    onEditor(handle, 0, [&](EditForm &form) {
        work(form);
        return 0;
    });
}

bool truth(int32_t value)
{
    // Only the low byte counts: 1 and 0x101 are true, 0x100 is false.
    return (value & 0xFF) != 0;
}

bool onGuiThread()
{
    // Needs a QApplication, not only a QCoreApplication, and the caller on its thread.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

SCRIBO_API EditorHandle OpenEditor(QWidget *application, QWidget *parent, QObject *notify, int32_t message,
                                   const char *caption)
{
    (void)application;
    return guarded<EditorHandle>(nullptr, [&]() -> EditorHandle {
        // Off the GUI thread, or without a QApplication, no editor is made and the handle is null;
        // application is not used.
        if (!onGuiThread())
            return nullptr;
        return reinterpret_cast<EditorHandle>(
            scribo::openEditor(parent, notify, static_cast<uint32_t>(message), scribo::fromLibrary(caption)));
    });
}

SCRIBO_API void ShowEditor(EditorHandle editor, int32_t left, int32_t top, int32_t width, int32_t height,
                           const char *caption)
{
    onEditor(editor, [&](EditForm &form) {
        QString text = scribo::fromLibrary(caption);
        // A null caption is passed as no caption rather than as an empty text.
        form.showAt(left, top, width, height, caption ? &text : nullptr);
    });
}

SCRIBO_API void HideEditor(EditorHandle editor)
{
    onEditor(editor, [](EditForm &form) { form.hide(); });
}

SCRIBO_API void CloseEditor(EditorHandle editor)
{
    onEditor(editor, [](EditForm &form) {
        // The form is told by closeFromHost first and only then deleted here.
        form.closeFromHost();
        delete &form;
    });
}

SCRIBO_API int32_t FocusEditor(EditorHandle editor)
{
    return onEditor(editor, 0, [](EditForm &form) { return form.focusText(); });
}

SCRIBO_API int32_t GetEditorOrder(EditorHandle editor)
{
    return onEditor(editor, 0, [](EditForm &form) { return form.order(); });
}

SCRIBO_API void SetEditor(EditorHandle editor, int32_t leftMargin, int32_t rightMargin, int32_t lines, int32_t chars)
{
    onEditor(editor, [&](EditForm &form) { form.setLimits(leftMargin, rightMargin, lines, chars); });
}

SCRIBO_API void SetDimensions(EditorHandle editor, int32_t minHeight, int32_t maxHeight, int32_t minWidth,
                              int32_t maxWidth)
{
    onEditor(editor, [&](EditForm &form) { form.setDimensions(minHeight, maxHeight, minWidth, maxWidth); });
}

SCRIBO_API void SetControls(EditorHandle editor, int32_t layout, int32_t size, const int32_t *flags,
                            const ScriboControlRect *rects)
{
    onEditor(editor, [&](EditForm &form) { form.setControls(layout, size, flags, rects); });
}

SCRIBO_API void PropRect(ScriboControlRect *rect, int32_t left, int32_t top, int32_t width, int32_t height)
{
    // A null rect is ignored.
    if (rect)
        *rect = ScriboControlRect{left, top, width, height};
}

SCRIBO_API void SetGlyph(EditorHandle editor, int32_t index, QIODevice *stream)
{
    onEditor(editor, [&](EditForm &form) {
        // Nothing is set when the stream cannot be read whole.
        if (std::optional<QByteArray> bytes = scribo::readWhole(stream))
            form.setGlyph(index, QImage::fromData(*bytes));
    });
}

SCRIBO_API void SetLabel(EditorHandle editor, const char *caption, const char *fontName, int32_t fontSize,
                         uint32_t fontColour, int32_t fontStyle, int32_t left, int32_t top, int32_t width,
                         int32_t height, int32_t visible)
{
    onEditor(editor, [&](EditForm &form) {
        form.setLabel(scribo::fromLibrary(caption), scribo::fromLibrary(fontName), fontSize, fontColour, fontStyle,
                      QRect(left, top, width, height), truth(visible));
    });
}

SCRIBO_API void SetLanguageItem(EditorHandle editor, int32_t item, const char *text)
{
    onEditor(editor, [&](EditForm &form) { form.setLanguageItem(item, scribo::fromLibrary(text)); });
}

SCRIBO_API void SetControlFocus(EditorHandle editor, int32_t which)
{
    onEditor(editor, [&](EditForm &form) { form.setControlFocus(which); });
}

SCRIBO_API void SetStatusBar(EditorHandle editor, int32_t visible)
{
    onEditor(editor, [&](EditForm &form) { form.setStatusBarVisible(truth(visible)); });
}

SCRIBO_API void SetSortPhrases(EditorHandle editor, int32_t mode)
{
    onEditor(editor, [&](EditForm &form) { form.setSortPhrases(mode); });
}

SCRIBO_API void SetEditorFontName(EditorHandle editor, const char *name)
{
    onEditor(editor, [&](EditForm &form) { form.setTextFontName(scribo::fromLibrary(name)); });
}

SCRIBO_API void SetEditorFontSize(EditorHandle editor, int32_t points)
{
    onEditor(editor, [&](EditForm &form) { form.setTextFontSize(points); });
}

SCRIBO_API void SetEditorCharSet(EditorHandle editor, int32_t charset)
{
    onEditor(editor, [&](EditForm &form) { form.setTextCharSet(charset); });
}

SCRIBO_API int64_t SendRtfToEditor(EditorHandle editor, QIODevice *stream, int32_t isRtf)
{
    return onEditor(editor, int64_t(0), [&](EditForm &form) -> int64_t {
        // Returns the number of bytes read and loaded, or 0 when the stream could not be read.
        std::optional<QByteArray> bytes = scribo::readWhole(stream);
        if (!bytes)
            return 0;
        form.load(*bytes, truth(isRtf));
        return bytes->size();
    });
}

SCRIBO_API int64_t GetRtfFromEditor(EditorHandle editor, QIODevice *stream, int32_t asRtf)
{
    return onEditor(editor, int64_t(0), [&](EditForm &form) {
        return scribo::writeAt(stream, form.text(truth(asRtf)));
    });
}

SCRIBO_API int64_t GetTxtFromEditor(EditorHandle editor, QIODevice *stream, int32_t plain)
{
    return onEditor(editor, int64_t(0), [&](EditForm &form) -> int64_t {
        QByteArray text;
        // A nonzero plain keeps hidden text and zero leaves it out. Every line, the last included,
        // ends with CRLF, unlike text().
        for (const QString &line : form.lines(!truth(plain)))
            text += scribo::toLibrary(line) + "\r\n";
        // A short write gives 0; otherwise the result is the stream's size after writing, not the
        // count written.
        if (scribo::writeAt(stream, text) != text.size())
            return 0;
        return scribo::streamSize(stream);
    });
}

SCRIBO_API int64_t GetStringsFromEditor(EditorHandle editor, QStringList *lines, int32_t keepMarkers)
{
    return onEditor(editor, int64_t(0), [&](EditForm &form) -> int64_t {
        if (!lines)
            return 0;
        lines->clear();
        int64_t length = 0;
        for (const QString &line : form.lines(false)) {
            lines->append(truth(keepMarkers) ? line : scribo::withoutMarkers(line));
            // The length counts UTF-16 units plus 2 per line for a CRLF: lines "ab" and "" give 4
            // + 2 = 6.
            length += lines->last().size() + 2;
        }
        return length;
    });
}

SCRIBO_API int32_t GetBmpFromEditor(EditorHandle editor, QImage *bitmap)
{
    return onEditor(editor, 0, [&](EditForm &form) -> int32_t {
        if (!bitmap)
            return 0;
        QSize size = form.textAreaSize();
        *bitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
        bitmap->fill(Qt::transparent);
        QPainter painter(bitmap);
        form.drawText(painter);
        return scribo::packHalves(size.width(), size.height());
    });
}

SCRIBO_API int32_t GetHdcBmpFromEditor(EditorHandle editor, QPainter *painter)
{
    return onEditor(editor, 0, [&](EditForm &form) -> int32_t {
        // Only an active painter is drawn on; the size returned is the text area's, whatever the
        // painter's device.
        if (!painter || !painter->isActive())
            return 0;
        form.drawText(*painter);
        QSize size = form.textAreaSize();
        return scribo::packHalves(size.width(), size.height());
    });
}

SCRIBO_API int32_t PrintEditor(EditorHandle editor, QPainter *printer, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, int32_t formatted, int32_t first)
{
    return onEditor(editor, 0, [&](EditForm &form) -> int32_t {
        // Only an active painter on a paged device prints; otherwise the result is 0.
        if (!printer || !printer->isActive() || !dynamic_cast<QPagedPaintDevice *>(printer->device()))
            return 0;
        // QRect's bottom-right corner is inclusive, so right and bottom are taken as exclusive:
        // left 0 and right 100 give a width of 100.
        QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
        return form.printPage(*printer, area, truth(formatted), first);
    });
}

SCRIBO_API int32_t RtfChanged(EditorHandle editor, int32_t flag)
{
    // A true flag reports the state and then marks the text unmodified.
    return onEditor(editor, 0, [&](EditForm &form) -> int32_t { return form.modified(truth(flag)); });
}

SCRIBO_API int64_t RtfLength(EditorHandle editor, int32_t asRtf)
{
    // The length comes from building the whole text, so this also normalizes paragraph formats as
    // text() does.
    return onEditor(editor, int64_t(0), [&](EditForm &form) -> int64_t { return form.text(truth(asRtf)).size(); });
}

SCRIBO_API int32_t LoadProtectedItems(EditorHandle editor)
{
    return onEditor(editor, 0, [](EditForm &form) { return form.loadProtectedItems(); });
}

namespace {

// ExportGDT's text, valid until its next call; a plain pointer, freed when
// the library is unloaded.
char *exportedText = nullptr;

// Runs when the library is unloaded and frees the last ExportGDT copy.
__attribute__((destructor)) void releaseExportedText()
{
    std::free(exportedText);
}

}  // namespace

SCRIBO_API const char *ExportGDT(EditorHandle editor)
{
    return guarded<const char *>("", [&]() -> const char * {
        // With no matching editor the text is empty, and the copy holds just the terminator.
        QByteArray text = onEditor(editor, QByteArray(), [](EditForm &form) { return scribo::toLibrary(form.exportGdt()); });
        // size + 1 makes room for the terminating zero that QByteArray keeps after its data,
        // copied by the memcpy below.
        char *copy = static_cast<char *>(std::malloc(static_cast<size_t>(text.size()) + 1));
        if (!copy)
            return "";
        std::memcpy(copy, text.constData(), static_cast<size_t>(text.size()) + 1);
        // The previous copy is freed only once the new one exists. A failed malloc returns an
        // empty string and leaves the earlier text in place.
        std::free(exportedText);
        exportedText = copy;
        return exportedText;
    });
}

SCRIBO_API int64_t PchToEnDe(QIODevice *stream, int32_t base, int32_t period)
{
    return guarded(int64_t(0), [&]() -> int64_t {
        // A zero low byte in period gives -1 before the stream is touched.
        if ((period & 0xFF) == 0)
            return -1;
        // The stream must be emptiable, must hold data and must be emptied after reading. The
        // scrambled bytes are then written in place of the original, and the result is writeAt's.
        if (!scribo::emptiable(stream))
            return 0;
        std::optional<QByteArray> bytes = scribo::readWhole(stream);
        if (!bytes || bytes->isEmpty() || !scribo::empty(stream))
            return 0;
        return scribo::writeAt(stream, scribo::scramble(*bytes, base & 0xFF, period & 0xFF));
    });
}
