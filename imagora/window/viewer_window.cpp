/*
 * The main viewer window. The constructor builds every widget and wires the item presenters;
 * start() then registers with the database library when the viewer was started connected, or
 * starts the acquisition program and the folder watch, and loads the record. Each item change goes
 * through selectItem, which stores an open document, moves the record's current index and calls
 * showCurrent. showCurrent stops the presenter of the last item and hands the new item to the
 * presenter of its kind. The record's itemsGoing callback drops everything that refers to items
 * before they are replaced. Closing asks about saving, then finish() runs once to unregister,
 * store the settings and clear the work items.
 */
#include "window/viewer_window.h"

#include "dicom/dicom_view.h"
#include "dicom/header_cache.h"
#include "dicom/other_patients.h"
#include "window/picture_tools.h"
#include "picture/view.h"
#include "print/dialog.h"
#include "record/header_items.h"
#include "record/acquisition.h"
#include "record/item_files.h"
#include "record/work_folder.h"
#include "tavrolib/client.hpp"
#include "video/player.h"
#include "window/about.h"
#include "window/file_ask.h"
#include "window/frame_stepper.h"
#include "window/measure_source.h"
#include "window/button_pictures.h"
#include "window/presenters/dicom_presenter.h"
#include "window/presenters/document_presenter.h"
#include "window/presenters/metafile_presenter.h"
#include "window/presenters/picture_presenter.h"
#include "window/presenters/video_presenter.h"
#include "window/screen_place.h"
#include "window/settings_dialog.h"
#include "window/thumbnail_strip.h"
#include "window/status_line.h"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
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

constexpr uint32_t kHelpContents = 3;  // the help command that shows the contents

// Every tool bar and player button goes through here, so all of them are 38 by 38 pixels.
QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    return toolButton(parent, name, text, hint, {38, 38});
}

// A tool bar button: its key over its hint, and the hint with the key as tool tip.
QToolButton *keyButton(QWidget *parent, const char *name, const char *key, const QString &hint)
{
    // For key "F2" and hint "Save" the text is "F2\nSave" and the tool tip "Save (F2)";
    // setKindPictures later takes the first line of this text, the key, for the button picture.
    return button(parent, name, QString(key) + "\n" + hint, hint + " (" + key + ")");
}

}  // namespace

// record_ reads startup_.workFolder after startup_ has been moved in, so this relies on startup_
// being declared before record_ in the class, since members are built in declaration order.
ViewerWindow::ViewerWindow(const Api &api, Startup startup)
    : api_(api), startup_(std::move(startup)), editors_(api, [this](const QString &line) { log(line); }),
      record_(api, startup_.workFolder, startup_.program.kind, startup_.connected)
{
    // The same object name is given to Tavro_WindowAttachQt in start().
    setObjectName("TCtrlForm");
    caption_ = QStringLiteral("Imagora");
    // The list lines ask it while the window is built.
    headers_ = std::make_unique<DicomHeaderCache>();
    // others_ keeps a reference to *headers_, so the header cache has to be made first and has to
    // live at least as long.
    others_ = std::make_unique<OtherPatients>([this](int n, const char *f) { return tx(n, f); }, *headers_);
    buildWindow();
    // The presenters take screen_, still_, dicom_, player_, editors_ and documentPanel_, which
    // only exist once buildWindow has run.
    wirePresenters();
    connect(&watch_, &FolderWatch::tick, this, &ViewerWindow::onWatchTick);
    // The three questions are callable members: saveBeforeClose and the save-to-file menu action
    // call them instead of opening boxes themselves.
    askSave = [this] {
        QMessageBox box(QMessageBox::Warning, tx(55, "Warning"), tx(58, "The record has changed."),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setInformativeText(tx(42, "Save the changes of the record?"));
        return QMessageBox::StandardButton(box.exec());
    };
    askRecordFile = [this] { return askFile(this, FileAsk::Save, {}, "*.*"); };
    askOtherPatient = [this](const QString &question) {
        // No is the default button, so Enter alone declines saving pictures of another patient.
        return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    };
    // Nothing shown may point at an item's marks once it is gone.
    record_.itemsGoing = [this] {
        // A presenter may still be working for an item (a JPEG's full decode).
        if (shownPresenter_)
            std::exchange(shownPresenter_, nullptr)->stop();
        history_.clear();
        stepper_->forget();
        player_->close();
        still_->setPicture({}, nullptr, nullptr);
        still_->setPatientBand({});
        dicom_->close();
        others_->forget();
        headers_->forget();
        editors_.forgetDocument();
    };
}

ViewerWindow::~ViewerWindow()
{
    // If closeEvent has already run finish(), the finished_ guard makes this call return at once.
    finish();
}

void ViewerWindow::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The picture view comes first: the tool bar's picture buttons act on it.
    buildPictureView();
    layout->addWidget(buildToolBar());
    layout->addWidget(buildPatientStrip());
    layout->addWidget(buildItemArea(), 1);
    strip_ = new ThumbnailStrip(this);
    layout->addWidget(strip_);
    // The scroll bar has to exist before buildPlayerControls, which hands it to the VideoPlayer.
    videoBar_ = new QScrollBar(Qt::Horizontal, this);
    videoBar_->setObjectName("ScrollBarVideo");
    layout->addWidget(videoBar_);
    // The controls are built before the frame stepper because the stepper needs repeat_, made
    // here; the stepper's bar is still placed above them.
    QWidget *controls = buildPlayerControls();
    buildFrameStepper();
    layout->addWidget(stepper_->bar());
    layout->addWidget(controls);
    // buildStatusLine takes the DICOM control's window label, so it has to come after
    // buildPlayerControls.
    layout->addLayout(buildStatusLine());
    // Commands, menus and pictures come after all buttons exist; updateButtons also needs the menu
    // actions from buildMenu and the strip made above, and with no items yet it disables the save,
    // print, report and step buttons.
    connectCommands();
    buildMenu();
    buildPhotoTools();
    setKindPictures();
    resize(1000, 700);
    setCaption({});
    updateButtons();
}

void ViewerWindow::buildPictureView()
{
    // The view is parented to the window here and moved into the screen stack by buildItemArea.
    still_ = new PictureView(this);
    still_->setObjectName("ImageStill");
    still_->setMinimumSize(320, 240);
    // The picture holds the keyboard; the tool bar's buttons take none.
    still_->setFocusPolicy(Qt::StrongFocus);
    // marksChanging saves the current item into history_ before a change, so undo and redo in
    // moveInHistory can bring it back; marksChanged then marks the record as changed.
    still_->marksChanged = [this] { record_.setChanged(true); };
    still_->marksChanging = [this] {
        if (Item *item = record_.currentItem())
            history_.keep(*item);
    };
    still_->logLine = [this](const QString &line) { log(line); };
    // The wheel steps the stack of a DICOM item, or the frames of a video
    // shown frame by frame: turned towards the user, the next frame.
    still_->wheelStep = [this](int step) {
        // The DICOM stack comes first; a looping video, or none, leaves the wheel step unused. For
        // a video at frame 119 of a bar whose maximum is 120, a step of +3 is clamped to 120.
        if (stepper_ && stepper_->step(step))
            return true;
        if (!player_ || !player_->isOpen() || player_->looping())
            return false;
        videoBar_->setValue(std::clamp(videoBar_->value() + step, 0, videoBar_->maximum()));
        return true;
    };
}

// The commands' buttons, the picture tools, the settings and print windows
// they open, and the version label at the right.
QWidget *ViewerWindow::buildToolBar()
{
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
    // Order here is the order on the tool bar: Help, then Save, Load, Paste, Print and Report.
    for (QToolButton *b : {save_, load_, paste_, printButton_, reportButton_})
        toolRow->addWidget(b);
    const auto texts = [this](int n, const char *f) { return tx(n, f); };
    tools_ = new PictureTools(still_, startup_.settings, tools, texts);
    // Before the tools copy the picture, the presenter on screen gets the chance to settle it.
    tools_->beforeCopy = [this] {
        if (shownPresenter_)
            shownPresenter_->settle();
    };
    for (QToolButton *b : {tools_->trueSizeButton(), tools_->invertButton(), tools_->alphaButton()})
        toolRow->addWidget(b);
    settingsButton_ = keyButton(tools, "SpeedButtonSettings", "F12", tx(10, "Settings"));
    toolRow->addWidget(settingsButton_);
    set_ = new SettingsDialog(this, startup_.settings, texts);
    // The dialog reports whether the settings were stored and whether a reload is wanted;
    // settingsDone acts on both.
    set_->finished = [this](bool stored, bool reload) { settingsDone(stored, reload); };
    set_->marksChanged = [this] { tools_->applySettings(); };
    print_ = new PrintDialog(this, startup_.settings, texts);
    print_->content = [this] { return printContent(); };
    print_->showMessage = [this](const QString &text) { showText(text); };
    // Print lines go to C16_ErrWatch with the print dialog's own number, while log() always passes
    // 100.
    print_->logLine = [this](int number, const QString &line) {
        api_.C16_ErrWatch(number, toLibrary(line).constData(), 2, 0, 1, 0);
    };
    toolRow->addStretch();
    logo_ = new QLabel(versionText(), tools);
    logo_->setObjectName("LabelVersion");
    logo_->setStyleSheet("font-weight: bold; color: teal; padding: 6px;");
    // eventFilter opens the about window when the version label is clicked.
    logo_->installEventFilter(this);
    toolRow->addWidget(logo_);
    return tools;
}

// The patient's name and birth number, and the examination list.
QWidget *ViewerWindow::buildPatientStrip()
{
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
    // eventFilter handles the Delete key of this box.
    exams_->installEventFilter(this);
    exams_->addItems(startup_.settings.exams);
    // The stored index is limited to the last name: examIndex 5 with three names selects index 2;
    // an empty list gives -1, no selection.
    exams_->setCurrentIndex(std::min(startup_.settings.examIndex, int(exams_->count()) - 1));
    // A record shown without an examination selects none; the user's last
    // choice is what the settings keep.
    examChoice_ = std::max(0, exams_->currentIndex());
    // Index -1, as set by selectExamination with an empty name, leaves examChoice_ at the user's
    // last choice.
    connect(exams_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            examChoice_ = index;
    });
    infoRow->addWidget(patient_);
    infoRow->addSpacing(24);
    infoRow->addWidget(birth_);
    infoRow->addStretch();
    infoRow->addWidget(exams_);
    return infos;
}

// The item list beside the screen, which shows the picture view or the
// panel the document editor docks into.
QWidget *ViewerWindow::buildItemArea()
{
    auto *client = new QWidget(this);
    client->setObjectName("PanelClient");
    auto *clientRow = new QHBoxLayout(client);
    clientRow->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(client);
    list_->setObjectName("ItemList");
    list_->setMaximumWidth(200);
    // The screen stack shows either the picture view or the document panel; the presenters switch
    // between them.
    screen_ = new QStackedWidget(client);
    screen_->setObjectName("PanelScreen");
    documentPanel_ = new QWidget(screen_);
    screen_->addWidget(still_);
    screen_->addWidget(documentPanel_);
    clientRow->addWidget(list_);
    clientRow->addWidget(screen_, 1);
    return client;
}

// Loop, previous, the item counter and next; the video player and the
// DICOM control, which use them.
QWidget *ViewerWindow::buildPlayerControls()
{
    auto *controls = new QWidget(this);
    controls->setObjectName("PanelCtrls");
    auto *controlRow = new QHBoxLayout(controls);
    prev_ = button(controls, "SpeedButtonPrev", "<", tx(110, "Previous (Alt+Left)"));
    counter_ = new QLabel(controls);
    counter_->setObjectName("PanelNextPrev");
    next_ = button(controls, "SpeedButtonNext", ">", tx(111, "Next (Alt+Right)"));
    repeat_ = button(controls, "SpeedButtonRepeat", tx(112, "Loop"), tx(113, "Loop or frame by frame"));
    // The player drives the loop button, the video bar, the counter, the invert button and the
    // copy action, so tools_ has to be built first.
    player_ = new VideoPlayer(still_, {repeat_, videoBar_, counter_, tools_->invertButton(), tools_->copyAction()},
                              startup_.settings.loop, this);
    player_->showItemCounter = [this] { showItemCounter(); };
    // The DICOM control adds its entries to the picture tools' menu.
    dicom_ = new DicomControl(still_, tools_->menu(), [this](int n, const char *f) { return tx(n, f); }, this);
    dicom_->setUserWindows(startup_.settings.windowPresets);
    controlRow->addWidget(repeat_);
    controlRow->addStretch();
    controlRow->addWidget(prev_);
    controlRow->addWidget(counter_);
    controlRow->addWidget(next_);
    controlRow->addStretch();
    return controls;
}

// The frame slider of a DICOM item's stack, under the picture.
void ViewerWindow::buildFrameStepper()
{
    StepperHost host;
    // One entry per record item, an empty one for each non-DICOM item, so that a position in the
    // list is the item's index in the record.
    host.dicomFiles = [this] {
        QStringList files;
        for (const Item &item : record_.items())
            files << (item.kind == ItemKind::Dicom ? startup_.workFolder + "/" + item.name : QString());
        return files;
    };
    host.selectItem = [this](int item) {
        dicom_->carryWindow();
        // Selection::Step keeps showCurrent from logging each item of the stack; rested logs the
        // item once the stepping stops.
        selectItem(item, Selection::Step);
    };
    host.rested = [this](int item) { logSelection(item); };
    host.stackFiles = [this](const QStringList &files) { dicom_->keepPictures(files); };
    host.showFrame = [this](int frame) { dicom_->showFrame(frame); };
    host.changed = [this] {
        showItemCounter();
        still_->update();
    };
    stepper_ = new FrameStepper(repeat_, std::move(host), *headers_, [this](int n, const char *f) { return tx(n, f); },
                                this);
}

// The item's status text, the DICOM window values and the zoom.
QLayout *ViewerWindow::buildStatusLine()
{
    // The row has no parent here; buildWindow adds it with addLayout.
    auto *statusRow = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    zoom_ = new QLabel(this);
    zoom_->setObjectName("LabelZoom");
    zoom_->setFrameShape(QFrame::StyledPanel);
    zoom_->setMinimumWidth(70);
    zoom_->setAlignment(Qt::AlignCenter);
    // showCurrent also calls this directly so that the zoom label follows each new item.
    still_->zoomChanged = [this] { zoom_->setText(zoomLine(still_->hasPicture(), still_->zoom())); };
    saved_ = new QLabel(this);
    saved_->setObjectName("LabelSaved");
    saved_->setFrameShape(QFrame::StyledPanel);
    // Hidden until showSaved gets a non-empty text.
    saved_->hide();
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(saved_);
    statusRow->addWidget(dicom_->windowLabel());
    statusRow->addWidget(zoom_);
    return statusRow;
}

// The buttons' commands and the keys: the function keys press their
// buttons, the others run their commands.
void ViewerWindow::connectCommands()
{
    // When not connected the Save button itself does nothing; its drop-down menu still offers
    // saving to a file.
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
    // Row -1 comes when the list is cleared, and the current row comes back when showCurrent
    // selects it; neither selects again. updateButtons and showCurrent also block the list's
    // signals.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != record_.current())
            selectItem(row);
    });
    auto key = [this](QKeySequence sequence, QToolButton *target) {
        // The key clicks its button, and QAbstractButton::click does nothing on a disabled button,
        // so these keys follow the buttons' enabled state.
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
        // These keys call their commands directly, whatever state any button is in.
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    command(Qt::Key_PageUp, [this] { previousFrame(); });
    command(Qt::Key_PageDown, [this] { nextFrame(); });
    command(Qt::Key_F5, [this] { stepper_->togglePlay(); });
    command(Qt::Key_Home, [this] { selectItem(0); });
    // With an empty record End asks for index -1, which selectItem ignores.
    command(Qt::Key_End, [this] { selectItem(int(record_.items().size()) - 1); });
    command(QKeySequence::Undo, [this] { undoMarks(); });
    command(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { redoMarks(); });
    command(Qt::Key_F9, [this] { dicom_->toggleTags(); });
    command(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { openPacs(); });
}

// The window icon of the kind and the command buttons' pictures, from the
// program's picture folder; a button without its picture keeps its text.
void ViewerWindow::setKindPictures()
{
    const std::string &kind = startup_.program.kind;
    // Only the kinds "radi", "usg" and "scan" have an icon; for "usg" it is "62.ico". Any other
    // kind, or a missing file, keeps the default window icon.
    const char *icon = kind == "radi" ? "61.ico" : kind == "usg" ? "62.ico" : kind == "scan" ? "64.ico" : nullptr;
    // The picture folder is the program folder, then the program name with "_xc/" after it.
    const QString pictures = QString::fromStdString(startup_.program.folder + "/" + startup_.program.name) + "_xc/";
    if (icon && QFileInfo::exists(pictures + icon))
        setWindowIcon(QIcon(pictures + icon));
    for (QToolButton *b : {save_, load_, paste_, printButton_, reportButton_}) {
        // The file name is the object name without "SpeedButton", in lower case: "SpeedButtonSave"
        // reads "save.bmp".
        const QImage bitmap(pictures + b->objectName().mid(int(strlen("SpeedButton"))).toLower() + ".bmp");
        if (bitmap.isNull())
            continue;
        const QImage twoState = twoStatePicture(bitmap, b->text().section('\n', 0, 0));
        b->setIcon(buttonIcon(twoState));
        // The icon is half the two-state picture's width and its full height.
        b->setIconSize(QSize(twoState.width() / 2, twoState.height()));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

// The drop-down menus of Load (F3) and Save (F2), each with its own items.
void ViewerWindow::buildMenu()
{
    auto *loads = new QMenu(this);
    loads->setObjectName("PopupMenuLoad");
    // One pointer fills both menus in turn: first the Load menu, then, from the reassignment
    // below, the Save menu.
    auto *menu = loads;
    loadDatabase_ = menu->addAction(tx(70, "Load the record from the database..."), this, &ViewerWindow::askDatabase);
    menu->addAction(tx(71, "Load a record from a file..."), this, [this] {
        const QString file = askFile(this, FileAsk::Open, {}, "*.*");
        if (!file.isEmpty())
            loadFromFile(file);
    });
    menu->addSeparator();
    menu->addAction(tx(703, "Find in PACS... (Ctrl+F)"), this, &ViewerWindow::openPacs);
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
        const QString file = askFile(this, FileAsk::Save, shown->name);
        if (!file.isEmpty())
            saveCurrentItem(file);
    });
    // Loading from the database is offered only when the database program started the viewer.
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
    // Delete removes the name only while the edit text equals the selected name; once the user has
    // typed something else, Delete edits the text as usual.
    if (watched == exams_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && exams_->currentIndex() >= 0 &&
        exams_->currentText() == exams_->itemText(exams_->currentIndex())) {
        exams_->removeItem(exams_->currentIndex());
        return true;
    }
    // Every other event goes on to the base class.
    return QWidget::eventFilter(watched, event);
}

QString ViewerWindow::tx(int number, const char *fallback) const
{
    // Without a language file the library gives a placeholder "#id" + number.
    const char *text = api_.C07_Tx ? api_.C07_Tx(number) : nullptr;
    // For number 3 a library answer of "#id3", an empty text or a missing C07_Tx all give the
    // fallback, here "Save".
    const bool found = text && *text && std::strncmp(text, "#id", 3) != 0;
    return found ? fromLibrary(text) : QString::fromUtf8(fallback);
}

void ViewerWindow::log(const QString &text) const
{
    // Every log line goes to C16_ErrWatch with number 100.
    api_.C16_ErrWatch(100, toLibrary(text).constData(), 2, 0, 1, 0);
}

void ViewerWindow::showMessage(int number, const char *fallback, const QString &detail, int caption)
{
    QString text = tx(number, fallback);
    if (!detail.isEmpty())
        text += "\n" + detail;
    log(text);
    // Caption 0 uses the window title as the box's title; any other number is looked up with
    // "Warning" as its fallback.
    showText(text, caption ? tx(caption, "Warning") : QString());
}

void ViewerWindow::showText(const QString &text, const QString &title)
{
    lastMessage_ = text;
    // The box is opened without blocking and deletes itself when closed; lastMessage_ keeps its
    // text after that.
    auto *box = new QMessageBox(QMessageBox::Warning, title.isEmpty() ? windowTitle() : title, lastMessage_,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString ViewerWindow::versionText() const
{
    // IMAGORA_VERSION has to be a string literal, since it is joined to "Imagora " at compile
    // time.
    return "Imagora " IMAGORA_VERSION;
}

void ViewerWindow::showAbout()
{
    const Release release = readRelease(api_, QString::fromStdString(startup_.program.folder),
                                        QString::fromStdString(startup_.program.name), IMAGORA_VERSION);
    auto *about = new AboutWindow(release, this);
    // The about window opens centred over this window.
    about->move(geometry().center() - about->rect().center());
    about->show();
}

void ViewerWindow::setCaption(const QString &extra)
{
    setWindowTitle(caption_ + extra);
}

void ViewerWindow::start()
{
    // headerOpen_ and window_ are set only when C03_HlavickaOpen returns 1 or more; finish()
    // undoes just the steps that were taken.
    if (startup_.connected && api_.C03_HlavickaOpen(kAppId, 1, 1) >= 1) {
        headerOpen_ = true;
        window_ = api_.Tavro_WindowAttachQt(this, "TCtrlForm", nullptr, nullptr);
        api_.C05_RegisterToDatabase(window_, 1);
        // The workplace and user names are appended to the caption for the rest of the run.
        caption_ += " [ " + fromLibrary(api_.C04_GetWorkplaceName()) + " - " + fromLibrary(api_.C04_GetUserName()) + " ]";
        setCaption({});
        readPatient();
    }
    // The document editors open whether or not the database is there.
    editors_.open(this, documentPanel_, startup_.settings.reportMaxLines,
                  [this](int n, const char *f) { return tx(n, f); });
    log("SourcePath: " + startup_.workFolder);
    log("TempPath: " + startup_.workFolder);
    // The record is loaded from the database only when the header opened above.
    if (startup_.connected && headerOpen_)
        loadFromDatabase();
    // Without the database there is no patient, so no examination of one:
    // the list keeps the names, and the last choice stays for the next
    // record of the database, but none is shown.
    if (!startup_.connected) {
        selectExamination({});
        startAcquisition();
    }
    if (!startup_.connected && !startup_.settings.dataPath.isEmpty()) {
        watch_.start(startup_.settings.dataPath, startup_.settings.checkInterval);
        loadFolder(startup_.settings.dataPath, {}, true);
    }
    // Called after all loading, so report changes are counted from this point on.
    editors_.keepReportAsLoaded();
    applyPlacement();
    still_->setFocus();
}

// The acquisition program of the settings (record/acquisition.h); one
// that is no executable file is cleared from the settings.
void ViewerWindow::startAcquisition()
{
    // A reference into the settings: clearing it below changes the settings that finish() writes.
    QString &program = startup_.settings.exePath;
    const AcquisitionResult result =
        imagora::startAcquisition(startup_.settings, [this](const QString &folder, const QString &error) {
            if (!error.isEmpty())
                log("cannot create " + folder + ": " + error);
            // The watch is started on the folder even when creating it failed; the error is only
            // logged.
            watch_.start(folder, startup_.settings.checkInterval);
        });
    switch (result.outcome) {
    case AcquisitionOutcome::NoProgram:
    case AcquisitionOutcome::Started:
    case AcquisitionOutcome::Finished:
        break;
    case AcquisitionOutcome::NotExecutable:
        log("ExePath " + program + " is no executable file; cleared");
        program.clear();
        break;
    case AcquisitionOutcome::NotStarted:
        log("cannot start " + program + ": " + result.error);
        break;
    case AcquisitionOutcome::Failed:
        log("cannot run " + program + ": " + result.error);
        break;
    }
}

void ViewerWindow::applyPlacement()
{
    // An empty stored state is no error and is not logged; any other state that does not decode is
    // logged and ignored.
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

// These read back the labels, so they give exactly what is on screen.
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

QString ViewerWindow::savedText() const
{
    return saved_->text();
}

void ViewerWindow::showSaved(const QString &text)
{
    saved_->setText(text);
    saved_->setVisible(!text.isEmpty());
}

QString ViewerWindow::examination() const
{
    return exams_->currentText();
}

QStringList ViewerWindow::itemNames() const
{
    return record_.itemNames();
}

// ---- Showing ----------------------------------------------------------------

void ViewerWindow::updateButtons()
{
    // An unreadable record cannot be saved, but it can still be saved to a file and printed;
    // Previous and Next need at least two items.
    save_->setEnabled(!record_.items().empty() && !record_.unreadable());
    saveDatabase_->setEnabled(!record_.items().empty() && startup_.connected && !record_.unreadable());
    saveFile_->setEnabled(!record_.items().empty());
    saveItem_->setEnabled(!record_.items().empty());
    reportButton_->setEnabled(!record_.items().empty());
    printButton_->setEnabled(!record_.items().empty());
    prev_->setEnabled(record_.items().size() >= 2);
    next_->setEnabled(record_.items().size() >= 2);
    // Refilling the list would otherwise fire currentRowChanged and select an item; the list has
    // no current row until showCurrent sets it.
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(itemNames());
    // The other patients' marks go on the list lines, so the lines have to be filled first.
    markOtherPatients();
    showThumbnails();
}

// Fields in the order of the aggregate initialisation in wirePresenters.
struct ViewerWindow::Presenters {
    PicturePresenter picture;
    MetafilePresenter metafile;
    DicomPresenter dicom;
    VideoPresenter video;
    DocumentPresenter document;
};

void ViewerWindow::wirePresenters()
{
    const PictureArea area{screen_, still_};
    const PresenterVoice voice{[this](int n, const char *f) { return tx(n, f); },
                               [this](const QString &line) { log(line); },
                               [this](const QString &text, const QString &title) { showText(text, title); }};
    // While a document shows, the report button rests and Previous and Next
    // store the document first (storeDocument).
    auto documentShown = [this] { reportButton_->setEnabled(false); };
    presenters_.reset(new Presenters{
        PicturePresenter(area, voice),
        MetafilePresenter(area, voice),
        DicomPresenter(
            area, dicom_, *others_, [this] { return recordPatient(); },
            [this] { return FrameCount{stepper_->place(), stepper_->length()}; }, voice),
        VideoPresenter(area, player_, voice),
        DocumentPresenter(editors_, documentPanel_, area, [this] { return record_.current(); }, documentShown),
    });
}

// Every kind returns its own presenter; a value outside the switch falls back to the picture
// presenter.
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

void ViewerWindow::showCurrent(Selection how)
{
    // The measurements' source reads the item being let go of.
    still_->setMeasurements(nullptr, {});
    // The presenter of the item being left stops before the new item is shown.
    if (shownPresenter_)
        std::exchange(shownPresenter_, nullptr)->stop();
    stepper_->itemGoing();
    Item *shown = record_.currentItem();
    // Without a current item the view is emptied, the picture page is shown and the counter reads
    // "0/0".
    if (!shown) {
        still_->setPicture({}, nullptr, nullptr);
        still_->setPlaceholder({});
        screen_->setCurrentWidget(still_);
        status_->clear();
        stepper_->itemShown(-1, false, 0, 0);
        counter_->setText("0/0");
        logSelection(record_.current());
        return;
    }
    Item &item = *shown;
    const QString path = startup_.workFolder + "/" + item.name;
    print_->setDocumentItem(item.kind == ItemKind::Document);
    // shownPresenter_ is set before show(), so closing or a record change can stop it even while
    // it is still at work.
    shownPresenter_ = &presenterFor(item.kind);
    // The presenter returns the dimensions text that the status line shows.
    const QString dimensions = shownPresenter_->show(item, path);
    const DicomPicture *dicom = item.kind == ItemKind::Dicom ? dicom_->picture() : nullptr;
    // Only a DICOM item with a picture gives the stepper its frame count and frame time;
    // everything else gets zeros.
    stepper_->itemShown(record_.current(), dicom != nullptr, dicom ? dicom->frames : 0, dicom ? dicom->frameTime : 0);
    if (item.kind != ItemKind::Document)
        still_->setMeasurements(&item.measures, measureSource(item, *still_, dicom_));
    // Date, time and size as the window's language writes them.
    status_->setText(statusLine({fromDayCount(item.written), item.name, dimensions, QFileInfo(path).size()}, QLocale(),
                                tx(115, "bytes")));
    showItemCounter();
    // Calling the callback refreshes the zoom label for the new picture.
    still_->zoomChanged();
    // Blocked so that selecting the row does not call selectItem again; strip_->setCurrent does
    // not call chosen either.
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(record_.current());
    strip_->setCurrent(record_.current());
    // A step through the stack on screen is told where the stepping rests.
    if (how == Selection::User)
        logSelection(record_.current());
}

void ViewerWindow::logSelection(int index) const
{
    // An index outside the items, such as -1, logs "no record".
    const Item *item = index >= 0 && index < int(record_.items().size()) ? &record_.items()[size_t(index)] : nullptr;
    log("Sender = nil - Select record[" + QString::number(index) + "]: " + (item ? item->name : QString("no record")));
}

// The DICOM items of another patient: their list lines red with a warning
// sign and the warning as tool tip; the warnings not given yet are shown.
void ViewerWindow::markOtherPatients()
{
    const std::vector<Item> &items = record_.items();
    // Only items that already have a list line are checked, so each found index names an existing
    // line.
    const size_t listed = std::min(items.size(), size_t(list_->count()));
    QStringList warnings;
    for (const OtherPatients::Found &found :
         others_->find(std::span(items.data(), listed), startup_.workFolder, recordPatient())) {
        QListWidgetItem *line = list_->item(found.index);
        line->setForeground(Qt::red);
        line->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        line->setToolTip(found.warning);
        // The UserRole flag marks the line as one of another patient.
        line->setData(Qt::UserRole, true);
        if (found.due)
            warnings << found.warning;
    }
    // All due warnings come in one box, split by blank lines; the log gets them one per line.
    if (!warnings.isEmpty()) {
        log(warnings.join("\n"));
        showText(warnings.join("\n\n"));
    }
}

bool ViewerWindow::otherPatientsSaveAllowed()
{
    // An empty list of names needs no question and the save goes on.
    const QStringList names = others_->notAgreed(record_.items(), startup_.workFolder, recordPatient());
    if (names.isEmpty())
        return true;
    const QString question = tx(633, "The record holds pictures of another patient:") + "\n" + names.join("\n") +
                             "\n\n" + tx(635, "Save them with this record?");
    if (!askOtherPatient(question))
        return false;
    // The names the user accepted are handed back to OtherPatients before the save goes on.
    others_->agree(names);
    return true;
}

// The item ("3/3") and, while a video or a stack of DICOM frames goes frame
// by frame, the frame on screen ("16/120", counted from 1).
void ViewerWindow::showItemCounter()
{
    std::optional<FrameCount> frame;
    // A video shown frame by frame comes before the DICOM stepper; a looping video or a playing
    // stack shows the item alone.
    if (player_->isOpen() && !player_->looping())
        frame = FrameCount{player_->position(), player_->length()};
    else if (stepper_ && stepper_->active() && !stepper_->playing())
        frame = FrameCount{stepper_->place(), stepper_->length()};
    counter_->setText(counterLine(record_.current(), int(record_.items().size()), frame));
}

void ViewerWindow::toggleSettings()
{
    // F12 while the settings show hides them: nothing is stored or reloaded, only the watch starts
    // again.
    if (set_->isVisible()) {
        set_->hide();
        settingsDone(false, false);
        return;
    }
    // The watch rests while the settings are open, so the folder is not reloaded underneath them.
    watch_.pause();
    // A video stepped frame by frame comes back at its frame.
    const Item *shown = record_.currentItem();
    // The name is kept only for a video stepped frame by frame; settingsDone compares it to bring
    // that video back at its frame.
    frameAtSettings_ = {shown && player_->isOpen() && !player_->looping() ? shown->name : QString(),
                        player_->position()};
    player_->close();
    stepper_->stop();
    // The marks of every item are kept for the Cancel case of settingsDone.
    marksAtSettings_.keep(record_.items());
    set_->open();
}

// OK reloads the acquisition folder with all marks cleared; Cancel reloads
// it and gives back the marks each item had when the window opened. Items
// that exist only in the work folder (pasted) stay listed either way. The
// close box stores without a reload; hiding by F12 only restarts the watch.
void ViewerWindow::settingsDone(bool stored, bool reload)
{
    // Settings are written only when there is a settings file.
    if (stored && !startup_.settingsFile.isEmpty()) {
        tools_->store();
        writeSettingsFile();
    }
    if (!startup_.connected && reload) {
        // Without a data path the work folder is loaded again instead.
        loadFolder(startup_.settings.dataPath.isEmpty() ? startup_.workFolder : startup_.settings.dataPath, {}, true);
        marksAtSettings_.applyTo(record_.items(), !stored);
        showCurrent();
        // Any items after the reload count as a change, so closing asks about saving.
        record_.setChanged(record_.changed() || !record_.items().empty());
    }
    if (!startup_.connected && QFileInfo(startup_.settings.dataPath).isDir())
        watch_.start(startup_.settings.dataPath, startup_.settings.checkInterval);
    marksAtSettings_.clear();
    dicom_->setUserWindows(startup_.settings.windowPresets);
    const Item *shown = record_.currentItem();
    // toggleSettings closed the player, so a video on screen is shown again.
    if (!player_->isOpen() && shown && shown->kind == ItemKind::Video)
        showCurrent();
    if (shown && shown->name == frameAtSettings_.first && player_->isOpen() && !player_->looping())
        videoBar_->setValue(frameAtSettings_.second);
    frameAtSettings_ = {};
}

void ViewerWindow::selectExamination(const QString &name)
{
    if (name.isEmpty()) {
        // Index -1 selects no name; the list's handler leaves examChoice_ as it was.
        exams_->setCurrentIndex(-1);
        return;
    }
    if (exams_->findText(name) < 0)
        exams_->addItem(name);
    // An unknown name is added at the bottom and then selected.
    exams_->setCurrentIndex(exams_->findText(name));
}

void ViewerWindow::storeDocument()
{
    editors_.storeDocument(startup_.workFolder, record_.items());
}

void ViewerWindow::selectItem(int index)
{
    selectItem(index, Selection::User);
}

void ViewerWindow::selectItem(int index, Selection how)
{
    // Out-of-range indices, such as Home or End on an empty record, do nothing.
    if (index < 0 || index >= int(record_.items().size()))
        return;
    // The open document is stored while the current index still points at it.
    storeDocument();
    record_.setCurrent(index);
    // Enabled for every item here; the document presenter disables it again when a document shows.
    reportButton_->setEnabled(true);
    showCurrent(how);
}

void ViewerWindow::undoMarks()
{
    moveInHistory(true);
}

void ViewerWindow::redoMarks()
{
    moveInHistory(false);
}

void ViewerWindow::moveInHistory(bool back)
{
    Item *item = record_.currentItem();
    if (!item)
        return;
    // The view is compared after the undo or redo step so that the picture and its small picture
    // are redone only when the view itself changed.
    const ItemView view = item->view;
    // Nothing to undo or redo leaves the record unchanged.
    if (!(back ? history_.undo(*item) : history_.redo(*item)))
        return;
    if (item->view != view) {
        still_->setItemView(item->view);
        strip_->refresh(record_.current(), item->view);
    }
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

void ViewerWindow::nextFrame()
{
    // A step past the end of the stack goes on to the next item outside it.
    if (!stepper_->stepWithin(1))
        leaveStack(1);
}

void ViewerWindow::previousFrame()
{
    if (!stepper_->stepWithin(-1))
        leaveStack(-1);
}

void ViewerWindow::leaveStack(int by)
{
    const int count = int(record_.items().size());
    // Without a stack the step moves one item through the whole record.
    if (!stepper_->active()) {
        by > 0 ? next() : previous();
        return;
    }
    // The first item that way round the list that is no part of the
    // stack; a record that is all one stack stays at its end.
    for (int k = 1; k < count; ++k) {
        // The double modulo keeps negative steps in range: count 5, item 0, by -1 gives ((0 - 1) %
        // 5 + 5) % 5 = 4.
        const int item = ((record_.current() + k * by) % count + count) % count;
        if (!stepper_->stack().contains(item)) {
            selectItem(item);
            return;
        }
    }
}

// ---- Commands -----------------------------------------------------------------

QString ViewerWindow::paste()
{
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    if (!clip)
        return {};
    // Returns the name of the new file, or an empty name when nothing was pasted or the writing
    // failed.
    QString name;
    if (clip->hasImage()) {
        name = record_.freePasteName("bmp");
        QByteArray bmp;
        QBuffer out(&bmp);
        out.open(QIODevice::WriteOnly);
        // The picture is encoded in memory first, so a failed encoding writes no file.
        if (!qvariant_cast<QImage>(clip->imageData()).save(&out, "BMP")) {
            log("cannot write " + name + ": the picture cannot be written as BMP");
            return {};
        }
        if (const WriteResult written = writeWholeFile(startup_.workFolder + "/" + name, bmp.constData(), bmp.size());
            !written) {
            log("cannot write " + name + ": " + written.error);
            return {};
        }
    } else if (clip->hasText() || clip->hasFormat("text/rtf")) {
        name = record_.freePasteName("rtf");
        const bool rich = clip->hasFormat("text/rtf");
        // RTF on the clipboard is passed on as it is; plain text is first converted with
        // toLibrary.
        const QByteArray rtf = editors_.documentRtf(rich ? clip->data("text/rtf") : toLibrary(clip->text()), rich);
        if (const WriteResult written = writeWholeFile(startup_.workFolder + "/" + name, rtf.constData(), rtf.size());
            !written) {
            log("cannot write " + name + ": " + written.error);
            return {};
        }
    } else {
        return {};
    }
    record_.setChanged(true);
    log("SpeedButtonPaste: F2SaveChanges = TRUE");
    // The open document is stored before loadFolder reloads the items from the work folder.
    storeDocument();
    // The work folder is reloaded with the new file's name, keeping whether the record came from
    // acquisition.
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
    // Sends the value of C05_GetMsgs_DbShow(0), narrowed to uint8_t, through C01_SendAppWM to the
    // handle from C01_GetOpeningAppHWnd.
    api_.C01_SendAppWM(api_.C01_GetOpeningAppHWnd(), uint8_t(api_.C05_GetMsgs_DbShow(0)));
}

void ViewerWindow::showHelp()
{
    // The library chooses the file (program + "_" + letter, beside the
    // program or installed) and opens it; its own box for a missing file
    // would show the name alone, so that case is told here.
    const char *chosen = api_.C07_GetHelpFileName(nullptr, nullptr, nullptr);
    const QString file = chosen ? fromLibraryName(chosen) : QString();
    // No name from the library shows the missing-file message with an empty detail.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        showMessage(118, "The help file is missing:", file);
        return;
    }
    // -1 and kHelpContents ask C07_HelpCommand for the contents; a false result means no program
    // opened the help.
    if (!api_.C07_HelpCommand(-1, kHelpContents, 0, nullptr, nullptr, nullptr))
        showMessage(117, "No program opened the help. The help file is:", file);
}

int ViewerWindow::titleBarHeight() const
{
    // Used to keep the title bar on screen in applyPlacement and to place the report window.
    return style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

// F11 shows the report window or hides it. A report window that would
// cover the tool bar (never placed: the top-left corner) opens beside the
// main window, or centred over the picture.
void ViewerWindow::toggleReport()
{
    const QWidget *tools = reportButton_->parentWidget();
    // The tool bar's rectangle in screen coordinates, which the report window must not cover.
    const QRect toolBar(tools->mapToGlobal(QPoint(0, 0)), tools->size());
    editors_.toggleReport(
        toolBar,
        [this](QSize size) {
            const QScreen *screen = this->screen();
            const QRect picture(screen_->mapToGlobal(QPoint(0, 0)), screen_->size());
            // Without a screen the window's own geometry limits the placement.
            return besideOrOver(size, frameGeometry(), picture, screen ? screen->availableGeometry() : geometry(),
                                titleBarHeight());
        },
        "Imagora - " + reportButton_->toolTip());
}

// ---- Closing ----------------------------------------------------------------

void ViewerWindow::closeEvent(QCloseEvent *event)
{
    // A running print job is cancelled and waited for first.
    if (print_->printing()) {
        print_->stop();
        // The close is refused for now; the user closes again once printing has stopped.
        event->ignore();
        return;
    }
    // After finish() has run there is no save question.
    if (!finished_ && !saveBeforeClose()) {
        event->ignore();
        return;
    }
    finish();
    event->accept();
}

// The save question when the record or the report changed since it was
// loaded or saved: Yes saves (to the database, or to a file the user
// chooses) and then empties the acquisition folder when the settings say
// so; false when the user cancels or the save fails.
bool ViewerWindow::saveBeforeClose()
{
    const bool reportChanged = editors_.reportChangedSinceLoaded();
    // An unchanged record, or one without items, closes without a question.
    if ((!record_.changed() && !reportChanged) || record_.items().empty())
        return true;
    const QMessageBox::StandardButton answer = askSave();
    if (answer == QMessageBox::Cancel)
        return false;
    // No closes without saving.
    if (answer != QMessageBox::Yes)
        return true;
    bool saved;
    if (startup_.connected) {
        saved = saveToDatabase();
    } else {
        const QString file = askRecordFile();
        // A cancelled file choice gives an empty name and counts as a failed save, which keeps the
        // window open.
        saved = !file.isEmpty() && saveToFile(file);
    }
    if (!saved)
        return false;
    // The acquisition folder is emptied only after a successful save, and only for a record that
    // came from it.
    if (startup_.settings.clearData && record_.fromAcquisition())
        record_.deleteFrom(startup_.settings.dataPath);
    return true;
}

void ViewerWindow::writeSettingsFile()
{
    if (!writeSettings(api_, startup_.settingsFile, startup_.settings))
        log("cannot write " + startup_.settingsFile);
}

void ViewerWindow::clearWorkItems()
{
    record_.clear();
}

void ViewerWindow::finish()
{
    // Only the first call does the work; the destructor and closeEvent both call this.
    if (std::exchange(finished_, true))
        return;
    watch_.stop();
    // Registration is undone with 0 only when start() attached the window.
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
    // The stored index is limited to the list: choice 4 with three names stores 2, and an empty
    // list stores 0.
    settings.examIndex = std::clamp(examChoice_, 0, std::max(0, int(exams_->count()) - 1));
    if (!startup_.settingsFile.isEmpty())
        writeSettingsFile();
    // The editors close before the work items are cleared.
    editors_.close();
    clearWorkItems();
}

}  // namespace imagora
