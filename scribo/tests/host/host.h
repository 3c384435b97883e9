// The test host: loads lib_tavrolib.so and libscribo.so with dlopen and
// binds the editor's exports by name, as the viewer does; records the
// notifications an editor posts; and gives each test a private TAVRO_ROOT
// with the path system initialised, so settings files stay in it.
#pragma once

#include "scribo.h"
#include "support/temp_root.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#define SCRIBO_EXPORTS(X)                                                                                   \
    X(OpenEditor) X(ShowEditor) X(HideEditor) X(CloseEditor) X(FocusEditor) X(GetEditorOrder) X(SetEditor)  \
    X(SetDimensions) X(SetControls) X(PropRect) X(SetGlyph) X(SetLabel) X(SetLanguageItem)                \
    X(SetControlFocus) X(SetStatusBar) X(SetSortPhrases) X(SetEditorFontName) X(SetEditorFontSize)        \
    X(SetEditorCharSet) X(SendRtfToEditor) X(GetRtfFromEditor) X(GetTxtFromEditor) X(GetStringsFromEditor) \
    X(GetBmpFromEditor) X(GetHdcBmpFromEditor) X(PrintEditor) X(RtfChanged) X(RtfLength)                   \
    X(LoadProtectedItems) X(ExportGDT) X(PchToEnDe)

// Test failures print places as left,top widthxheight.
inline void PrintTo(const QRect &place, std::ostream *out)
{
    *out << place.left() << ',' << place.top() << ' ' << place.width() << 'x' << place.height();
}

namespace scribo::test {

struct Scribo {
#define SCRIBO_POINTER(name) decltype(&::name) name = nullptr;
    SCRIBO_EXPORTS(SCRIBO_POINTER)
#undef SCRIBO_POINTER
};

// The bound exports; the libraries are loaded once for the test program.
const Scribo &scribo();

struct Notification {
    uint32_t message;
    uint32_t code;
    int32_t lParam;
};

// Receives the notifications of the editors that name it.
class Recorder : public QObject {
public:
    // Delivers what is posted so far and returns every notification received.
    const std::vector<Notification> &all();
    std::vector<uint32_t> codes();
    // The lParams of `code`, in order.
    std::vector<int32_t> params(uint32_t code);
    void clear();
    // Called for each notification as it arrives (a sent one before its
    // sender goes on).
    std::function<void(const Notification &)> arrived;

protected:
    bool event(QEvent *event) override;

private:
    std::vector<Notification> received_;
};

// A test with its own root, the path system of the program "scribo_test",
// English as the library's language and a recorder; editors opened through
// open() are closed at the end.
class HostTest : public ::testing::Test {
protected:
    HostTest();
    ~HostTest() override;

    // A floating editor (null parent) or one docked into `parent`.
    EditorHandle open(uint32_t message = 0x52C, QWidget *parent = nullptr, const char *caption = "");
    void close(EditorHandle editor);
    // The window of an open editor, and its named controls.
    QWidget *window(EditorHandle editor) const;
    template <class T = QWidget>
    T *part(EditorHandle editor, const char *name) const
    {
        return window(editor)->findChild<T *>(QLatin1String(name));
    }
    // SendRtfToEditor / GetRtfFromEditor through a QBuffer.
    int64_t load(EditorHandle editor, const QByteArray &bytes, bool isRtf = true);
    QByteArray rtf(EditorHandle editor, bool asRtf = true);
    // The settings file of this test program ("EdGdt": its GDT item file,
    // "EdPhr" with "dxt": its phrase file).
    QString settingsFile(const char *suffix = "EdDll", const char *extension = "ini") const;
    // The host program's folder as the library reports it (restored after
    // the test).
    void setProgramFolder(const QString &folder);
    // The library's language letter for the editors opened next (and Qt's
    // translations and locale, as a host sets them).
    void setLanguage(char letter);

    const Scribo &api = scribo();
    tavro::test::TempRoot root;
    Recorder recorder;

private:
    std::vector<EditorHandle> open_;
    QByteArray programFile_;
};

}  // namespace scribo::test
