// A DICOM item on screen: its picture, or one frame of several, in the
// picture view through the current window and level; the
// right mouse button's drag (horizontal: width, vertical: centre) and
// context menu (CT presets, the file's window, the tags); the tag window
// (F9); the window text of the status line.
#pragma once

#include "dicom/dicom_file.h"
#include "dicom/picture_cache.h"
#include "picture/marks.h"
#include "record/settings.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;

namespace imagora {

class PictureView;

class DicomControl : public QObject {
    Q_OBJECT
public:
    using Text = std::function<QString(int, const char *)>;
    // `menu` is the picture's context menu.
    DicomControl(PictureView *view, QMenu *menu, Text tx, QWidget *window);
    ~DicomControl() override;

    // Reads the DICOM file and shows its first frame with the item's marks.
    // False when it cannot be shown; `picture().error` says why. A file
    // whose picture is kept (`keepPictures`) is not read again.
    bool open(const QString &path, MarkTable *marks, CurveBlock *curves);
    // Keeps the decoded pictures of `files` (the items of the stack on
    // screen) for their next `open`, and lets go of all others.
    void keepPictures(const QStringList &files) { pictures_.keepOnly(files); }
    // Shows frame `frame` (from 0) of the open file in place of the one on
    // screen: same marks, zoom and window; a frame out of range is ignored.
    void showFrame(int frame);
    int frame() const { return frame_; }
    void close();
    bool isOpen() const { return picture_ != nullptr; }
    // Why the last open failed, and the decoder's words for it.
    DicomError error() const { return error_; }
    const QString &detail() const { return detail_; }
    const DicomPicture *picture() const { return picture_.get(); }

    // The window and level of a monochrome item (centre, width).
    DicomWindow window() const { return window_; }
    void setWindow(DicomWindow window);
    // Back to the file's window (or the full range).
    void resetWindow();
    // The next `open` is a step to another item of the same stack: a window
    // the user chose on the picture now shown stays for it, as a doctor
    // expects while stepping through a series; otherwise each item opens
    // in its file's own window.
    void carryWindow();
    // "C 40  W 400"; empty for colour items and when none is open.
    QString windowText() const;

    // The status line's field of the window text.
    QLabel *windowLabel() const { return label_; }
    // The picture's context menu, opened by a right click without a drag;
    // the windows (monochrome items) and the tags come first in it.
    QMenu *menu() const { return menu_; }
    const QList<QAction *> &windowActions() const { return windowActions_; }
    // The user's windows, after the built-in ones in the menu.
    void setUserWindows(const std::vector<WindowPreset> &presets);
    // Shows the tag window of the open item, or hides it when shown.
    void toggleTags();
    QDialog *tagWindow() const { return tags_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyWindow(DicomWindow window, bool quick);
    void showActions();
    void render(bool quick);
    std::function<QImage()> fullFrame() const;
    QImage shownCopy() const;
    void fillTags();

    PictureView *view_;
    Text tx_;
    QWidget *parent_;
    DicomPictureCache pictures_;
    std::shared_ptr<const DicomPicture> picture_;
    std::shared_ptr<std::vector<uint32_t>> table_;
    DicomWindow window_;
    bool windowChosen_ = false;         // window_ is the user's, not the file's
    std::optional<DicomWindow> carried_;    // for the next open only
    int frame_ = 0;                     // the frame on screen
    DicomError error_ = DicomError::None;
    QString detail_;
    QLabel *label_ = nullptr;
    QMenu *menu_ = nullptr;
    QList<QAction *> windowActions_;
    QList<QAction *> userWindows_;      // the user's, also among windowActions_
    QAction *tagsAction_ = nullptr;
    QAction *separator_ = nullptr;
    QDialog *tags_ = nullptr;
    bool dragging_ = false;
    bool pressed_ = false;
    QPoint from_;
    DicomWindow fromWindow_;
};

}  // namespace imagora
