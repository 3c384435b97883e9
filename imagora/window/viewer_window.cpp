#include "window/viewer_window.h"

#include "dicom/dicom_view.h"
#include "dicom/other_patients.h"
#include "window/picture_tools.h"
#include "picture/view.h"
#include "print/dialog.h"
#include "record/header_items.h"
#include "record/item_files.h"
#include "record/work_folder.h"
#include "tavrolib/client.hpp"
#include "video/player.h"
#include "window/about.h"
#include "window/button_pictures.h"
#include "window/presenters/dicom_presenter.h"
#include "window/presenters/document_presenter.h"
#include "window/presenters/metafile_presenter.h"
#include "window/presenters/picture_presenter.h"
#include "window/presenters/video_presenter.h"
#include "window/screen_place.h"
#include "window/settings_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace imagora {

using tavro::client::fromLibrary;
using tavro::client::fromLibraryName;
using tavro::client::toLibrary;

using namespace header;

namespace {

constexpr int32_t kReportMessage = 0x52C;
constexpr int32_t kDocumentMessage = 0x590;

constexpr uint32_t kHelpContents = 3;  // the help command that shows the contents

QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    return toolButton(parent, name, text, hint, {38, 38});
}

// A tool bar button: its key over its hint, and the hint with the key as tool tip.
QToolButton *keyButton(QWidget *parent, const char *name, const char *key, const QString &hint)
{
    return button(parent, name, QString(key) + "\n" + hint, hint + " (" + key + ")");
}

}  // namespace

ViewerWindow::ViewerWindow(const Api &api, Startup startup)
    : api_(api), startup_(std::move(startup)),
      record_(api, startup_.workFolder, startup_.program.kind, startup_.connected)
{
    setObjectName("TCtrlForm");
    caption_ = QStringLiteral("Imagora");
    buildWindow();
    wirePresenters();
    connect(&watch_, &FolderWatch::tick, this, &ViewerWindow::onWatchTick);
    askSave = [this] {
        QMessageBox box(QMessageBox::Warning, tx(55, "Warning"), tx(58, "The record has changed."),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setInformativeText(tx(42, "Save the changes of the record?"));
        return QMessageBox::StandardButton(box.exec());
    };
    askRecordFile = [this] { return QFileDialog::getSaveFileName(this, {}, {}, "*.*"); };
    askOtherPatient = [this](const QString &question) {
        return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    };
    // Nothing shown may point at an item's marks once it is gone.
    record_.itemsGoing = [this] {
        history_.clear();
        player_->close();
        still_->setPicture({}, nullptr, nullptr);
        dicom_->close();
        others_->forget();
        documentShown_ = -1;
    };
}

ViewerWindow::~ViewerWindow()
{
    finish();
}

void ViewerWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The picture view comes first: the tool bar's picture buttons act on it.
    still_ = new PictureView(this);
    still_->setObjectName("ImageStill");
    still_->setMinimumSize(320, 240);
    // The picture holds the keyboard; the tool bar's buttons take none.
    still_->setFocusPolicy(Qt::StrongFocus);
    still_->marksChanged = [this] { record_.setChanged(true); };
    still_->marksChanging = [this] {
        if (Item *item = record_.currentItem())
            history_.keep(item->name, item->marks, item->curves);
    };
    still_->logLine = [this](const QString &line) { log(line); };
    auto *tools = new QWidget(this);
    tools->setObjectName("PanelBtns");
    auto *toolRow = new QHBoxLayout(tools);
    help_ = keyButton(tools, "SpeedButtonHelp", "F1", tx(2, "Help"));
    connect(help_, &QToolButton::clicked, this, &ViewerWindow::showHelp);
    toolRow->addWidget(help_);
    save_ = keyButton(tools, "SpeedButtonSave", "F2", tx(3, "Save"));
    load_ = keyButton(tools, "SpeedButtonLoad", "F3", tx(4, "Load"));
    paste_ = keyButton(tools, "SpeedButtonPaste", "F4", tx(7, "Paste"));
    printButton_ = keyButton(tools, "SpeedButtonPrint", "F6", tx(5, "Print"));
    reportButton_ = keyButton(tools, "SpeedButtonReport", "F11", tx(6, "Report"));
    for (QToolButton *b : {save_, load_, paste_, printButton_, reportButton_})
        toolRow->addWidget(b);
    tools_ = new PictureTools(still_, startup_.settings, tools, [this](int n, const char *f) { return tx(n, f); });
    for (QToolButton *b : {tools_->trueSizeButton(), tools_->invertButton(), tools_->alphaButton()})
        toolRow->addWidget(b);
    settingsButton_ = keyButton(tools, "SpeedButtonSettings", "F12", tx(10, "Settings"));
    toolRow->addWidget(settingsButton_);
    set_ = new SettingsDialog(this, startup_.settings, [this](int n, const char *f) { return tx(n, f); });
    set_->finished = [this](bool stored, bool reload) { settingsDone(stored, reload); };
    set_->marksChanged = [this] { tools_->applySettings(); };
    print_ = new PrintDialog(this, startup_.settings, [this](int n, const char *f) { return tx(n, f); });
    print_->content = [this] { return printContent(); };
    print_->showMessage = [this](const QString &text) { showText(text); };
    print_->logLine = [this](int number, const QString &line) {
        api_.C16_ErrWatch(number, toLibrary(line).constData(), 2, 0, 1, 0);
    };
    toolRow->addStretch();
    logo_ = new QLabel(versionText(), tools);
    logo_->setObjectName("LabelVersion");
    logo_->setStyleSheet("font-weight: bold; color: teal; padding: 6px;");
    logo_->installEventFilter(this);
    toolRow->addWidget(logo_);
    layout->addWidget(tools);

    auto *infos = new QWidget(this);
    infos->setObjectName("PanelInfos");
    auto *infoRow = new QHBoxLayout(infos);
    patient_ = new QLabel(infos);
    patient_->setObjectName("LabelPacient");
    QFont bold = patient_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    patient_->setFont(bold);
    birth_ = new QLabel(infos);
    birth_->setObjectName("LabelRodneC");
    exams_ = new QComboBox(infos);
    exams_->setObjectName("ComboBox1");
    exams_->setEditable(true);
    exams_->setMinimumWidth(220);
    exams_->setToolTip(tx(16, "Examination"));
    exams_->setInsertPolicy(QComboBox::InsertAtBottom);
    exams_->installEventFilter(this);
    exams_->addItems(startup_.settings.exams);
    exams_->setCurrentIndex(std::min(startup_.settings.examIndex, int(exams_->count()) - 1));
    infoRow->addWidget(patient_);
    infoRow->addSpacing(24);
    infoRow->addWidget(birth_);
    infoRow->addStretch();
    infoRow->addWidget(exams_);
    layout->addWidget(infos);

    auto *client = new QWidget(this);
    client->setObjectName("PanelClient");
    auto *clientRow = new QHBoxLayout(client);
    clientRow->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(client);
    list_->setObjectName("ItemList");
    list_->setMaximumWidth(200);
    screen_ = new QStackedWidget(client);
    screen_->setObjectName("PanelScreen");
    documentPanel_ = new QWidget(screen_);
    screen_->addWidget(still_);
    screen_->addWidget(documentPanel_);
    clientRow->addWidget(list_);
    clientRow->addWidget(screen_, 1);
    layout->addWidget(client, 1);
    videoBar_ = new QScrollBar(Qt::Horizontal, this);
    videoBar_->setObjectName("ScrollBarVideo");
    layout->addWidget(videoBar_);

    auto *controls = new QWidget(this);
    controls->setObjectName("PanelCtrls");
    auto *controlRow = new QHBoxLayout(controls);
    prev_ = button(controls, "SpeedButtonPrev", "<", tx(110, "Previous (Alt+Left)"));
    counter_ = new QLabel(controls);
    counter_->setObjectName("PanelNextPrev");
    next_ = button(controls, "SpeedButtonNext", ">", tx(111, "Next (Alt+Right)"));
    repeat_ = button(controls, "SpeedButtonRepeat", tx(112, "Loop"), tx(113, "Loop or frame by frame"));
    player_ = new VideoPlayer(still_, {repeat_, videoBar_, counter_, tools_->invertButton(), tools_->copyAction()},
                              startup_.settings.loop, this);
    player_->showItemCounter = [this] { showItemCounter(); };
    dicom_ = new DicomControl(still_, player_, tools_->menu(), [this](int n, const char *f) { return tx(n, f); }, this);
    controlRow->addWidget(repeat_);
    controlRow->addStretch();
    controlRow->addWidget(prev_);
    controlRow->addWidget(counter_);
    controlRow->addWidget(next_);
    controlRow->addStretch();
    layout->addWidget(controls);

    auto *statusRow = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    zoom_ = new QLabel(this);
    zoom_->setObjectName("LabelZoom");
    zoom_->setFrameShape(QFrame::StyledPanel);
    zoom_->setMinimumWidth(70);
    zoom_->setAlignment(Qt::AlignCenter);
    still_->zoomChanged = [this] {
        zoom_->setText(still_->picture().isNull() ? QString()
                                                  : QString::number(std::lround(still_->zoom() * 100)) + " %");
    };
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(dicom_->windowLabel());
    statusRow->addWidget(zoom_);
    layout->addLayout(statusRow);

    connect(save_, &QToolButton::clicked, this, [this] {
        if (startup_.connected)
            saveToDatabase();
    });
    connect(load_, &QToolButton::clicked, this, &ViewerWindow::askDatabase);
    connect(reportButton_, &QToolButton::clicked, this, &ViewerWindow::toggleReport);
    connect(settingsButton_, &QToolButton::clicked, this, &ViewerWindow::toggleSettings);
    connect(printButton_, &QToolButton::clicked, this, &ViewerWindow::togglePrint);
    connect(paste_, &QToolButton::clicked, this, &ViewerWindow::paste);
    connect(prev_, &QToolButton::clicked, this, &ViewerWindow::previous);
    connect(next_, &QToolButton::clicked, this, &ViewerWindow::next);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != record_.current())
            selectItem(row);
    });
    auto key = [this](QKeySequence sequence, QToolButton *target) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, target, &QToolButton::click);
    };
    key(Qt::Key_F1, help_);
    key(Qt::Key_F2, save_);
    key(Qt::Key_F3, load_);
    key(Qt::Key_F4, paste_);
    key(Qt::Key_F6, printButton_);
    key(Qt::Key_F11, reportButton_);
    key(Qt::Key_F12, settingsButton_);
    key(QKeySequence(Qt::ALT | Qt::Key_Left), prev_);
    key(QKeySequence(Qt::ALT | Qt::Key_Right), next_);
    auto command = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    command(Qt::Key_PageUp, [this] { previous(); });
    command(Qt::Key_PageDown, [this] { next(); });
    command(Qt::Key_Home, [this] { selectItem(0); });
    command(Qt::Key_End, [this] { selectItem(int(record_.items().size()) - 1); });
    command(QKeySequence::Undo, [this] { undoMarks(); });
    command(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { redoMarks(); });
    command(Qt::Key_F9, [this] { dicom_->toggleTags(); });
    buildMenu();
    // The window icon of the kind, from the program's picture folder.
    const std::string &kind = startup_.program.kind;
    const char *icon = kind == "radi" ? "61.ico" : kind == "usg" ? "62.ico" : kind == "scan" ? "64.ico" : nullptr;
    const QString pictures = QString::fromStdString(startup_.program.folder + "/" + startup_.program.name) + "_xc/";
    if (icon && QFileInfo::exists(pictures + icon))
        setWindowIcon(QIcon(pictures + icon));
    for (QToolButton *b : {save_, load_, paste_, printButton_, reportButton_}) {
        const QImage bitmap(pictures + b->objectName().mid(int(strlen("SpeedButton"))).toLower() + ".bmp");
        if (bitmap.isNull())
            continue;
        const QImage twoState = twoStatePicture(bitmap, b->text().section('\n', 0, 0));
        b->setIcon(buttonIcon(twoState));
        b->setIconSize(QSize(twoState.width() / 2, twoState.height()));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    resize(1000, 700);
    setCaption({});
    updateButtons();
}

// The drop-down menus of Load (F3) and Save (F2), each with its own items.
void ViewerWindow::buildMenu()
{
    auto *loads = new QMenu(this);
    loads->setObjectName("PopupMenuLoad");
    auto *menu = loads;
    loadDatabase_ = menu->addAction(tx(70, "Load the record from the database..."), this, &ViewerWindow::askDatabase);
    menu->addAction(tx(71, "Load a record from a file..."), this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, {}, {}, "*.*");
        if (!file.isEmpty())
            loadFromFile(file);
    });
    auto *saves = new QMenu(this);
    saves->setObjectName("PopupMenuSave");
    menu = saves;
    saveDatabase_ = menu->addAction(tx(72, "Save the record to the database"), this, &ViewerWindow::saveToDatabase);
    saveFile_ = menu->addAction(tx(73, "Save the record to a file..."), this, [this] {
        const QString file = askRecordFile();
        if (!file.isEmpty())
            saveToFile(file);
    });
    saveItem_ = menu->addAction(tx(74, "Save the current picture/video..."), this, [this] {
        const Item *shown = record_.currentItem();
        if (!shown)
            return;
        const QString file = QFileDialog::getSaveFileName(this, {}, shown->name);
        if (!file.isEmpty())
            saveCurrentItem(file);
    });
    loadDatabase_->setEnabled(startup_.connected);
    save_->setMenu(saves);
    load_->setMenu(loads);
    for (QToolButton *b : {save_, load_})
        b->setPopupMode(QToolButton::MenuButtonPopup);
}

// The examination list: Enter adds the typed name (the combo box does),
// Delete removes the selected one.
bool ViewerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == logo_ && event->type() == QEvent::MouseButtonPress) {
        showAbout();
        return true;
    }
    if (watched == exams_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && exams_->currentIndex() >= 0 &&
        exams_->currentText() == exams_->itemText(exams_->currentIndex())) {
        exams_->removeItem(exams_->currentIndex());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString ViewerWindow::tx(int number, const char *fallback) const
{
    // Without a language file the library gives a placeholder "#id" + number.
    const char *text = api_.C07_Tx ? api_.C07_Tx(number) : nullptr;
    const bool found = text && *text && std::strncmp(text, "#id", 3) != 0;
    return found ? fromLibrary(text) : QString::fromUtf8(fallback);
}

void ViewerWindow::log(const QString &text) const
{
    api_.C16_ErrWatch(100, toLibrary(text).constData(), 2, 0, 1, 0);
}

void ViewerWindow::showMessage(int number, const char *fallback, const QString &detail, int caption)
{
    QString text = tx(number, fallback);
    if (!detail.isEmpty())
        text += "\n" + detail;
    log(text);
    showText(text, caption ? tx(caption, "Warning") : QString());
}

void ViewerWindow::showText(const QString &text, const QString &title)
{
    lastMessage_ = text;
    auto *box = new QMessageBox(QMessageBox::Warning, title.isEmpty() ? windowTitle() : title, lastMessage_,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString ViewerWindow::versionText() const
{
    return "Imagora " IMAGORA_VERSION;
}

void ViewerWindow::showAbout()
{
    const Release release = readRelease(api_, QString::fromStdString(startup_.program.folder),
                                        QString::fromStdString(startup_.program.name), IMAGORA_VERSION);
    auto *about = new AboutWindow(release, this);
    about->move(geometry().center() - about->rect().center());
    about->show();
}

void ViewerWindow::setCaption(const QString &extra)
{
    setWindowTitle(caption_ + extra);
}

void ViewerWindow::start()
{
    if (startup_.connected && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1) {
        headerOpen_ = true;
        window_ = api_.Tavro_WindowAttachQt(this, "TCtrlForm", nullptr, nullptr);
        api_.C05_RegisterToDatabase(window_, 1);
        caption_ += " [ " + fromLibrary(api_.C04_GetWorkplaceName()) + " - " + fromLibrary(api_.C04_GetUserName()) + " ]";
        setCaption({});
        readPatient();
    }
    report_ = api_.OpenEditor(this, nullptr, this, kReportMessage, "");
    document_ = api_.OpenEditor(this, documentPanel_, this, kDocumentMessage, "");
    if (report_) {
        api_.SetEditor(report_, 4, 4, startup_.settings.reportMaxLines, 0);
        api_.SetDimensions(report_, 0, 0, 716, 716);
        int32_t shown[SCRIBO_CONTROLS] = {1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1};
        const int places[SCRIBO_CONTROLS][4] = {{8, 4, -1, -1},    {36, 4, -1, -1},   {64, 4, -1, -1},
                                                {100, 4, 39, 22},  {-1, -1, -1, -1},  {151, 4, 489, 22},
                                                {-1, -1, -1, -1},  {-1, -1, -1, -1},  {-1, -1, -1, -1},
                                                {648, 4, -1, -1},  {676, 4, -1, -1}};
        ScriboControlRect rects[SCRIBO_CONTROLS];
        for (int i = 0; i < SCRIBO_CONTROLS; ++i)
            api_.PropRect(&rects[i], places[i][0], places[i][1], places[i][2], places[i][3]);
        api_.SetControls(report_, 1, 28, shown, rects);
    }
    // The editors' own texts in the program's language: items 2..7 from
    // texts 90..95, 8 from 99, 9..11 from 96..98, 12..14 from 100..102; an
    // empty text of items 2..7 and 9..11 leaves the editor's own. The
    // document editor, docked in the main window, takes them too (its
    // context menu would speak the editor's language otherwise), without
    // its phrase items 4 and 5 ("-" hides them).
    const int texts[][2] = {{2, 90}, {3, 91}, {4, 92}, {5, 93}, {6, 94}, {7, 95}, {8, 99},
                            {9, 96}, {10, 97}, {11, 98}, {12, 100}, {13, 101}, {14, 102}};
    for (const auto &[item, number] : texts) {
        const QString text = tx(number, "");
        if (!text.isEmpty() || item == 8 || item >= 12)
            for (EditorHandle editor : {report_, document_})
                if (editor)
                    api_.SetLanguageItem(editor, item,
                                         toLibrary(editor == document_ && item >= 13 ? "-" : text).constData());
    }
    if (document_) {
        int32_t formatting[SCRIBO_CONTROLS] = {1, 1, 1, 1};
        api_.SetEditor(document_, 4, 4, 0, 0);
        api_.SetControls(document_, 1, 28, formatting, nullptr);
        api_.SetStatusBar(document_, 0);
    }
    log("SourcePath: " + startup_.workFolder);
    log("TempPath: " + startup_.workFolder);
    if (startup_.connected && headerOpen_)
        loadFromDatabase();
    if (!startup_.connected)
        startAcquisition();
    if (!startup_.connected && !startup_.settings.dataPath.isEmpty()) {
        watch_.start(startup_.settings.dataPath, startup_.settings.checkInterval);
        loadFolder(startup_.settings.dataPath, {}, true);
    }
    reportAsLoaded_ = reportRtf();
    applyPlacement();
    still_->setFocus();
}

// The acquisition program of the settings: any executable file, started
// directly with its parameters split into words (never through a shell),
// waited for when the settings say so. The folder watch starts before it
// (on the folder made when missing), so the files it writes are seen being
// written and no load takes one half.
void ViewerWindow::startAcquisition()
{
    QString &program = startup_.settings.exePath;
    if (program.isEmpty())
        return;
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        log("ExePath " + program + " is no executable file; cleared");
        program.clear();
        return;
    }
    const QString &folder = startup_.settings.dataPath;
    if (!folder.isEmpty()) {
        if (!QDir().mkpath(folder))
            log("cannot create " + folder);
        watch_.start(folder, startup_.settings.checkInterval);
    }
    const QStringList arguments = QProcess::splitCommand(startup_.settings.exeParams);
    if (!startup_.settings.waitUntilStop) {
        if (!QProcess::startDetached(program, arguments))
            log("cannot start " + program);
        return;
    }
    QProcess process;
    process.setWorkingDirectory(file.absolutePath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        log("cannot run " + program);
}

void ViewerWindow::applyPlacement()
{
    const std::optional<Placement> placement = decodePlacement(startup_.settings.windowState);
    if (!placement) {
        if (!startup_.settings.windowState.isEmpty())
            log("CtrlWindowState is not a window placement; not applied");
        return;
    }
    // Stored on other screens (or by a run without a window manager): back
    // onto a screen, title bar visible.
    setGeometry(keptOnScreen(placement->normal, titleBarHeight()));
    if (placement->maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void ViewerWindow::readPatient()
{
    record_.readPatient();
    showPatient();
}

void ViewerWindow::showPatient()
{
    patient_->setText(patientText());
    birth_->setText(record_.birthNumber());
}

QString ViewerWindow::patientText() const
{
    return record_.patientText();
}

QString ViewerWindow::birthNumberText() const
{
    return birth_->text();
}

QString ViewerWindow::statusText() const
{
    return status_->text();
}

QString ViewerWindow::counterText() const
{
    return counter_->text();
}

QString ViewerWindow::zoomText() const
{
    return zoom_->text();
}

QString ViewerWindow::examination() const
{
    return exams_->currentText();
}

QStringList ViewerWindow::itemNames() const
{
    return record_.itemNames();
}

QByteArray ViewerWindow::reportRtf() const
{
    QByteArray rtf;
    QBuffer stream(&rtf);
    stream.open(QIODevice::WriteOnly);
    api_.GetRtfFromEditor(report_, &stream, 1);
    return rtf;
}

void ViewerWindow::setReportRtf(const QByteArray &rtf)
{
    QByteArray copy = rtf;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    api_.SendRtfToEditor(report_, &stream, 1);
    api_.RtfChanged(report_, 1);
}

// ---- Showing ----------------------------------------------------------------

void ViewerWindow::updateButtons()
{
    save_->setEnabled(!record_.items().empty() && !record_.unreadable());
    saveDatabase_->setEnabled(!record_.items().empty() && startup_.connected && !record_.unreadable());
    saveFile_->setEnabled(!record_.items().empty());
    saveItem_->setEnabled(!record_.items().empty());
    reportButton_->setEnabled(!record_.items().empty());
    printButton_->setEnabled(!record_.items().empty());
    prev_->setEnabled(record_.items().size() >= 2);
    next_->setEnabled(record_.items().size() >= 2);
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(itemNames());
    markOtherPatients();
}

struct ViewerWindow::Presenters {
    PicturePresenter picture;
    MetafilePresenter metafile;
    DicomPresenter dicom;
    VideoPresenter video;
    DocumentPresenter document;
};

void ViewerWindow::wirePresenters()
{
    others_ = std::make_unique<OtherPatients>([this](int n, const char *f) { return tx(n, f); });
    const PictureArea area{screen_, still_};
    const PresenterVoice voice{[this](int n, const char *f) { return tx(n, f); },
                               [this](const QString &line) { log(line); },
                               [this](const QString &text, const QString &title) { showText(text, title); }};
    // While a document shows, the report button rests and Previous and Next
    // store the document first (storeDocument).
    auto documentShown = [this] {
        documentShown_ = record_.current();
        reportButton_->setEnabled(false);
    };
    presenters_.reset(new Presenters{
        PicturePresenter(area, voice),
        MetafilePresenter(area, voice),
        DicomPresenter(area, dicom_, player_, *others_, [this] { return recordPatient(); }, voice),
        VideoPresenter(area, player_, voice),
        DocumentPresenter(api_, [this] { return document_; }, documentPanel_, area, documentShown),
    });
}

ItemPresenter &ViewerWindow::presenterFor(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Picture: return presenters_->picture;
    case ItemKind::Metafile: return presenters_->metafile;
    case ItemKind::Dicom: return presenters_->dicom;
    case ItemKind::Video: return presenters_->video;
    case ItemKind::Document: return presenters_->document;
    }
    return presenters_->picture;
}

RecordPatient ViewerWindow::recordPatient() const
{
    return {record_.surname(), record_.firstName(), record_.birthNumber()};
}

void ViewerWindow::showCurrent()
{
    if (shownPresenter_)
        std::exchange(shownPresenter_, nullptr)->stop();
    Item *shown = record_.currentItem();
    if (!shown) {
        still_->setPicture({}, nullptr, nullptr);
        still_->setPlaceholder({});
        screen_->setCurrentWidget(still_);
        status_->clear();
        counter_->setText("0/0");
        log("Sender = nil - Select record[" + QString::number(record_.current()) + "]: no record");
        return;
    }
    Item &item = *shown;
    const QString path = startup_.workFolder + "/" + item.name;
    print_->setDocumentItem(item.kind == ItemKind::Document);
    shownPresenter_ = &presenterFor(item.kind);
    const QString dimensions = shownPresenter_->show(item, path);
    const QFileInfo info(path);
    const QDateTime written = fromDayCount(item.written);
    // Date, time and size as the window's language writes them.
    const QLocale language;
    status_->setText("  " + language.toString(written.date(), QLocale::ShortFormat) + " " +
                     language.toString(written.time(), QLocale::LongFormat) + "     " + item.name + "   " +
                     dimensions + "    " + language.toString(info.size()) + " " + tx(115, "bytes"));
    showItemCounter();
    still_->zoomChanged();
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(record_.current());
    log("Sender = nil - Select record[" + QString::number(record_.current()) + "]: " + item.name);
}

// The DICOM items of another patient: their list lines red with a warning
// sign and the warning as tool tip; the warnings not given yet are shown.
void ViewerWindow::markOtherPatients()
{
    const std::vector<Item> &items = record_.items();
    const size_t listed = std::min(items.size(), size_t(list_->count()));
    QStringList warnings;
    for (const OtherPatients::Found &found :
         others_->find(std::span(items.data(), listed), startup_.workFolder, recordPatient())) {
        QListWidgetItem *line = list_->item(found.index);
        line->setForeground(Qt::red);
        line->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        line->setToolTip(found.warning);
        line->setData(Qt::UserRole, true);
        if (found.due)
            warnings << found.warning;
    }
    if (!warnings.isEmpty()) {
        log(warnings.join("\n"));
        showText(warnings.join("\n\n"));
    }
}

bool ViewerWindow::otherPatientsSaveAllowed()
{
    const QStringList names = others_->notAgreed(record_.items(), startup_.workFolder, recordPatient());
    if (names.isEmpty())
        return true;
    const QString question = tx(633, "The record holds pictures of another patient:") + "\n" + names.join("\n") +
                             "\n\n" + tx(635, "Save them with this record?");
    if (!askOtherPatient(question))
        return false;
    others_->agree(names);
    return true;
}

// The item ("3/3") and, while a video goes frame by frame, the frame on
// screen ("16/120", counted from 1).
void ViewerWindow::showItemCounter()
{
    QString text = QString::number(record_.current() + 1) + "/" + QString::number(record_.items().size());
    if (player_->isOpen() && !player_->looping())
        text += "   " + QString::number(player_->position() + 1) + "/" + QString::number(player_->length());
    counter_->setText(text);
}

void ViewerWindow::toggleSettings()
{
    if (set_->isVisible()) {
        set_->hide();
        settingsDone(false, false);
        return;
    }
    watch_.pause();
    player_->close();
    marksAtSettings_ = record_.items();
    set_->open();
}

// OK reloads the acquisition folder with all marks cleared; Cancel reloads
// it and gives back the marks each item had when the window opened. Items
// that exist only in the work folder (pasted) stay listed either way. The
// close box stores without a reload; hiding by F12 only restarts the watch.
void ViewerWindow::settingsDone(bool stored, bool reload)
{
    if (stored && !startup_.settingsFile.isEmpty()) {
        tools_->store();
        if (!writeSettings(api_, startup_.settingsFile, startup_.settings))
            log("cannot write " + startup_.settingsFile);
    }
    if (!startup_.connected && reload) {
        loadFolder(startup_.settings.dataPath.isEmpty() ? startup_.workFolder : startup_.settings.dataPath, {}, true);
        for (Item &item : record_.items()) {
            item.marks = {};
            item.curves = emptyCurves();
            for (const Item &kept : marksAtSettings_)
                if (!stored && kept.name == item.name) {
                    item.marks = kept.marks;
                    item.curves = kept.curves;
                }
        }
        showCurrent();
        record_.setChanged(record_.changed() || !record_.items().empty());
    }
    if (!startup_.connected && QFileInfo(startup_.settings.dataPath).isDir())
        watch_.start(startup_.settings.dataPath, startup_.settings.checkInterval);
    marksAtSettings_.clear();
    if (const Item *shown = record_.currentItem();
        !player_->isOpen() && shown && (shown->kind == ItemKind::Video || (dicom_->isOpen() && dicom_->picture()->frames > 1)))
        showCurrent();
}

void ViewerWindow::selectExamination(const QString &name)
{
    if (name.isEmpty()) {
        exams_->setCurrentIndex(-1);
        return;
    }
    if (exams_->findText(name) < 0)
        exams_->addItem(name);
    exams_->setCurrentIndex(exams_->findText(name));
}

void ViewerWindow::storeDocument()
{
    if (documentShown_ < 0 || documentShown_ >= int(record_.items().size()))
        return;
    const int shown = std::exchange(documentShown_, -1);
    if (!api_.RtfChanged(document_, 0))
        return;
    QByteArray rtf;
    QBuffer stream(&rtf);
    stream.open(QIODevice::WriteOnly);
    api_.GetRtfFromEditor(document_, &stream, 1);
    const QString path = startup_.workFolder + "/" + record_.items()[size_t(shown)].name;
    if (writeWholeFile(path, rtf.constData(), rtf.size()))
        api_.RtfChanged(document_, 1);
    else
        log("cannot write " + path);
}

void ViewerWindow::selectItem(int index)
{
    if (index < 0 || index >= int(record_.items().size()))
        return;
    storeDocument();
    record_.setCurrent(index);
    reportButton_->setEnabled(true);
    showCurrent();
}

void ViewerWindow::undoMarks()
{
    Item *item = record_.currentItem();
    if (!item || !history_.undo(item->name, item->marks, item->curves))
        return;
    still_->redrawMarks();
    record_.setChanged(true);
}

void ViewerWindow::redoMarks()
{
    Item *item = record_.currentItem();
    if (!item || !history_.redo(item->name, item->marks, item->curves))
        return;
    still_->redrawMarks();
    record_.setChanged(true);
}

void ViewerWindow::next()
{
    if (!record_.items().empty())
        selectItem((record_.current() + 1) % int(record_.items().size()));
}

void ViewerWindow::previous()
{
    if (!record_.items().empty())
        selectItem((record_.current() + int(record_.items().size()) - 1) % int(record_.items().size()));
}

// ---- Commands -----------------------------------------------------------------

QString ViewerWindow::paste()
{
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    if (!clip)
        return {};
    QString name;
    if (clip->hasImage()) {
        name = record_.freePasteName("bmp");
        if (!qvariant_cast<QImage>(clip->imageData()).save(startup_.workFolder + "/" + name, "BMP")) {
            log("cannot write " + name);
            return {};
        }
    } else if (clip->hasText() || clip->hasFormat("text/rtf")) {
        name = record_.freePasteName("rtf");
        const bool rich = clip->hasFormat("text/rtf");
        QByteArray text = rich ? clip->data("text/rtf") : toLibrary(clip->text());
        QBuffer in(&text);
        in.open(QIODevice::ReadOnly);
        api_.SendRtfToEditor(document_, &in, rich);
        QByteArray rtf;
        QBuffer out(&rtf);
        out.open(QIODevice::WriteOnly);
        api_.GetRtfFromEditor(document_, &out, 1);
        if (!writeWholeFile(startup_.workFolder + "/" + name, rtf.constData(), rtf.size())) {
            log("cannot write " + name);
            return {};
        }
    } else {
        return {};
    }
    record_.setChanged(true);
    log("SpeedButtonPaste: F2SaveChanges = TRUE");
    storeDocument();
    loadFolder(startup_.workFolder, name, record_.fromAcquisition());
    return name;
}

bool ViewerWindow::saveCurrentItem(const QString &file)
{
    return record_.copyItem(record_.current(), file);
}

void ViewerWindow::askDatabase()
{
    if (!startup_.connected) {
        showMessage(41, "Records are loaded from the database only when the database program started the viewer.");
        return;
    }
    api_.C01_SendAppWM(api_.C01_GetOpeningAppHWnd(), uint8_t(api_.C05_GetMsgs_DbShow(0)));
}

void ViewerWindow::showHelp()
{
    // The library chooses the file (program + "_" + letter, beside the
    // program or installed) and opens it; its own box for a missing file
    // would show the name alone, so that case is told here.
    const char *chosen = api_.C07_GetHelpFileName(nullptr, nullptr, nullptr);
    const QString file = chosen ? fromLibraryName(chosen) : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        showMessage(118, "The help file is missing:", file);
        return;
    }
    if (!api_.C07_HelpCommand(-1, kHelpContents, 0, nullptr, nullptr, nullptr))
        showMessage(117, "No program opened the help. The help file is:", file);
}

int ViewerWindow::titleBarHeight() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

QWidget *ViewerWindow::reportWindow() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "EditForm")
            return w;
    return nullptr;
}

// F11 shows the report window, in front with the keyboard, or hides it. A
// report window that would cover the tool bar (never placed: the top-left
// corner) opens beside the main window, or centred over the picture.
void ViewerWindow::toggleReport()
{
    if (api_.GetEditorOrder(report_) >= 0) {
        api_.HideEditor(report_);
        return;
    }
    api_.RtfChanged(report_, !reportModified_);
    QPoint place(-1, -1);
    QWidget *editor = reportWindow();
    const QWidget *tools = reportButton_->parentWidget();
    const QRect toolBar(tools->mapToGlobal(QPoint(0, 0)), tools->size());
    if (editor && editor->frameGeometry().intersects(toolBar)) {
        const QScreen *screen = this->screen();
        const QRect picture(screen_->mapToGlobal(QPoint(0, 0)), screen_->size());
        place = besideOrOver(editor->size(), frameGeometry(), picture,
                             screen ? screen->availableGeometry() : geometry(), titleBarHeight());
    }
    api_.ShowEditor(report_, place.x(), place.y(), -1, -1,
                    toLibrary("Imagora - " + reportButton_->toolTip()).constData());
    if (editor)
        editor->activateWindow();
    api_.FocusEditor(report_);
}

bool ViewerWindow::event(QEvent *event)
{
    if (event->type() != ScriboNotification::Type)
        return QWidget::event(event);
    const auto *note = static_cast<ScriboNotification *>(event);
    if (note->message != uint32_t(kReportMessage))
        return true;
    if (note->wParam == WP_LOAD)
        reportModified_ = false;
    else if (note->wParam == WP_MODIFY)
        reportModified_ = note->lParam >= 1;
    else if (note->wParam == WP_PHRASESOFF)
        api_.ShowEditor(report_, -1, -1, -1, -1, nullptr);
    return true;
}

// ---- Closing ----------------------------------------------------------------

void ViewerWindow::closeEvent(QCloseEvent *event)
{
    // A running print job is cancelled and waited for first.
    if (print_->printing()) {
        print_->stop();
        event->ignore();
        return;
    }
    if (!finished_) {
        reportModified_ = reportRtf() != reportAsLoaded_;
        if ((record_.changed() || reportModified_) && !record_.items().empty()) {
            const QMessageBox::StandardButton answer = askSave();
            if (answer == QMessageBox::Cancel) {
                event->ignore();
                return;
            }
            if (answer == QMessageBox::Yes) {
                bool saved;
                if (startup_.connected) {
                    saved = saveToDatabase();
                } else {
                    const QString file = askRecordFile();
                    saved = !file.isEmpty() && saveToFile(file);
                }
                if (!saved) {
                    event->ignore();
                    return;
                }
                if (startup_.settings.clearData && record_.fromAcquisition())
                    record_.deleteFrom(startup_.settings.dataPath);
            }
        }
    }
    finish();
    event->accept();
}

void ViewerWindow::clearWorkItems()
{
    record_.clear();
}

void ViewerWindow::finish()
{
    if (std::exchange(finished_, true))
        return;
    watch_.stop();
    if (window_)
        api_.C05_RegisterToDatabase(window_, 0);
    if (headerOpen_)
        api_.C03_HlavickaClose();
    tools_->store();
    print_->store();
    Settings &settings = startup_.settings;
    settings.loop = player_->looping();
    settings.windowState = encodePlacement({normalGeometry(), isMaximized()});
    settings.exams.clear();
    for (int i = 0; i < exams_->count(); ++i)
        settings.exams << exams_->itemText(i);
    settings.examIndex = exams_->currentIndex();
    if (!startup_.settingsFile.isEmpty() && !writeSettings(api_, startup_.settingsFile, settings))
        log("cannot write " + startup_.settingsFile);
    api_.CloseEditor(report_);
    api_.CloseEditor(document_);
    report_ = document_ = nullptr;
    clearWorkItems();
}

}  // namespace imagora
