/*
 * Builds the collector's form and runs its two long tasks, the report (buildReport) and the upload
 * (uploadFile), on one BackgroundJob. Only one task runs at a time. collect() and send() copy what
 * the work needs, set running_, and start the job. The job's reported values are read by running_
 * as a percent or a SendStage. Its finished signal reaches workDone(), which hands over to
 * collectDone() or sendDone(). The results come back through collected_ and sent_, which are read
 * only after the thread is joined. A successful collect sets reported_ and names_.work, and view,
 * save and send require both.
 */
#include "window/form.h"

#include "report/builder.h"
#include "report/printers.h"
#include "report/service_log.h"
#include "window/program.h"
#include "window/system_tools.h"
#include "tool/text.h"
#include "tool/system.h"

#include "tavrolib/c00_files.h"
#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_system.h"
#include "tavrolib/c00_time.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c11_shell.h"
#include "tavrolib/c16_errors.h"

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <iterator>
#include <utility>

namespace harvo {

namespace {

using tavro::panels::fromLibrary;
using tavro::panels::toLibrary;

// Values the message panel returns for its first and second button.
constexpr int kFirstButton = 1;
constexpr int kSecondButton = 2;

// The suite's message panel, centred, with up to two buttons.
int panel(int width, int height, const QString &text, const QString &first, const QString &second = {},
          int icon = 3)
{
    // An empty `second` is passed as null, so the panel shows only the first button.
    return C10_UserPanel(0, -1000, -1000, width, height, toLibrary(applicationTitle()).c_str(),
                         toLibrary(text).c_str(), toLibrary(first).c_str(),
                         second.isEmpty() ? nullptr : toLibrary(second).c_str(), nullptr, nullptr, -1, 1, icon);
}

// The memo's lines ended by CR LF, as every report line is.
std::string reportText(const QString &text)
{
    QString lines = text;
    // Folding CR LF to LF first keeps existing pairs from becoming CR CR LF. For example,
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toLibrary(lines);
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The system-information export needs a system of the code 2000 or later.
bool systemInfoAllowed()
{
    return C00_GetWindowsInfo2(1, nullptr, nullptr, nullptr, nullptr, nullptr, 0) >= 2000;
}

QString stageText(SendStage stage, const Texts &texts)
{
    switch (stage) {
    case SendStage::Connecting:
        return texts.connecting;
    case SendStage::Connected:
        return texts.connected;
    case SendStage::Sending:
        return texts.sending;
    case SendStage::Disconnecting:
        return texts.disconnecting;
    }
    // This is reached only for a value outside the enum, which the reported handler can produce
    // through its cast; the empty text then blanks the message line.
    return {};
}

// What the message line shows after an upload.
QString outcomeText(SendOutcome outcome, Scheme scheme, const Texts &texts)
{
    // Sent and NotSent share the filesSent text and differ only in the count, 1 or 0, placed in
    // %1, with the scheme name in %2.
    const QString name = QString::fromLatin1(schemeName(scheme));
    switch (outcome) {
    case SendOutcome::Sent:
        return texts.filesSent.arg(QLocale().toString(1), name);
    case SendOutcome::NotSent:
        return texts.filesSent.arg(QLocale().toString(0), name);
    case SendOutcome::ConnectionFailed:
        return texts.connectionError.arg(name);
    }
    return {};
}

// What the service log keeps of an upload: the same lines in every language,
// for the tools that read the log.
std::string outcomeLogText(SendOutcome outcome, Scheme scheme)
{
    const std::string name = schemeName(scheme);
    switch (outcome) {
    case SendOutcome::Sent:
        return "1 files sended to " + name;
    case SendOutcome::NotSent:
        return "0 files sended to " + name;
    case SendOutcome::ConnectionFailed:
        return name + " connection error...";
    }
    return {};
}

// The window's texts in `language`, which becomes the program's language.
Texts textsIn(Language language)
{
    // The table is loaded only after the language is switched. The constructor calls this in its
    // initializer list, so texts_ is ready before any widget is built.
    useLanguage(language);
    return loadedTexts();
}

// A contact field's label; the table marks every one as required, so the
// mark goes when the fields may stay empty.
QLabel *fieldLabel(const QString &text, bool required, QLineEdit *field, QWidget *parent)
{
    QString shown = text;
    // For example, "Name *" trims to itself, ends with '*', chops to "Name " and trims to "Name".
    // A label without the mark is left as it is.
    if (!required && shown.trimmed().endsWith(QLatin1Char('*')))
        shown = shown.trimmed().chopped(1).trimmed();
    QLabel *label = boldLabel(shown, parent);
    // The buddy lets the label's mnemonic move the focus to its field.
    label->setBuddy(field);
    return label;
}

QToolButton *atButton(QLineEdit *field, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("@"));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // The '@' goes in at the cursor, and the focus returns to the field so typing can go on.
    QObject::connect(button, &QToolButton::clicked, [field] {
        field->insert(QStringLiteral("@"));
        field->setFocus();
    });
    return button;
}

}  // namespace

FormOptions formOptionsFromCommandLine()
{
    FormOptions options;
    const char *language = C00_GetCmdLineParam("/lng:", 3);
    // The library's language, which starts as the user's locale's.
    options.language = languageFor(language && language[0] ? language[0] : C07_GetJazyk(nullptr));
    options.customer = fromLibrary(customerFromCommandLine());
    // Contacts are required unless "/ce" is present. The personal-data question is asked only when
    // "/pd" is present.
    options.contactsRequired = C00_GetCmdLineParam("/ce", 3) == nullptr;
    options.askPersonalData = C00_GetCmdLineParam("/pd", 3) != nullptr;
    options.form = textForm();
    return options;
}

CollectorWindow::CollectorWindow(const FormOptions &options, QWidget *parent)
    : QDialog(parent), options_(options), texts_(textsIn(options.language)), delivery_(deliverySettings())
{
    setWindowTitle(applicationTitle());
    C04_SetApplicationTitle(toLibrary(applicationTitle()).c_str());
    setStyleSheet(QStringLiteral("QDialog { background-color: #d5ddcd; }"));

    // The customer field starts with the command line's value. somethingTyped() compares against
    // this value, not against empty.
    EditCustomer = new QLineEdit(options.customer, this);
    EditCustomerContact = new QLineEdit(this);
    EditWorker = new QLineEdit(this);
    EditWorkerContact = new QLineEdit(this);
    ButtonAtCustomerContact = atButton(EditCustomerContact, texts_.insertAt, this);
    ButtonAtWorkerContact = atButton(EditWorkerContact, texts_.insertAt, this);
    MemoComment = new QPlainTextEdit(this);
    QFont memoFont(QStringLiteral("Courier New"));
    memoFont.setBold(true);
    MemoComment->setFont(memoFont);
    // Tab leaves the comment for the next control instead of typing a tab.
    MemoComment->setTabChangesFocus(true);
    ChBoxHtml = new QCheckBox(texts_.html, this);
    ChBoxHtml->setChecked(true);
    // The export is built in, so only the system's version decides.
    ChBoxSysInfo = new QCheckBox(texts_.systemInfo, this);
    ChBoxSysInfo->setEnabled(systemInfoAllowed());
    // The box is checked only when it is enabled, so an unavailable export starts unchecked.
    ChBoxSysInfo->setChecked(ChBoxSysInfo->isEnabled());
    LabelInfo = boldLabel(texts_.required, this);
    LabelInfo->setVisible(options.contactsRequired);
    ProgressCollect = new QProgressBar(this);
    // setProgress() clamps every value into this range.
    ProgressCollect->setRange(0, 100);
    ProgressCollect->setValue(0);
    LabelMsgs = new QLabel(this);
    LabelMsgs->setAlignment(Qt::AlignCenter);
    QFont messageFont(QStringLiteral("Tahoma"));
    messageFont.setPixelSize(12);
    messageFont.setBold(true);
    LabelMsgs->setFont(messageFont);
    LabelMsgs->setStyleSheet(QStringLiteral("color: #3f6f9f;"));
    xcButtStart = new QPushButton(texts_.collect + QLatin1Char('\n') + texts_.collectSecond, this);
    xcButtStart->setMinimumSize(160, 70);
    xcButtShow = new QPushButton(texts_.view, this);
    xcButtSave = new QPushButton(texts_.save, this);
    xcButtUtility = new QPushButton(texts_.utilities, this);
    xcButtSend = new QPushButton(texts_.send, this);
    // send() checks configured() again, so a hidden button is not the only guard.
    xcButtSend->setVisible(delivery_.configured());
    xcButtHelp = new QToolButton(this);
    xcButtHelp->setText(QStringLiteral("?"));
    xcButtHelp->setToolTip(texts_.help);
    xcButtHelp->setMinimumSize(36, 36);
    PopupUtilities = new QMenu(this);
    // This needs texts_ and PopupUtilities, so it comes after both exist.
    buildUtilities();

    auto *grid = new QGridLayout(this);
    const bool required = options.contactsRequired;
    grid->addWidget(fieldLabel(texts_.customer, required, EditCustomer, this), 0, 0);
    grid->addWidget(fieldLabel(texts_.customerContact, required, EditCustomerContact, this), 0, 1, 1, 2);
    grid->addWidget(EditCustomer, 1, 0);
    grid->addWidget(EditCustomerContact, 1, 1);
    grid->addWidget(ButtonAtCustomerContact, 1, 2);
    grid->addWidget(fieldLabel(texts_.worker, required, EditWorker, this), 2, 0);
    grid->addWidget(fieldLabel(texts_.workerContact, required, EditWorkerContact, this), 2, 1, 1, 2);
    grid->addWidget(EditWorker, 3, 0);
    grid->addWidget(EditWorkerContact, 3, 1);
    grid->addWidget(ButtonAtWorkerContact, 3, 2);
    grid->addWidget(boldLabel(texts_.comment, this), 4, 0, 1, 3);
    grid->addWidget(MemoComment, 5, 0, 1, 3);
    grid->addWidget(ChBoxHtml, 6, 0);
    grid->addWidget(ChBoxSysInfo, 6, 1, 1, 2);
    grid->addWidget(LabelInfo, 7, 0, 1, 3);
    grid->addWidget(ProgressCollect, 8, 0, 1, 3);
    grid->addWidget(LabelMsgs, 9, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(xcButtStart);
    buttons->addWidget(xcButtShow);
    buttons->addWidget(xcButtSave);
    buttons->addWidget(xcButtSend);
    buttons->addStretch();
    buttons->addWidget(xcButtUtility);
    buttons->addWidget(xcButtHelp);
    grid->addLayout(buttons, 10, 0, 1, 3);
    // Tab goes as the window reads: row by row, left to right, each "@"
    // right after its contact field, the buttons as they stand at the bottom.
    QWidget *const order[] = {EditCustomer, EditCustomerContact, ButtonAtCustomerContact,
                              EditWorker,   EditWorkerContact,   ButtonAtWorkerContact,
                              MemoComment,  ChBoxHtml,           ChBoxSysInfo,
                              xcButtStart,  xcButtShow,          xcButtSave,
                              xcButtSend,   xcButtUtility,       xcButtHelp};
    // Each pair links a widget to the next one, so the 15 widgets need 14 calls starting from
    // index 1.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The designed size, wider when the language's texts need more room
    // (the Czech labels are longer than the English ones).
    const QSize needed = minimumSizeHint();
    // For example, a hint of 530 by 350 gives a fixed 530 by 380. The window then cannot be
    // resized.
    setFixedSize(std::max(491, needed.width()), std::max(380, needed.height()));

    connect(xcButtStart, &QPushButton::clicked, this, &CollectorWindow::collect);
    connect(xcButtShow, &QPushButton::clicked, this, &CollectorWindow::view);
    connect(xcButtSave, &QPushButton::clicked, this, &CollectorWindow::save);
    connect(xcButtSend, &QPushButton::clicked, this, &CollectorWindow::send);
    connect(xcButtHelp, &QToolButton::clicked, this, &CollectorWindow::help);
    connect(xcButtUtility, &QPushButton::clicked, this, [this] {
        // The menu opens at the button's top-right corner, mapped to screen coordinates.
        PopupUtilities->popup(xcButtUtility->mapToGlobal(xcButtUtility->rect().topRight()));
    });
    // The percent of the report, or the stage of the upload.
    connect(&work_, &BackgroundJob::reported, this, [this](int value) {
        // running_ decides how the value is read. After workDone() has reset it to None, a late
        // value changes nothing.
        if (running_ == Work::Collect)
            setProgress(value);
        else if (running_ == Work::Send)
            LabelMsgs->setText(stageText(static_cast<SendStage>(value), texts_));
    });
    connect(&work_, &BackgroundJob::finished, this, &CollectorWindow::workDone);
    // View, save and send stay disabled until a report exists.
    setReportButtons(false);
}

CollectorWindow::~CollectorWindow()
{
    // The work writes and reads the work file: it ends first.
    work_.stop();
    C00_DeleteFiles(names_.second.c_str(), C00_DELETE_FILES, nullptr);
    C00_DeleteFiles(names_.work.c_str(), C00_DELETE_FILES, nullptr);
}

void CollectorWindow::buildUtilities()
{
    // There is no system-information program to start; its export is part
    // of the report. The others are the desktop's tools, when installed.
    ActionSysInfo = PopupUtilities->addAction(texts_.systemInformation);
    ActionSysInfo->setVisible(false);
    const std::string viewer = logViewer();
    ActionEventViewer =
        PopupUtilities->addAction(texts_.logViewer, this, [viewer] { startTool(viewer); });
    ActionEventViewer->setVisible(!viewer.empty());
    const std::string diagnosis = diagnosisTool();
    ActionDxDiag =
        PopupUtilities->addAction(texts_.hardware, this, [diagnosis] { startTool(diagnosis); });
    ActionDxDiag->setVisible(!diagnosis.empty());
    QMenu *folders = PopupUtilities->addMenu(texts_.exploreFolders);
    const std::string root = C11_GetSpecialFolders(C11_FOLDER_SYSTEM_ROOT);
    const std::string programs = C11_GetSpecialFolders(C11_FOLDER_PROGRAM_FILES);
    const std::string candidates[] = {
        root + "QdData/",
        root + "QdvData/",
        programs,
        programs + "TAVRO/",
        std::string(C11_GetSpecialFolders(C11_FOLDER_COMMON_APPLICATION_DATA)) + "TAVRO/",
        std::string(C11_GetSpecialFolders(C11_FOLDER_APPLICATION_DATA)) + "TAVRO/",
        std::string(C11_GetSpecialFolders(C11_FOLDER_LOCAL_APPLICATION_DATA)) + "TAVRO/",
        C11_GetSpecialFolders(C11_FOLDER_TEMPORARY),
    };
    for (const std::string &folder : candidates) {
        // Only candidates that exist as folders get an entry, so the submenu may be empty.
        if (!C00_IsFolder(folder.c_str()))
            continue;
        folders->addAction(fromLibrary(folder), this, [this, folder] { openOnDesktop(folder, true); });
    }
}

void CollectorWindow::setReportButtons(bool enabled)
{
    for (QPushButton *button : {xcButtShow, xcButtSave, xcButtSend})
        button->setEnabled(enabled);
}

void CollectorWindow::setControls(bool enabled)
{
    // The help too: it reads the path system, which the report switches to
    // each program in turn.
    for (QWidget *control :
         std::initializer_list<QWidget *>{xcButtStart, ChBoxHtml, ChBoxSysInfo, xcButtUtility, xcButtHelp})
        control->setEnabled(enabled && (control != ChBoxSysInfo || systemInfoAllowed()));
}

QString CollectorWindow::workFile() const
{
    // This stays empty until a collect succeeds, and collect() clears reported_ at its start, so a
    // failed run empties it again.
    return reported_ ? fromLibrary(names_.work) : QString();
}

bool CollectorWindow::requiredMissing() const
{
    // Text that is only whitespace counts as missing.
    for (const QLineEdit *field : {EditCustomer, EditCustomerContact, EditWorker, EditWorkerContact})
        if (field->text().trimmed().isEmpty())
            return true;
    return false;
}

bool CollectorWindow::somethingTyped() const
{
    // The customer field is compared with its start value and the others with empty. No text is
    // trimmed here, so a lone space counts as typed.
    if (EditCustomer->text() != options_.customer || !MemoComment->toPlainText().isEmpty())
        return true;
    for (const QLineEdit *field : {EditCustomerContact, EditWorker, EditWorkerContact})
        if (!field->text().isEmpty())
            return true;
    return false;
}

void CollectorWindow::reject()
{
    // While work runs, Escape only sets the stop flag. The window stays open, and workDone()
    // follows when the work ends.
    if (busy()) {
        work_.cancel();
        return;
    }
    // Only the first button closes the window. The second button, or closing the panel, keeps it
    // open.
    if (somethingTyped() && panel(350, 130, texts_.closeQuestion, texts_.yes, texts_.no) != kFirstButton)
        return;
    QDialog::reject();
}

void CollectorWindow::openOnDesktop(const std::string &target, bool folder)
{
    if (!desktopOpenerInstalled()) {
        panel(450, 150, texts_.noOpener + QStringLiteral("\n\n    ") + QString::fromLatin1(kDesktopOpener), texts_.ok,
              {}, 3);
        return;
    }
    // A folder is explored, and anything else is opened as a document.
    const bool opened = folder ? C00_ExploreFolder(target.c_str(), 1) : C00_RunDocument(target.c_str());
    if (!opened)
        panel(450, 150, texts_.notOpened + QStringLiteral("\n\n    ") + tavro::panels::fromLibraryName(target), texts_.ok,
              {}, 3);
}

bool CollectorWindow::askPersonalData()
{
    const int answer = panel(350, 130, texts_.personalData, texts_.yes, texts_.no);
    // Any other value means the panel closed without an answer. removePersonalData_ then keeps its
    // earlier value, which is true if the question was never answered.
    if (answer != kFirstButton && answer != kSecondButton)
        return false;
    removePersonalData_ = answer == kFirstButton;
    return true;
}

void CollectorWindow::setProgress(int percent, const QString &text)
{
    // For example, 101 fills the bar to 100 and shows the completion text, while -5 shows an empty
    // bar and "0 %".
    ProgressCollect->setValue(std::clamp(percent, 0, 100));
    if (!text.isEmpty())
        LabelMsgs->setText(text);
    else if (percent > 100)
        LabelMsgs->setText(texts_.complete);
    else
        LabelMsgs->setText(QLocale().toString(std::clamp(percent, 0, 100)) + QStringLiteral(" %"));
}

void CollectorWindow::collect()
{
    // A second click while the work runs starts nothing.
    if (busy())
        return;
    // The utilities button is off during the checks and restored on every early return. Once the
    // work starts, setControls() takes over.
    xcButtUtility->setEnabled(false);
    if (options_.contactsRequired && requiredMissing()) {
        panel(350, 130, texts_.required + QLatin1Char('\n') + texts_.requiredSecond, texts_.ok);
        // The focus goes to the first empty field in the form's order.
        for (QLineEdit *field : {EditCustomer, EditCustomerContact, EditWorker, EditWorkerContact}) {
            if (field->text().trimmed().isEmpty()) {
                field->setFocus();
                break;
            }
        }
        xcButtUtility->setEnabled(true);
        return;
    }
    if (options_.askPersonalData && !askPersonalData()) {
        xcButtUtility->setEnabled(true);
        return;
    }

    ReportSettings settings;
    settings.html = ChBoxHtml->isChecked();
    settings.form = options_.form;
    // The fields are converted to the library's text, and the comment also gets CR LF line ends
    // through reportText().
    settings.contact = {toLibrary(EditCustomer->text()), toLibrary(EditCustomerContact->text()),
                        toLibrary(EditWorker->text()), toLibrary(EditWorkerContact->text()),
                        reportText(MemoComment->toPlainText())};
    settings.logRules = {logMask(), removePersonalData_};
    // A box that is checked but disabled does not ask for the export.
    settings.systemInformation = ChBoxSysInfo->isEnabled() && ChBoxSysInfo->isChecked();
    settings.printers = systemPrinters();
    // Without a screen, settings.screen keeps its default.
    if (const QScreen *screen = this->screen())
        settings.screen = ScreenFacts{screen->size().width(), screen->size().height(), screen->depth()};
    // From the report's thread: only the job's flag and signal.
    settings.progress = [this](int percent) { work_.report(percent); };
    settings.stopped = [this] { return work_.stopping(); };

    // The controls are disabled before the work starts, so none can fire while it runs.
    setControls(false);
    setReportButtons(false);
    names_ = makeReportNames(settings.html, settings.contact.customer, C00_CurrentDate(),
                             tavro::platform::loginName());
    // Clearing reported_ makes view, save and send refuse the previous report while the new one is
    // built.
    reported_ = false;
    running_ = Work::Collect;
    // The thread gets copies of the settings and both names, so it reads none of the window's
    // members. It writes back only collected_.
    work_.start(QString::fromLatin1(kReportThread), [this, settings, work = names_.work, title = names_.report] {
        collected_ = buildReport(settings, work, title);
    });
}

void CollectorWindow::collectDone()
{
    reported_ = collected_;
    setControls(true);
    // After a close has been requested, the report buttons stay off even when the report finished.
    setReportButtons(reported_ && !abortRequested_);
}

void CollectorWindow::view()
{
    // The file is checked again because it may have gone since the collect.
    if (reported_ && C00_IsFile(names_.work.c_str()))
        openOnDesktop(names_.work, false);
}

void CollectorWindow::save()
{
    if (!reported_ || !C00_IsFile(names_.work.c_str()))
        return;
    // The dialog starts on the desktop with the report's save name.
    const QString start = tavro::panels::fromLibraryName(std::string(C11_GetSpecialFolders(C11_FOLDER_DESKTOP)) + names_.save);
    const QString path = QFileDialog::getSaveFileName(this, texts_.saveTitle, start, texts_.saveFilter);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        saveTo(path);
}

bool CollectorWindow::saveTo(const QString &path)
{
    const std::string target = tavro::panels::toLibraryName(path);
    // A result of zero or below counts as failure, and false is returned without a panel.
    if (C00_FileCopyOrMove(names_.work.c_str(), target.c_str(), 0, 0, 1, 0, 0, 0) <= 0)
        return false;
    const QString message =
        texts_.savedStart + QStringLiteral("\n\n    ") + path + QStringLiteral("\n\n") + texts_.savedEnd;
    // The second button explores the target's path and then shows the same panel again, until OK
    // is chosen.
    while (panel(550, 165, message, texts_.ok, texts_.explore, 2) == kSecondButton)
        openOnDesktop(C00_GetPath(target.c_str(), nullptr, -1), true);
    return true;
}

void CollectorWindow::send()
{
    // Nothing is sent without a finished report, a configured server and the report file still on
    // disk.
    if (!reported_ || !delivery_.configured() || !C00_IsFile(names_.work.c_str()))
        return;
    if (busy())
        return;
    setControls(false);
    setReportButtons(false);
    // From the upload's thread: only the job's flag and signal.
    SendProgress progress;
    // The stage travels as an int and is turned back into a SendStage in the reported handler.
    progress.stage = [this](SendStage stage) { work_.report(static_cast<int>(stage)); };
    // poll() answers whether to go on, so it returns the inverse of the stop flag.
    progress.poll = [this] { return !work_.stopping(); };
    running_ = Work::Send;
    // The delivery settings and the file name are copied, so the upload reads nothing of the
    // window.
    work_.start(QString::fromLatin1(kUploadThread), [this, progress, settings = delivery_, file = names_.work] {
        sent_ = uploadFile(settings, file, progress);
    });
}

void CollectorWindow::sendDone()
{
    const SendResult &result = sent_;
    LabelMsgs->setText(outcomeText(result.outcome, delivery_.scheme, texts_));
    // The server and the outcome only: the account stays out of the log.
    const std::string logText = std::string(schemeName(delivery_.scheme)) + " " + delivery_.server + ": " +
                                outcomeLogText(result.outcome, delivery_.scheme) +
                                (result.error.empty() ? "" : " (" + result.error + ")");
    // Only a sent file is logged as information, and every other outcome as serious.
    const int level = result.outcome == SendOutcome::Sent ? C16_LEVEL_INFO : C16_LEVEL_SERIOUS;
    C16_ErrWatch(0, logText.c_str(), level, 0, 1, 1);
    setControls(true);
    // The report buttons come back whatever the outcome, since the report itself is still there.
    setReportButtons(true);
}

void CollectorWindow::workDone()
{
    // running_ is reset before the dispatch, so later reported values are ignored, and a second
    // call with nothing running does nothing.
    const Work done = std::exchange(running_, Work::None);
    if (done == Work::Collect)
        collectDone();
    else if (done == Work::Send)
        sendDone();
}

void CollectorWindow::help()
{
    // The help of harvo, also when the program runs under another name.
    const std::string file = C07_GetHelpFileName("html", "harvo", nullptr);
    const QString shown = tavro::panels::fromLibraryName(file);
    if (file.empty() || !C00_IsFile(file.c_str())) {
        // The name shown is built from the language's letter, for example a letter x gives
        // "harvo_x.html".
        const QString name = QStringLiteral("harvo_%1.html").arg(QLatin1Char(letterOf(options_.language)));
        panel(450, 150, texts_.helpMissing + QStringLiteral("\n\n    ") + name, texts_.ok, {}, 3);
        return;
    }
    if (!C07_HelpCommand(0, C07_HELP_CONTEXT, 0, "html", "harvo", nullptr))
        panel(450, 150, texts_.helpNotOpened + QStringLiteral("\n\n    ") + shown, texts_.ok, {}, 2);
}

void CollectorWindow::keyPressEvent(QKeyEvent *event)
{
    // F1 reaches the window from whichever field has the focus: none of
    // them uses it.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // While work runs, F1 is accepted but does nothing, like the disabled help button.
        if (!busy())
            help();
        return;
    }
    // Other keys, Escape among them, go to QDialog, which leads to reject().
    QDialog::keyPressEvent(event);
}

void CollectorWindow::closeEvent(QCloseEvent *event)
{
    // This is set before the stop so that collectDone() keeps the report buttons off.
    abortRequested_ = true;
    // stop() is true only when work was running. The job then skips that run's queued end, so
    // workDone() is called directly here.
    if (work_.stop())
        workDone();
    event->accept();
}

void CollectorWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With the customer already filled in from the command line, typing starts in the customer's
    // contact field.
    if (!EditCustomer->text().isEmpty())
        EditCustomerContact->setFocus();
}

}  // namespace harvo
