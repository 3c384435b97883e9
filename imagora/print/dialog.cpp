/*
 * Builds the print window and runs jobs from it. The constructor lays out the printer box, the
 * option boxes (bound live to the settings), a page counter and the buttons, then selects the
 * remembered or default printer. selectPrinter and updateState keep the shown name, its tooltip,
 * the enabled buttons and the counter in step with printer_ and with whether task_ runs. print
 * takes the item from content, resolves the system printer or a PDF file and hands both to task_;
 * the task's signals move the counter and end in jobDone, which logs the outcome and hides the
 * window unless the job failed. reject, closeEvent and stop turn Cancel, Escape and closing into
 * cancelling or waiting for a running job.
 */
#include "print/dialog.h"

#include "window/file_ask.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QStandardPaths>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace imagora {

namespace {

// `text` cut from the left to fit `width`, the cut marked with "...".
QString shortenedFromLeft(const QString &text, const QFontMetrics &metrics, int width)
{
    // A name that fits is shown whole, and its tooltip is then the same text.
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // One more character is dropped from the left each round until "..." and the rest fit, so the
    // end of the name stays readable; when only three characters fit after the dots, "HallPrinter"
    // becomes "...ter".
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
        const QString shown = "..." + text.mid(cut);
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    // When not even "..." and one character fit, only the dots are shown, even if they are wider
    // than `width`.
    return "...";
}

}  // namespace

PrintDialog::PrintDialog(QWidget *parent, Settings &settings, const Text &tx)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), settings_(settings), tx_(tx)
{
    setObjectName("TFormPrint");
    setWindowTitle(tx(5, "Print"));
    auto *grid = new QGridLayout(this);

    auto *printer = new QGroupBox(" " + tx(59, "Printer") + " ", this);
    auto *printerGrid = new QVBoxLayout(printer);
    name_ = new QLineEdit(printer);
    name_->setObjectName("EditPrinter");
    name_->setReadOnly(true);
    name_->setMinimumWidth(260);
    setup_ = new QPushButton(tx(60, "Printer &setup..."), printer);
    remember_ = new QCheckBox(tx(61, "Remember the chosen printer"), printer);
    printerGrid->addWidget(name_);
    printerGrid->addWidget(setup_);
    printerGrid->addWidget(remember_);

    auto *options = new QGroupBox(" " + tx(66, "Options") + " ", this);
    auto *optionRow = new QVBoxLayout(options);
    invert_ = new QCheckBox(tx(62, "Inverted print"), options);
    blend_ = new QCheckBox(tx(63, "Print with the foil"), options);
    marks_ = new QCheckBox(tx(64, "Print marks"), options);
    for (QCheckBox *box : {invert_, blend_, marks_})
        optionRow->addWidget(box);

    print_ = new QPushButton(tx(65, "&Print"), this);
    print_->setDefault(true);
    cancel_ = new QPushButton(tx(36, "&Cancel"), this);
    // Enter prints wherever the focus is; no other button takes it over.
    for (QPushButton *b : {setup_, cancel_})
        b->setAutoDefault(false);
    grid->addWidget(printer, 0, 0, 1, 3);
    grid->addWidget(options, 1, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    // The pages printed, shown while a job runs: numbers only, in any language.
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressPrint");
    progress_->setFormat("%v / %m");
    progress_->hide();
    grid->addWidget(progress_, 2, 0, 1, 3);
    grid->addWidget(print_, 3, 1);
    grid->addWidget(cancel_, 3, 2);

    // Each box starts from the settings and writes back on every toggle, so store() has only the
    // printer and the window's place left to save.
    remember_->setChecked(settings_.rememberPrinter);
    invert_->setChecked(settings_.invertPrint);
    blend_->setChecked(settings_.brightPrint);
    marks_->setChecked(settings_.maskPrint);
    connect(remember_, &QCheckBox::toggled, this, [this](bool on) { settings_.rememberPrinter = on; });
    connect(invert_, &QCheckBox::toggled, this, [this](bool on) { settings_.invertPrint = on; });
    connect(blend_, &QCheckBox::toggled, this, [this](bool on) { settings_.brightPrint = on; });
    connect(marks_, &QCheckBox::toggled, this, [this](bool on) { settings_.maskPrint = on; });
    connect(setup_, &QPushButton::clicked, this, &PrintDialog::setUp);
    connect(print_, &QPushButton::clicked, this, &PrintDialog::print);
    connect(cancel_, &QPushButton::clicked, this, &PrintDialog::reject);
    // Pages are counted as the task reports them; the end of the job always goes through jobDone,
    // which stop() also calls directly.
    connect(&task_, &PrintTask::printed, this, [this](int pages) { progress_->setValue(pages); });
    connect(&task_, &PrintTask::finished, this, &PrintDialog::jobDone);

    // The default asks with a save dialog that opens at pdfOffer_, which print() sets just before
    // calling it; tests replace this and askSetup.
    askPdfFile = [this] { return askFile(this, FileAsk::Save, pdfOffer_, "PDF (*.pdf)", "pdf"); };
    // The system print dialog runs modally on the given QPrinter and changes it in place.
    askSetup = [this](QPrinter &target) { return QPrintDialog(&target, this).exec() == QDialog::Accepted; };

    // The remembered printer when it is still there, else the default one.
    const bool remembered = settings_.rememberPrinter && printerNames().contains(settings_.printer);
    selectPrinter(remembered ? settings_.printer : defaultPrinterName());
}

// A running job is stopped by the task's destructor, before the printer it
// uses goes.
PrintDialog::~PrintDialog() = default;

void PrintDialog::selectPrinter(const QString &name)
{
    printer_ = name;
    updateState();
}

QString PrintDialog::shownPrinterName() const { return name_->text(); }

void PrintDialog::updateState()
{
    // The room is the edit's width less both frame edges and 8 more pixels; a width of 260 with a
    // 2-pixel frame leaves 260 - 4 - 8 = 248. It depends on the width, so a resize or opening the
    // window shortens the name again.
    const int room = name_->width() - 2 * name_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 8;
    name_->setText(shortenedFromLeft(printer_, name_->fontMetrics(), room));
    name_->setToolTip(printer_);
    // Set-up and remember are locked during a job because the job may use system_, which setUp
    // would replace.
    print_->setEnabled(!printer_.isEmpty() && !printing());
    for (QWidget *w : {static_cast<QWidget *>(setup_), static_cast<QWidget *>(remember_)})
        w->setEnabled(!printing());
    progress_->setVisible(printing());
}

void PrintDialog::setDocumentItem(bool document)
{
    // The options' settings stay as they are; only the boxes are locked.
    invert_->setEnabled(!document);
    marks_->setEnabled(!document);
}

void PrintDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    updateState();
}

void PrintDialog::store()
{
    settings_.printer = printer_;
    // The place is kept only while the window is shown.
    if (isVisible())
        settings_.printPlace = pos();
}

bool PrintDialog::openWindow()
{
    // The PDF printer needs no query; any other printer must answer, else the window stays closed
    // and the refusal is logged with 180.
    if (printer_ != pdfPrinterName() && !printerAnswers(printer_)) {
        refuse(180, "the printer \"" + printer_ + "\" cannot be queried");
        return false;
    }
    // The point (-1, -1) means no stored place, and the window opens where the window system puts
    // it.
    if (settings_.printPlace != QPoint(-1, -1))
        move(settings_.printPlace);
    show();
    raise();
    updateState();
    return true;
}

void PrintDialog::note(int number, const QString &line) const
{
    if (logLine)
        logLine(number, line);
}

void PrintDialog::refuse(int number, const QString &why)
{
    // The user sees only text 46; the log line adds the number and the reason.
    const QString text = tx_(46, "The printer is not available.");
    note(number, text + " " + why);
    if (showMessage)
        showMessage(text);
}

QPrinter *PrintDialog::systemPrinter()
{
    // A printer that has gone away gives null even when system_ still holds it.
    if (!printerAnswers(printer_))
        return nullptr;
    // system_ is built again when there is none, when setUp last made it a PDF printer, or when
    // another printer is selected; otherwise it is kept, so choices made in the set-up dialog
    // reach the job.
    if (!system_ || system_->outputFormat() != QPrinter::NativeFormat || system_->printerName() != printer_)
        system_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printer_), QPrinter::HighResolution);
    return system_->isValid() ? system_.get() : nullptr;
}

void PrintDialog::setUp()
{
    // For the PDF printer the set-up works on a fresh PDF-format QPrinter holding the file last
    // chosen, which also makes systemPrinter build a new one for the next real printer.
    const bool pdf = printer_ == pdfPrinterName();
    QPrinter *target = pdf ? nullptr : systemPrinter();
    if (!pdf && !target) {
        refuse(181, "the printer \"" + printer_ + "\" cannot be set up");
        return;
    }
    if (pdf) {
        system_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        system_->setOutputFormat(QPrinter::PdfFormat);
        system_->setOutputFileName(pdfSuggestion_);
        target = system_.get();
    }
    if (!askSetup || !askSetup(*target))
        return;
    // When the user switched the dialog to PDF output, its file becomes the suggestion for the
    // next job and the PDF printer is selected; otherwise the printer chosen in the dialog is
    // selected.
    if (target->outputFormat() == QPrinter::PdfFormat) {
        pdfSuggestion_ = target->outputFileName();
        selectPrinter(pdfPrinterName());
        return;
    }
    selectPrinter(target->printerName());
}

void PrintDialog::print()
{
    // A second Print while a job runs does nothing.
    if (printing())
        return;
    // Without an item only the log hears of it; last_ stays as it was.
    std::optional<PrintContent> page = content ? content() : std::nullopt;
    if (!page) {
        note(100, "Print: no item, nothing printed");
        return;
    }
    const bool pdf = printer_ == pdfPrinterName();
    QPrinter *system = pdf ? nullptr : systemPrinter();
    if (!pdf && !system) {
        last_ = {PrintOutcome::Failed, "the printer \"" + printer_ + "\" cannot be queried"};
        refuse(181, last_.error);
        return;
    }
    if (pdf) {
        // The folder is found once: the user's documents, else the home folder when there is no
        // such folder.
        if (pdfFolder_.isEmpty()) {
            pdfFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (pdfFolder_.isEmpty() || !QFileInfo(pdfFolder_).isDir())
                pdfFolder_ = QDir::homePath();
        }
        // A file chosen in the set-up wins over the name made from the patient and date.
        pdfOffer_ = pdfSuggestion_.isEmpty() ? offeredPdfName(pdfFolder_, page->header) : pdfFileName(pdfSuggestion_);
    }
    // The answer gets ".pdf" added; an empty answer means no file, and the job ends Cancelled
    // without starting.
    const QString file = pdf && askPdfFile ? pdfFileName(askPdfFile()) : QString();
    if (pdf && file.isEmpty()) {
        last_ = {PrintOutcome::Cancelled, "no file chosen"};
        return;
    }
    if (pdf)
        pdfFolder_ = QFileInfo(file).absolutePath();

    // The job owns its copy of the item; the printer stays the job's until
    // it is over (the set-up is disabled meanwhile).
    jobPlace_ = pdf ? "the PDF file " + file : "the printer \"" + printer_ + "\"";
    // The range is at least 1, since a range of 0 to 0 would make the bar a busy indicator instead
    // of a count.
    progress_->setRange(0, std::max(1, page->pages));
    progress_->setValue(0);
    const QString title = page->header.version;
    // For a real printer `file` is empty and `system` set; for the PDF printer `system` is null
    // and `file` names the target.
    task_.start(std::move(*page), title, file, system);
    // printing() is now true, so this locks the buttons and shows the counter.
    updateState();
}

void PrintDialog::jobDone(const PrintResult &result)
{
    last_ = result;
    // The printer is stored at the end of every job, whatever its outcome.
    settings_.printer = printer_;
    updateState();
    switch (last_.outcome) {
    case PrintOutcome::Printed:
        note(100, "Printed on " + jobPlace_);
        break;
    case PrintOutcome::Cancelled:
        note(100, "Print on " + jobPlace_ + " cancelled; nothing printed");
        break;
    case PrintOutcome::Failed:
        // A failed job shows text 46 and leaves the window up for another try.
        refuse(181, "Print on " + jobPlace_ + " failed: " + last_.error);
        return;
    }
    hide();
}

void PrintDialog::cancel()
{
    // Only asks the job to stop; jobDone follows later through the finished signal.
    task_.cancel();
}

void PrintDialog::stop()
{
    // Waits for the job and passes its result straight on, so the outcome is logged before this
    // returns; without a job nothing happens.
    if (printing())
        jobDone(task_.stop());
}

void PrintDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window waits for a running job.
    stop();
    QDialog::closeEvent(event);
}

void PrintDialog::reject()
{
    // During a job Cancel and Escape only cancel it; the window then closes from jobDone.
    if (printing()) {
        cancel();
        return;
    }
    store();
    hide();
}

}  // namespace imagora
