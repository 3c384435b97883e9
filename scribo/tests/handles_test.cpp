// Null, closed and foreign handles, streams the caller cannot lend, and the
// scrambling of streams: nothing happens, 0 comes back, the caller's objects
// are unharmed.
#include "document_text.h"
#include "host/host.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>

namespace scribo::test {
namespace {

using HandlesTest = HostTest;

// Every export that takes a handle, with the result it gives for a bad one.
std::vector<std::pair<const char *, std::function<int64_t(EditorHandle)>>> handleCalls(const Scribo &api)
{
    // The data are static, so they outlive the returned lambdas, which capture them by reference.
    static QByteArray data("{\\rtf1 x}");
    static QBuffer stream(&data);
    // The static buffer stays open from one call to the next, so it is opened only once.
    if (!stream.isOpen())
        stream.open(QIODevice::ReadWrite);
    static QStringList lines{"kept"};
    static QImage image(4, 4, QImage::Format_RGB32);
    static int32_t flags[SCRIBO_CONTROLS] = {};
    static ScriboControlRect rects[SCRIBO_CONTROLS] = {};
    // Wraps a call that returns nothing so it gives 0, which lets every entry be checked against 0
    // alike.
    auto none = [](auto call) { return [call](EditorHandle e) { call(e); return int64_t(0); }; };
    return {
        {"ShowEditor", none([&](EditorHandle e) { api.ShowEditor(e, 1, 2, 3, 4, "x"); })},
        {"HideEditor", none([&](EditorHandle e) { api.HideEditor(e); })},
        {"CloseEditor", none([&](EditorHandle e) { api.CloseEditor(e); })},
        {"FocusEditor", [&](EditorHandle e) { return int64_t(api.FocusEditor(e)); }},
        {"GetEditorOrder", [&](EditorHandle e) { return int64_t(api.GetEditorOrder(e)); }},
        {"SetEditor", none([&](EditorHandle e) { api.SetEditor(e, 1, 2, 3, 4); })},
        {"SetDimensions", none([&](EditorHandle e) { api.SetDimensions(e, 1, 2, 3, 4); })},
        {"SetControls", none([&](EditorHandle e) { api.SetControls(e, 1, 2, flags, rects); })},
        {"SetGlyph", none([&](EditorHandle e) { api.SetGlyph(e, 1, &stream); })},
        {"SetLabel", none([&](EditorHandle e) { api.SetLabel(e, "a", "b", 1, 2, 3, 4, 5, 6, 7, 1); })},
        {"SetLanguageItem", none([&](EditorHandle e) { api.SetLanguageItem(e, 2, "x"); })},
        {"SetControlFocus", none([&](EditorHandle e) { api.SetControlFocus(e, 3); })},
        {"SetStatusBar", none([&](EditorHandle e) { api.SetStatusBar(e, 1); })},
        {"SetSortPhrases", none([&](EditorHandle e) { api.SetSortPhrases(e, 1); })},
        {"SetEditorFontName", none([&](EditorHandle e) { api.SetEditorFontName(e, "Arial"); })},
        {"SetEditorFontSize", none([&](EditorHandle e) { api.SetEditorFontSize(e, 12); })},
        {"SetEditorCharSet", none([&](EditorHandle e) { api.SetEditorCharSet(e, 238); })},
        {"SendRtfToEditor", [&](EditorHandle e) { return api.SendRtfToEditor(e, &stream, 1); }},
        {"GetRtfFromEditor", [&](EditorHandle e) { return api.GetRtfFromEditor(e, &stream, 1); }},
        {"GetTxtFromEditor", [&](EditorHandle e) { return api.GetTxtFromEditor(e, &stream, 1); }},
        {"GetStringsFromEditor", [&](EditorHandle e) { return api.GetStringsFromEditor(e, &lines, 1); }},
        {"GetBmpFromEditor", [&](EditorHandle e) { return int64_t(api.GetBmpFromEditor(e, &image)); }},
        {"GetHdcBmpFromEditor", [&](EditorHandle e) {
             QPainter painter(&image);
             return int64_t(api.GetHdcBmpFromEditor(e, &painter));
         }},
        {"PrintEditor", [&](EditorHandle e) {
             QPainter painter(&image);
             return int64_t(api.PrintEditor(e, &painter, 0, 0, 4, 4, 1, 0));
         }},
        {"RtfChanged", [&](EditorHandle e) { return int64_t(api.RtfChanged(e, 1)); }},
        {"RtfLength", [&](EditorHandle e) { return api.RtfLength(e, 1); }},
        {"LoadProtectedItems", [&](EditorHandle e) { return int64_t(api.LoadProtectedItems(e)); }},
    };
}

TEST_F(HandlesTest, NullClosedAndForeignHandlesDoNothing)
{
    EditorHandle closed = open();
    close(closed);
    QImage foreignObject(8, 8, QImage::Format_RGB32);
    // A pointer to an unrelated object posed as a handle; it must be rejected like a null or
    // closed one.
    EditorHandle foreign = reinterpret_cast<EditorHandle>(&foreignObject);
    recorder.clear();
    // Every call, for each of the three bad handles, must give 0.
    for (EditorHandle handle : {EditorHandle(nullptr), closed, foreign})
        for (const auto &[name, call] : handleCalls(api))
            EXPECT_EQ(call(handle), 0) << name;
    // No bad handle may post a notification.
    EXPECT_TRUE(recorder.all().empty());
    EXPECT_EQ(QString(api.ExportGDT(nullptr)), "");
}

TEST_F(HandlesTest, DockedEditorGoesWithItsParent)
{
    auto *panel = new QWidget;
    EditorHandle docked = open(0x590, panel);
    ASSERT_TRUE(docked);
    // Deleting the parent takes the docked editor with it, after which its handle behaves like a
    // closed one.
    delete panel;
    EXPECT_EQ(api.GetEditorOrder(docked), 0);
    EXPECT_EQ(api.RtfLength(docked, 1), 0);
}

TEST_F(HandlesTest, NullAndClosedStreamsAndListsDoNothing)
{
    EditorHandle editor = open();
    load(editor, "text", false);
    QBuffer closedStream;
    QByteArray readOnlyData("unchanged");
    QBuffer readOnly(&readOnlyData);
    readOnly.open(QIODevice::ReadOnly);
    // A null stream and a never-opened stream each give 0 for reading and for writing.
    for (QIODevice *stream : {static_cast<QIODevice *>(nullptr), static_cast<QIODevice *>(&closedStream)}) {
        EXPECT_EQ(api.SendRtfToEditor(editor, stream, 1), 0);
        EXPECT_EQ(api.GetRtfFromEditor(editor, stream, 1), 0);
        EXPECT_EQ(api.GetTxtFromEditor(editor, stream, 1), 0);
        EXPECT_EQ(api.PchToEnDe(stream, 1, 7), 0);
    }
    // A read-only stream cannot take the RTF or the scrambled bytes: both give 0 and the data stay
    // as they were.
    EXPECT_EQ(api.GetRtfFromEditor(editor, &readOnly, 1), 0);
    EXPECT_EQ(api.PchToEnDe(&readOnly, 1, 7), 0);
    EXPECT_EQ(readOnlyData, "unchanged");
    EXPECT_EQ(api.GetStringsFromEditor(editor, nullptr, 1), 0);
    EXPECT_EQ(api.GetBmpFromEditor(editor, nullptr), 0);
    // None of these calls touched the editor's text.
    EXPECT_EQ(rtf(editor, false), "text");
    api.PropRect(nullptr, 1, 2, 3, 4);
}

TEST_F(HandlesTest, ScramblingBuffersAndFiles)
{
    QByteArray data("Report text");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    // Eleven bytes come back as 13, with the first character XORed with the low byte of the base
    // at index 1.
    EXPECT_EQ(api.PchToEnDe(&buffer, 0x137, 0x305), 13);  // base and period by their low bytes
    EXPECT_EQ(static_cast<uint8_t>(data[1]), static_cast<uint8_t>('R' ^ 0x37));
    // Running it again with the same low bytes restores the original 11 bytes.
    EXPECT_EQ(api.PchToEnDe(&buffer, 0x37, 5), 11);
    EXPECT_EQ(data, "Report text");
    EXPECT_EQ(api.PchToEnDe(&buffer, 0x37, 0x100), -1);  // a period of 0 would divide by zero
    EXPECT_EQ(data, "Report text");

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("longer content in a file");
    // The 24 bytes of the file become 26 and then 24 again, just as with the buffer.
    EXPECT_EQ(api.PchToEnDe(&file, 9, 3), 26);
    EXPECT_EQ(api.PchToEnDe(&file, 9, 3), 24);
    file.seek(0);
    EXPECT_EQ(file.readAll(), "longer content in a file");

    QByteArray empty;
    QBuffer emptyBuffer(&empty);
    emptyBuffer.open(QIODevice::ReadWrite);
    // An empty device gives 0 and stays empty.
    EXPECT_EQ(api.PchToEnDe(&emptyBuffer, 1, 1), 0);
    EXPECT_TRUE(empty.isEmpty());

    // A device that cannot be emptied is left alone.
    QProcess process;
    EXPECT_EQ(api.PchToEnDe(&process, 1, 1), 0);
}

}  // namespace
}  // namespace scribo::test
