// The print window: the selected printer (its name shortened from the left
// to fit), the printer set-up through the print dialog, the options
// (remember the printer, invert, foil blend, marks) and the buttons Print
// and Cancel. Print runs the job for the current item on a thread of its
// own (print/print_task.h) while the window stays up and counts the pages;
// Cancel (or Escape) aborts the job after its current page, and the window
// closes when the job is over. Without a running job Cancel and Escape close
// the window. The job prints its own copy of the item, so the main window
// may go on meanwhile; closing the print window, or destroying it, cancels
// the job and waits for it.
//
// The printers are the print system's and the PDF printer, which asks for
// its file when a job starts. A printer that cannot be queried gives the
// message of text 46, logged with the number 180 (opening the window) or
// 181 (setting up or running a job).
#pragma once

#include "print/job.h"
#include "print/print_task.h"
#include "record/settings.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace imagora {

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    using Text = std::function<QString(int, const char *)>;
    PrintDialog(QWidget *parent, Settings &settings, const Text &tx);
    ~PrintDialog() override;

    // Shows the window at its stored place; with a printer that cannot be
    // queried text 46 instead. Whether it is shown.
    bool openWindow();
    // Invert and marks do not apply to documents.
    void setDocumentItem(bool document);
    void selectPrinter(const QString &name);
    const QString &printerName() const { return printer_; }
    // The shortened name the window shows.
    QString shownPrinterName() const;
    bool printing() const { return task_.running(); }
    // The outcome of the last job.
    const PrintResult &lastResult() const { return last_; }
    // The printer and the place into the settings (the options go there
    // as they change).
    void store();

    // Starts printing the current item (the Print button); the outcome is
    // logged and worded when the job is over.
    void print();
    // Aborts the running job after its current page.
    void cancel();
    // Cancels the running job and waits for it; its outcome is logged and
    // worded before this returns.
    void stop();
    // The running job, for a look at its stop flag.
    const PrintTask &task() const { return task_; }

    // What to print, with the options as the settings hold them; nothing
    // when there is no item. The job's own copy: it runs on another thread,
    // so nothing in it may call back into a window (recordText).
    std::function<std::optional<PrintContent>()> content;
    // The PDF printer's file, offered as offeredPdfFile(); empty: no job.
    // ".pdf" is added to a name without it. Tests set it.
    std::function<QString()> askPdfFile;
    // The file the last PDF job offered: the set-up's file, else the
    // patient's name and date (offeredPdfName) in the folder of the last
    // PDF file, at first the user's documents.
    const QString &offeredPdfFile() const { return pdfOffer_; }
    // The printer set-up on `printer`; whether it was accepted.
    std::function<bool(QPrinter &)> askSetup;
    // A line for the log with its number, and a message for the user.
    std::function<void(int, const QString &)> logLine;
    std::function<void(const QString &)> showMessage;

    QPushButton *printButton() const { return print_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *setupButton() const { return setup_; }
    QCheckBox *rememberBox() const { return remember_; }
    QCheckBox *invertBox() const { return invert_; }
    QCheckBox *blendBox() const { return blend_; }
    QCheckBox *marksBox() const { return marks_; }
    // The pages printed of the running job.
    QProgressBar *progressBar() const { return progress_; }

    // Cancel and Escape: abort the running job, else close the window.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Logs and words the outcome of the job, then closes the window unless
    // it failed.
    void jobDone(const PrintResult &result);
    void note(int number, const QString &line) const;
    void setUp();
    void refuse(int number, const QString &why);
    void updateState();
    QPrinter *systemPrinter();

    Settings &settings_;
    Text tx_;
    QString printer_;
    std::unique_ptr<QPrinter> system_;   // the selected printer of the print system
    QString pdfSuggestion_;              // a file the set-up dialog chose
    QString pdfOffer_;                   // the file askPdfFile offers
    QString pdfFolder_;                  // the folder of the last PDF file
    PrintTask task_;                     // the job; it may use system_ while it runs
    QString jobPlace_;                   // the running job's printer or file, as the log names it
    PrintResult last_;
    QLineEdit *name_ = nullptr;
    QPushButton *setup_ = nullptr;
    QCheckBox *remember_ = nullptr;
    QCheckBox *invert_ = nullptr;
    QCheckBox *blend_ = nullptr;
    QCheckBox *marks_ = nullptr;
    QPushButton *print_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QProgressBar *progress_ = nullptr;
};

}  // namespace imagora
