#include "window/editors.h"

#include "record/work_folder.h"
#include "tavrolib/client.hpp"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QWidget>

#include <utility>

namespace imagora {

using tavro::client::toLibrary;

namespace {

// The numbers the editors' notifications come back under (event()). The
// library also keeps a floating editor's place under its number, in the
// section "[FORM052C]" of the user's editor settings: another number would
// lose the place users have given the report window.
constexpr int32_t kReportMessage = 0x52C;
constexpr int32_t kDocumentMessage = 0x590;

// A control of the editor's tool panel where the report editor shows it
// (the colour and phrase lists take a width and height, -1 keeps the
// control's own).
struct ControlPlace {
    int control;  // SCRIBO_BOLD ... SCRIBO_PHRASE_DELETE
    int left, top, width, height;
};

// The report editor's tool panel, 28 pixels high on top: the three font
// styles, the colour list, the phrase list with its add and delete buttons.
constexpr ControlPlace kReportControls[] = {
    {SCRIBO_BOLD, 8, 4, -1, -1},         {SCRIBO_ITALIC, 36, 4, -1, -1},       {SCRIBO_UNDERLINE, 64, 4, -1, -1},
    {SCRIBO_COLOUR, 100, 4, 39, 22},     {SCRIBO_PHRASES, 151, 4, 489, 22},    {SCRIBO_PHRASE_ADD, 648, 4, -1, -1},
    {SCRIBO_PHRASE_DELETE, 676, 4, -1, -1},
};
// The document editor's: the font styles and the colour list, in the
// library's places.
constexpr int kDocumentControls[] = {SCRIBO_BOLD, SCRIBO_ITALIC, SCRIBO_UNDERLINE, SCRIBO_COLOUR};
constexpr int32_t kPanelOnTop = 1;
constexpr int32_t kPanelHeight = 28;

}  // namespace

Editors::Editors(const Api &api, std::function<void(const QString &)> log) : api_(api), log_(std::move(log)) {}

Editors::~Editors()
{
    close();
}

void Editors::open(QWidget *application, QWidget *documentPanel, int reportMaxLines,
                   const std::function<QString(int, const char *)> &tx)
{
    report_ = api_.OpenEditor(application, nullptr, this, kReportMessage, "");
    document_ = api_.OpenEditor(application, documentPanel, this, kDocumentMessage, "");
    if (report_) {
        api_.SetEditor(report_, 4, 4, reportMaxLines, 0);
        api_.SetDimensions(report_, 0, 0, 716, 716);
        int32_t shown[SCRIBO_CONTROLS] = {};
        ScriboControlRect rects[SCRIBO_CONTROLS];
        for (ScriboControlRect &rect : rects)
            api_.PropRect(&rect, -1, -1, -1, -1);
        for (const ControlPlace &place : kReportControls) {
            shown[place.control - 1] = 1;
            api_.PropRect(&rects[place.control - 1], place.left, place.top, place.width, place.height);
        }
        api_.SetControls(report_, kPanelOnTop, kPanelHeight, shown, rects);
    }
    // The editors' own texts in the program's language: items 2..7 from
    // texts 90..95, 8 from 99, 9..11 from 96..98, 12..14 from 100..102; an
    // empty text of items 2..7 and 9..11 leaves the editor's own. The
    // document editor, docked in the main window, takes them too (its
    // context menu would speak the editor's language otherwise), without
    // its phrase items (13 and 14: "-" hides them).
    const int texts[][2] = {{2, 90}, {3, 91}, {4, 92}, {5, 93}, {6, 94}, {7, 95}, {8, 99},
                            {9, 96}, {10, 97}, {11, 98}, {12, 100}, {13, 101}, {14, 102}};
    for (const auto &[item, number] : texts) {
        const QString text = tx(number, "");
        if (!text.isEmpty() || item == 8 || item >= 12)
            for (EditorHandle editor : {report_, document_})
                if (editor)
                    api_.SetLanguageItem(editor, item,
                                         toLibrary(editor == document_ && item >= 13 ? "-" : text).constData());
    }
    if (document_) {
        int32_t shown[SCRIBO_CONTROLS] = {};
        for (int control : kDocumentControls)
            shown[control - 1] = 1;
        api_.SetEditor(document_, 4, 4, 0, 0);
        api_.SetControls(document_, kPanelOnTop, kPanelHeight, shown, nullptr);
        api_.SetStatusBar(document_, 0);
    }
}

void Editors::close()
{
    api_.CloseEditor(report_);
    api_.CloseEditor(document_);
    report_ = document_ = nullptr;
}

// ---- The report -------------------------------------------------------------

QByteArray Editors::textOf(EditorHandle editor, bool asRtf) const
{
    QByteArray text;
    QBuffer stream(&text);
    stream.open(QIODevice::WriteOnly);
    api_.GetRtfFromEditor(editor, &stream, asRtf ? 1 : 0);
    return text;
}

QByteArray Editors::reportRtf() const
{
    return textOf(report_, true);
}

void Editors::setReportRtf(const QByteArray &rtf)
{
    QByteArray copy = rtf;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    api_.SendRtfToEditor(report_, &stream, 1);
    api_.RtfChanged(report_, 1);
}

QByteArray Editors::reportText() const
{
    return textOf(report_, false);
}

void Editors::keepReportAsLoaded()
{
    reportAsLoaded_ = reportRtf();
}

void Editors::reportSaved()
{
    keepReportAsLoaded();
    reportModified_ = false;
    api_.RtfChanged(report_, 1);
}

bool Editors::reportChangedSinceLoaded()
{
    reportModified_ = reportRtf() != reportAsLoaded_;
    return reportModified_;
}

QWidget *Editors::reportWindow() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "EditForm")
            return w;
    return nullptr;
}

void Editors::toggleReport(const QRect &avoid, const std::function<QPoint(QSize)> &placeFor, const QString &caption)
{
    if (api_.GetEditorOrder(report_) >= 0) {
        api_.HideEditor(report_);
        return;
    }
    api_.RtfChanged(report_, !reportModified_);
    QPoint place(-1, -1);
    QWidget *editor = reportWindow();
    if (editor && editor->frameGeometry().intersects(avoid))
        place = placeFor(editor->size());
    api_.ShowEditor(report_, place.x(), place.y(), -1, -1, toLibrary(caption).constData());
    if (editor)
        editor->activateWindow();
    api_.FocusEditor(report_);
}

// Of the report editor's notifications, a load clears the modified state
// and a change sets it; when the phrase list closes, the report window is
// shown again. The document editor's are not needed.
bool Editors::event(QEvent *event)
{
    if (event->type() != ScriboNotification::Type)
        return QObject::event(event);
    const auto *note = static_cast<ScriboNotification *>(event);
    if (note->message != uint32_t(kReportMessage))
        return true;
    if (note->wParam == WP_LOAD)
        reportModified_ = false;
    else if (note->wParam == WP_MODIFY)
        reportModified_ = note->lParam >= 1;
    else if (note->wParam == WP_PHRASESOFF)
        api_.ShowEditor(report_, -1, -1, -1, -1, nullptr);
    return true;
}

// ---- The document -----------------------------------------------------------

void Editors::showDocument(const QString &path, int index, QSize size)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        api_.SendRtfToEditor(document_, &file, 1);
    api_.ShowEditor(document_, 0, 0, size.width(), size.height(), nullptr);
    documentShown_ = index;
}

void Editors::storeDocument(const QString &workFolder, const std::vector<Item> &items)
{
    if (documentShown_ < 0 || documentShown_ >= int(items.size()))
        return;
    const int shown = std::exchange(documentShown_, -1);
    if (!api_.RtfChanged(document_, 0))
        return;
    const QByteArray rtf = textOf(document_, true);
    const QString path = workFolder + "/" + items[size_t(shown)].name;
    if (const WriteResult written = writeWholeFile(path, rtf.constData(), rtf.size()))
        api_.RtfChanged(document_, 1);
    else
        log_("cannot write " + path + ": " + written.error);
}

QByteArray Editors::documentRtf(QByteArray text, bool rich)
{
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    api_.SendRtfToEditor(document_, &in, rich);
    return textOf(document_, true);
}

}  // namespace imagora
