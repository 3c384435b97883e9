// The viewer's two editors of the editor library and the RTF that goes
// through them: the report editor, a floating window holding the record's
// report, and the document editor, docked into the picture area, which shows
// a document item (".rtf") and turns a pasted text into RTF.
//
// The window holds one Editors from before start to finish; the handles
// are null until open() and after close(), and every call on a null handle
// does nothing (the library's rule), so a viewer whose library could not
// open them goes on without.
#pragma once

#include "libraries.h"
#include "record/open_record.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace imagora {

class Editors : public QObject {
    Q_OBJECT
public:
    // `log` takes the lines for the program's log.
    Editors(const Api &api, std::function<void(const QString &)> log);
    ~Editors() override;

    // Opens the report editor (floating, over `application`, at most
    // `reportMaxLines` lines, with its formatting and phrase controls) and
    // the document editor (docked into `documentPanel`, formatting only, no
    // status bar), both speaking the program's language through `tx`.
    void open(QWidget *application, QWidget *documentPanel, int reportMaxLines,
              const std::function<QString(int, const char *)> &tx);
    // Closes both; the library writes the report window's place.
    void close();
    EditorHandle report() const { return report_; }
    EditorHandle document() const { return document_; }

    // ---- The report

    QByteArray reportRtf() const;
    // Replaces the report; the editor counts it as unchanged.
    void setReportRtf(const QByteArray &rtf);
    // The report as plain text, for the header record.
    QByteArray reportText() const;
    // The report as it is now is the one loaded or saved: the close
    // question compares with it.
    void keepReportAsLoaded();
    // After a save to the database the report is also unchanged for the editor.
    void reportSaved();
    // Whether the report differs from the one kept as loaded (remembered
    // for the next toggleReport).
    bool reportChangedSinceLoaded();
    // F11: shows the report window, in front with the keyboard, or hides
    // it. A window that would cover `avoid` (the tool bar, in global
    // coordinates) opens at `placeFor(its size)`.
    void toggleReport(const QRect &avoid, const std::function<QPoint(QSize)> &placeFor, const QString &caption);
    // The report editor's top-level window (the library's), if open.
    QWidget *reportWindow() const;

    // ---- The document

    // Shows the RTF file `path` in the document editor, filling a panel of
    // `size`, as the document of item `index`.
    void showDocument(const QString &path, int index, QSize size);
    // The items are going: no document is shown any more.
    void forgetDocument() { documentShown_ = -1; }
    // Writes the document shown back into its file in `workFolder` when the
    // user changed it; afterwards none is shown.
    void storeDocument(const QString &workFolder, const std::vector<Item> &items);
    // `text` (RTF when `rich`, else plain text in the library's code page)
    // as the RTF the document editor writes of it; the editor then holds it.
    QByteArray documentRtf(QByteArray text, bool rich);

protected:
    bool event(QEvent *event) override;

private:
    // The editor's text as RTF, or as plain text.
    QByteArray textOf(EditorHandle editor, bool asRtf) const;

    const Api &api_;
    std::function<void(const QString &)> log_;
    EditorHandle report_ = nullptr;
    EditorHandle document_ = nullptr;
    int documentShown_ = -1;       // the item whose document the document editor holds
    bool reportModified_ = false;  // as the report editor last told
    QByteArray reportAsLoaded_;
};

}  // namespace imagora
