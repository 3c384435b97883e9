// The viewer's main window: the tool bar, the patient strip with the
// examination list, the item list with the picture area, the item counter
// and the status line; and the record behind it: the items of the open
// record in the work folder, loaded from the record database, a record
// file or the acquisition folder, and saved back.
#pragma once

#include "binding.h"
#include "folder_watch.h"
#include "print_page.h"
#include "program.h"
#include "record_data.h"
#include "settings.h"

#include <QDateTime>
#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollBar;
class QStackedWidget;
class QToolButton;

namespace imagora {
class PictureView;
class PictureTools;
class PrintForm;
class SetForm;
class VideoPlayer;
}

namespace imagora {

struct Startup {
    ProgramIdentity program;
    bool connected = false;       // "/dex": working on the database program's current record
    QString settingsFile;
    QString workFolder;
    Settings settings;
};

// One file of the open record.
struct Item {
    QString name;
    char type = '1';
    double created = 0;
    double written = 0;
    MarkTable marks{};
    CurveBlock curves = emptyCurves();
    std::vector<uint8_t> loaded;  // the bytes as loaded from a record, kept for a save
};

class CtrlForm : public QWidget {
    Q_OBJECT
public:
    CtrlForm(const Api &api, Startup startup);
    ~CtrlForm() override;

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
    // Pastes a bitmap (as a ".bmp" file) or a text (as an ".rtf" document)
    // from the clipboard into the record; the new file's name, empty when
    // the clipboard held neither.
    QString paste();
    // Copies the current item's file to `file`, with the item's extension.
    bool saveCurrentItem(const QString &file);
    void selectItem(int index);
    void next();
    void previous();

    // What the window shows.
    QStringList itemNames() const;
    int currentIndex() const { return current_; }
    const std::vector<Item> &items() const { return items_; }
    bool saveChanges() const { return saveChanges_; }
    bool saveAllowed() const { return !unreadable_; }
    QString patientText() const;
    QString birthNumberText() const;
    QString statusText() const;
    QString counterText() const;
    EditorHandle reportEditor() const { return report_; }
    PictureView *pictureView() const { return still_; }
    PictureTools *pictureTools() const { return tools_; }
    VideoPlayer *player() const { return player_; }
    SetForm *setForm() const { return set_; }
    // Shows the settings window when hidden, hides it when shown (F12).
    void toggleSettings();
    // The same for the print window (F6), which prints the current item.
    void togglePrint();
    PrintForm *printForm() const { return print_; }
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
    QByteArray reportRtf() const;
    void setReportRtf(const QByteArray &rtf);

    // The save question at close (Yes, No or Cancel) and the file a save in
    // stand-alone mode goes to (empty: cancelled). Tests replace them.
    std::function<QMessageBox::StandardButton()> askSave;
    std::function<QString()> askRecordFile;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildWindow();
    void buildMenu();
    QString freePasteName(const QString &extension) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void log(const QString &text) const;
    QString tx(int number, const char *fallback) const;
    // A warning box with the text `number` (and `detail` on a line of its
    // own), captioned with the text `caption` or the window's title.
    void showMessage(int number, const char *fallback, const QString &detail = {}, int caption = 0);
    // A warning box with `text`, captioned `title` or the window's title.
    void showText(const QString &text, const QString &title = {});
    QString showVideo(Item &item, const QString &path);
    void showItemCounter();
    void readPatient();
    void writeHeaderItems();
    void loadFromDatabase();
    // Takes the items of `read` (their data moves into the item list).
    bool takeRecord(ReadResult &read, bool fromDatabase);
    void loadFolder(const QString &folder, const QString &select, bool fromAcquisition);
    void onWatchTick(const QStringList &files);
    std::optional<std::vector<uint8_t>> buildBlock(BlockForm form, int64_t leading);
    void storeDocument();
    void showCurrent();
    void selectExamination(const QString &name);
    void updateButtons();
    void setCaption(const QString &extra);
    void applyPlacement();
    void startAcquisition();
    void clearWorkItems();
    void deleteAcquiredFiles();
    void finish();
    void settingsDone(bool stored, bool reload);

    const Api &api_;
    Startup startup_;
    QString caption_;
    TavroWindow window_ = 0;
    bool headerOpen_ = false;
    EditorHandle report_ = nullptr;
    EditorHandle document_ = nullptr;
    int documentShown_ = -1;

    std::vector<Item> items_;
    int current_ = -1;
    bool saveChanges_ = false;
    bool reportModified_ = false;
    bool unreadable_ = false;    // the stored record could not be read: never saved over
    bool fromAcquisition_ = false;
    QByteArray reportAsLoaded_;
    QString storedTitle_;        // the examination name in the record data
    QDateTime recordTime_;
    double reportCreated_ = 0;
    double reportWritten_ = 0;
    QString surname_, firstName_, birthNumber_;
    uint8_t gender_ = 0;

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
    SetForm *set_ = nullptr;
    QToolButton *settingsButton_ = nullptr;
    QToolButton *printButton_ = nullptr;
    PrintForm *print_ = nullptr;
    std::vector<Item> marksAtSettings_;   // marks of the items when the settings window opened
    QWidget *documentPanel_ = nullptr;
    QToolButton *prev_ = nullptr;
    QToolButton *next_ = nullptr;
    QLabel *counter_ = nullptr;
    QToolButton *repeat_ = nullptr;
    QScrollBar *videoBar_ = nullptr;
    VideoPlayer *player_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *logo_ = nullptr;
};

}  // namespace imagora
