// The viewer's main window: the tool bar, the patient strip with the
// examination list, the item list with the picture area, the item counter
// and the status line. It arranges the widgets and hands the work to its
// parts: the open record (loading, saving, the work folder), the picture
// view and tools, the video player, the editors, the print window.
#pragma once

#include "libraries.h"
#include "print/page.h"
#include "record/folder_watch.h"
#include "record/item_view.h"
#include "record/marks_kept.h"
#include "record/open_record.h"
#include "record/settings.h"
#include "window/editors.h"
#include "window/mark_history.h"
#include "window/program.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QListWidget;
class QMenu;
class QScrollBar;
class QStackedWidget;
class QToolButton;

namespace imagora {
class DicomControl;
class DicomHeaderCache;
class FrameStepper;
class FullScreen;
class ThumbnailStrip;
class ItemPresenter;
class OtherPatients;
class PictureView;
class PictureTools;
class PrintDialog;
class SettingsDialog;
class VideoPlayer;
struct RecordPatient;
}

namespace imagora {

struct Startup {
    ProgramIdentity program;
    bool connected = false;       // "/dex": working on the database program's current record
    QString settingsFile;
    QString workFolder;
    Settings settings;
};

class ViewerWindow : public QWidget {
    Q_OBJECT
public:
    ViewerWindow(const Api &api, Startup startup);
    ~ViewerWindow() override;

    // Opens the header and registers (connected mode), opens the editors,
    // loads the record or the acquisition folder and applies the stored
    // placement.
    void start();

    // The commands of the tool bar and its menu.
    bool saveToDatabase();
    bool saveToFile(const QString &file);
    bool loadFromFile(const QString &file);
    void askDatabase();
    void toggleReport();
    // F1: the help file of the language in the desktop's browser; when it is
    // missing or no program opens it, a message says where it is.
    void showHelp();
    // Pastes a bitmap (as a ".bmp" file) or a text (as an ".rtf" document)
    // from the clipboard into the record; the new file's name, empty when
    // the clipboard held neither.
    QString paste();
    // Copies the current item's file to `file`, with the item's extension.
    bool saveCurrentItem(const QString &file);
    void selectItem(int index);
    void next();
    void previous();
    // PageDown and PageUp: the next or previous frame of the stack on
    // screen; past its end, the next or previous item that is no part of
    // it (as next() and previous() for an item without a stack).
    void nextFrame();
    void previousFrame();
    // Ctrl+Z and Ctrl+Y: the current item's last change of its marks,
    // curves, measurements or view (a turn or flip).
    void undoMarks();
    void redoMarks();
    // Turns or flips the current picture (Ctrl+R, Ctrl+L, Ctrl+Shift+H,
    // Ctrl+Shift+V); its view is saved with the record and can be undone.
    // Other kinds of item stay as they are.
    void stepView(ViewStep step);

    // What the window shows.
    QStringList itemNames() const;
    int currentIndex() const { return record_.current(); }
    const std::vector<Item> &items() const { return record_.items(); }
    bool saveChanges() const { return record_.changed(); }
    bool saveAllowed() const { return !record_.unreadable(); }
    QString patientText() const;
    QString birthNumberText() const;
    QString statusText() const;
    QString counterText() const;
    QString zoomText() const;
    // What the last save did ("Saved to the database at 10:42"); empty
    // before the first save of a record and after a failed one.
    QString savedText() const;
    EditorHandle reportEditor() const { return editors_.report(); }
    PictureView *pictureView() const { return still_; }
    PictureTools *pictureTools() const { return tools_; }
    VideoPlayer *player() const { return player_; }
    DicomControl *dicom() const { return dicom_; }
    // The stack of frames of the DICOM item on screen and its slider.
    FrameStepper *frames() const { return stepper_; }
    SettingsDialog *settingsDialog() const { return set_; }
    ThumbnailStrip *thumbnailStrip() const { return strip_; }
    FullScreen *fullScreen() const { return fullScreen_; }
    // Ctrl+T: shows or hides the thumbnail strip, kept in the settings.
    void setThumbnailsShown(bool shown);
    // Shows the settings window when hidden, hides it when shown (F12).
    void toggleSettings();
    // The same for the print window (F6), which prints the current item.
    void togglePrint();
    PrintDialog *printDialog() const { return print_; }
    // The printed page of the current item; nothing without items.
    std::optional<PrintContent> printContent() const;
    const QString &workFolder() const { return startup_.workFolder; }
    QString examination() const;
    // The version label at the right of the tool bar; a click shows the
    // about window.
    QString versionText() const;
    void showAbout();
    // The last message shown to the user (they are shown without waiting).
    const QString &lastMessage() const { return lastMessage_; }

    // The report as RTF; replaces the report editor's text.
    QByteArray reportRtf() const { return editors_.reportRtf(); }
    void setReportRtf(const QByteArray &rtf) { editors_.setReportRtf(rtf); }

    // The save question at close (Yes, No or Cancel) and the file a save in
    // stand-alone mode goes to (empty: cancelled). Tests replace them.
    std::function<QMessageBox::StandardButton()> askSave;
    std::function<QString()> askRecordFile;
    // Whether a record with items of another patient is saved (Yes), asked
    // once per such item with the text naming them. Tests replace it.
    std::function<bool(const QString &)> askOtherPatient;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildPictureView();
    QWidget *buildToolBar();
    QWidget *buildPatientStrip();
    QWidget *buildItemArea();
    QWidget *buildPlayerControls();
    QLayout *buildStatusLine();
    void connectCommands();
    void setKindPictures();
    void buildMenu();
    // The thumbnail strip, turning and flipping, full screen (photo_commands.cpp).
    void buildPhotoTools();
    // The record's items into the thumbnail strip.
    void showThumbnails();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void log(const QString &text) const;
    QString tx(int number, const char *fallback) const;
    // A warning box with the text `number` (and `detail` on a line of its
    // own), captioned with the text `caption` or the window's title.
    void showMessage(int number, const char *fallback, const QString &detail = {}, int caption = 0);
    // A warning box with `text`, captioned `title` or the window's title.
    void showText(const QString &text, const QString &title = {});
    // The presenters of the kinds of item, made once the widgets are.
    void wirePresenters();
    ItemPresenter &presenterFor(ItemKind kind);
    RecordPatient recordPatient() const;
    // Marks the listed DICOM items of another patient and warns of those
    // not warned of yet.
    void markOtherPatients();
    // False when the user declines saving items of another patient.
    bool otherPatientsSaveAllowed();
    void showItemCounter();
    // An undo (`back`) or redo of the current item, shown: a view put back
    // turns the picture, its marks and its thumbnail.
    void moveInHistory(bool back);
    void buildFrameStepper();
    // Past the stack on screen, `by` items on that is no part of it.
    void leaveStack(int by);
    // The patient of the header record into the record and the patient strip.
    void readPatient();
    void showPatient();
    // The outcome of the last save in the status line; empty hides it.
    void showSaved(const QString &text);
    void loadFromDatabase();
    // Takes the items of `read` (their data moves into the item list) and
    // the report; a block that could not be read is told.
    bool takeRecord(ReadResult &read, bool fromDatabase);
    void loadFolder(const QString &folder, const QString &select, bool fromAcquisition);
    void onWatchTick(const QStringList &files);
    void storeDocument();
    // How an item comes on screen: selected by the user, or as a step
    // through the stack on screen, which the frame stepper tells in the
    // log where it rests (one line, not one per picture of a cine).
    enum class Selection { User, Step };
    void selectItem(int index, Selection how);
    void showCurrent(Selection how = Selection::User);
    // The log line of a selection: the item's index and name.
    void logSelection(int index) const;
    void selectExamination(const QString &name);
    void updateButtons();
    void setCaption(const QString &extra);
    void applyPlacement();
    int titleBarHeight() const;
    void startAcquisition();
    void clearWorkItems();
    // False when the user cancels the close at the save question or the save fails.
    bool saveBeforeClose();
    void finish();
    void writeSettingsFile();
    void settingsDone(bool stored, bool reload);
    void openPacs();

    const Api &api_;
    Startup startup_;
    QString caption_;
    TavroWindow window_ = 0;
    bool headerOpen_ = false;
    Editors editors_;

    OpenRecord record_;

    FolderWatch watch_;
    QString lastMessage_;
    bool finished_ = false;

    QToolButton *help_ = nullptr;
    QToolButton *save_ = nullptr;
    QToolButton *load_ = nullptr;
    QToolButton *reportButton_ = nullptr;
    QToolButton *paste_ = nullptr;
    QAction *loadDatabase_ = nullptr;
    QAction *saveDatabase_ = nullptr;
    QAction *saveFile_ = nullptr;
    QAction *saveItem_ = nullptr;
    QLabel *patient_ = nullptr;
    QLabel *birth_ = nullptr;
    QComboBox *exams_ = nullptr;
    QListWidget *list_ = nullptr;
    QStackedWidget *screen_ = nullptr;
    PictureView *still_ = nullptr;
    PictureTools *tools_ = nullptr;
    SettingsDialog *set_ = nullptr;
    class PacsDialog *pacs_ = nullptr;
    QToolButton *settingsButton_ = nullptr;
    QToolButton *printButton_ = nullptr;
    PrintDialog *print_ = nullptr;
    MarksKept marksAtSettings_;   // marks of the items when the settings window opened
    QWidget *documentPanel_ = nullptr;
    QToolButton *prev_ = nullptr;
    QToolButton *next_ = nullptr;
    QLabel *counter_ = nullptr;
    QToolButton *repeat_ = nullptr;
    QScrollBar *videoBar_ = nullptr;
    VideoPlayer *player_ = nullptr;
    DicomControl *dicom_ = nullptr;
    FrameStepper *stepper_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *zoom_ = nullptr;
    QLabel *saved_ = nullptr;
    int examChoice_ = 0;          // the examination last selected, for the settings
    std::pair<QString, int> frameAtSettings_;  // the video stepped when the settings opened, its frame
    MarkHistory history_;
    QLabel *logo_ = nullptr;
    ThumbnailStrip *strip_ = nullptr;
    FullScreen *fullScreen_ = nullptr;
    QMenu *viewMenu_ = nullptr;       // turn and flip, in the picture's menu
    QAction *thumbnails_ = nullptr;

    // Showing the items: the DICOM items' headers (read once for the guard
    // and the stack), the guard against DICOM items of another patient,
    // one presenter per kind, and the one showing now.
    std::unique_ptr<DicomHeaderCache> headers_;
    std::unique_ptr<OtherPatients> others_;
    struct Presenters;
    std::unique_ptr<Presenters> presenters_;
    ItemPresenter *shownPresenter_ = nullptr;
};

}  // namespace imagora
