// The collector's window: the contact fields, the comment, the output
// choice, the progress bar and message line, and the buttons that
// collect, view, save and send the report. The report and the upload run
// on a thread of their own (window/background_job.h); the bar, the message
// line and the stage texts follow them by queued signals. While they run
// the window's controls and its help are disabled, Escape aborts them, and
// closing the window stops them and waits for them.
//
// The send button is shown only when a server is set
// (delivery/settings.h). View and explore use the desktop's opener and
// say so when it is missing. Escape asks before it drops what was typed.
// The utilities menu offers the desktop's log viewer and
// hardware-information program where they are installed. F1 and the help
// button show harvo's help in the window's language with the desktop's
// browser. Every text comes from the text table of the window's language
// (window/texts.h).
#pragma once

#include "delivery/settings.h"
#include "delivery/upload.h"
#include "output/file_names.h"
#include "output/writer.h"
#include "window/background_job.h"
#include "window/texts.h"

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace harvo {

// What the command line gives the window.
struct FormOptions {
    Language language = Language::English;
    QString customer;             // "/u:" and "/w:"
    bool contactsRequired = true; // without "/ce"
    bool askPersonalData = false; // "/pd"
    TextForm form = TextForm::Utf16; // "/utf8" or the setting ReportUtf8
};

// The options of the process's command line.
FormOptions formOptionsFromCommandLine();

class CollectorWindow : public QDialog {
public:
    explicit CollectorWindow(const FormOptions &options, QWidget *parent = nullptr);
    ~CollectorWindow() override;

    // The buttons' routines. Collect and send start their work and return;
    // busy() tells when it is over.
    void collect();
    void view();
    void save();
    void send();
    // The names of the report's and the upload's threads.
    static constexpr const char *kReportThread = "harvo report";
    static constexpr const char *kUploadThread = "harvo upload";
    // Whether a report or an upload is running.
    bool busy() const { return work_.running(); }
    // Copies the report to `path` and shows where it went; false when the
    // copy failed.
    bool saveTo(const QString &path);

    // Sets the bar to `percent` (0..100) and the message line: the percent,
    // above 100 the completion text, or `text` when given.
    void setProgress(int percent, const QString &text = {});

    // Shows the help file of the window's language with the desktop's
    // browser; when the file is missing or no browser took it, a panel says
    // where the file is (or belongs).
    void help();

    // The finished report, empty before the first collect.
    QString workFile() const;

    // Escape: aborts the running work; else closes the window, after asking
    // when something was typed.
    void reject() override;

    QLineEdit *EditCustomer;
    QLineEdit *EditCustomerContact;
    QLineEdit *EditWorker;
    QLineEdit *EditWorkerContact;
    // Each types '@' into the contact field beside it.
    QToolButton *ButtonAtCustomerContact;
    QToolButton *ButtonAtWorkerContact;
    QPlainTextEdit *MemoComment;
    QCheckBox *ChBoxHtml;
    QCheckBox *ChBoxSysInfo;
    QLabel *LabelInfo;
    QLabel *LabelMsgs;
    QProgressBar *ProgressCollect;
    QPushButton *xcButtStart;
    QPushButton *xcButtShow;
    QPushButton *xcButtSave;
    QPushButton *xcButtUtility;
    QPushButton *xcButtSend;
    QToolButton *xcButtHelp;
    QMenu *PopupUtilities;
    QAction *ActionSysInfo;
    QAction *ActionEventViewer;
    QAction *ActionDxDiag;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool requiredMissing() const;
    // Whether the fields hold more than the window started with.
    bool somethingTyped() const;
    // Opens `target` with the desktop (a folder when `folder`); says why
    // when it cannot.
    void openOnDesktop(const std::string &target, bool folder);
    // The personal-data question; false when it was closed without answer.
    bool askPersonalData();
    void buildUtilities();
    void setReportButtons(bool enabled);
    void setControls(bool enabled);
    // The end of the running work, on the window's thread.
    void workDone();
    void collectDone();
    void sendDone();

    FormOptions options_;
    Texts texts_;
    ReportNames names_;
    DeliverySettings delivery_;
    bool reported_ = false;
    bool removePersonalData_ = true;
    bool abortRequested_ = false;
    // The running work and what it leaves for the window: written on the
    // work's thread, read once it is over.
    enum class Work { None, Collect, Send };
    Work running_ = Work::None;
    bool collected_ = false;
    SendResult sent_;
    BackgroundJob work_;  // last: it stops the work before the rest goes
};

}  // namespace harvo
