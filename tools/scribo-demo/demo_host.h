// The demo's host window: binds the two libraries by name, opens the
// editors as the viewer does, and writes one line per notification. It is
// a host as a program should be one: F1 in an editor (WP_HELP) opens the
// help, an edited report closed by the user (WP_CLOSE 0) asks whether to
// save it and comes back on Cancel, and closing the host window asks the
// same, closes both editors and ends the program.
#pragma once

#include "scribo.h"
#include "tavrolib/c07_language.h"

#include <QString>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace demo {

#define DEMO_EXPORTS(X)                                                                                        \
    X(OpenEditor) X(ShowEditor) X(CloseEditor) X(SetEditor) X(SetDimensions) X(SetControls) X(PropRect)         \
    X(SetLanguageItem) X(SetStatusBar) X(SetEditorFontName) X(SetEditorFontSize) X(SetEditorCharSet)           \
    X(SendRtfToEditor) X(GetRtfFromEditor) X(PrintEditor) X(RtfChanged)

struct Exports {
#define DEMO_POINTER(name) decltype(&::name) name = nullptr;
    DEMO_EXPORTS(DEMO_POINTER)
#undef DEMO_POINTER
    // The library's language letter and the demo's own texts (its table
    // scribo-demo.mls), in the library's code page.
    char language = 'E';
    decltype(&::C07_Tx) C07_Tx = nullptr;
};

// Loads lib_tavrolib.so and libscribo.so by name, binds the exports and
// loads the demo's texts in the library's language; false (with a line on
// stderr) when something is missing.
bool bind(Exports &exports);

class HostWindow : public QWidget {
public:
    explicit HostWindow(const Exports &exports);
    ~HostWindow() override;

    // Opens and sets up both editors and fills them with the sample report.
    bool openEditors();
    // Saves the report as RTF, prints it to PDF and takes screenshots into `folder`.
    bool writeOutputs(const QString &folder);
    int notifications() const { return count_; }

    // Where a saved report goes: asks for a file (the default) or, in
    // tests, gives one; empty: not saved.
    std::function<QString()> saveFile;
    // Ends the program (the default quits the application).
    std::function<void()> quit;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showHelp();
    // The report closed by the user: true when it may stay closed (saved,
    // not changed, or the changes discarded); on Cancel it is shown again.
    bool reportClosed();
    bool saveReport(const QString &file);

    const Exports &api_;
    QWidget *panel_ = nullptr;
    EditorHandle report_ = nullptr;
    EditorHandle document_ = nullptr;
    int count_ = 0;
};

}  // namespace demo
