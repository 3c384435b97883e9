/*
 * Runs the setup dialog. It is a fixed-size window with a picture panel and a progress panel on
 * the left, the set panel where the install script places its panels on the right, and the
 * Back/OK/End buttons below the set panel. The constructor builds the controls, sets the language,
 * opens the install script and runs its "Init", "Create" and "LangChange" phases. A 50 ms timer
 * presses OK while autoClick_ is 1. pressing_ counts the phases that are running; while it is
 * non-zero, a close is held back with closeAsked_. finish runs once, from closeEvent or the
 * destructor: it logs the outcome and releases the ports, panels, runner and script buffer.
 */
#include "window/setup_form.h"

#include "tool/files.h"
#include "tool/text.h"
#include "script/loading.h"
#include "window/window_texts.h"

#include "window_language.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c00_text.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/c18_buffers.h"
#include "tavrolib/tavro_windows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>

#include <cstdio>
#include <cstring>

namespace tavro::setup::window {

using panels::fromLibrary;
using panels::fromLibraryName;
using panels::toLibrary;

namespace {

// The picture panel fills the top left corner, and the set panel's height leaves the rest of the
// right side to the control panel.
constexpr int kPictureWidth = 190, kPictureHeight = 248, kSetHeight = 290;

// Sizes are in pixels, not points.
QFont arial(int pixels, bool bold = false)
{
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void logLine(const std::string &text) { C16_ErrWatch(0, text.c_str(), C16_LEVEL_ACTIVITY, 0, 1, 1); }

}  // namespace

// The window is centred in the available area of the primary screen.
TSetupForm::TSetupForm(const SetupOptions &options) : options_(options)
{
    setObjectName("TSetupForm");
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(kClientWidth, kClientHeight);
    buildControls();
    layoutPanels();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    sessionWindow_ = Tavro_WindowAttachQt(this, "TSetupForm", nullptr, nullptr);

    // Window creation: progress 0, the language (with it the caption and the
    // version label's first text), the script.
    showProgress(0);
    RGrpLanguage->hide();
    BtnOk->hide();
    Memo1->hide();
    // A language given in the options is fixed, and the language choice is switched off.
    letter_ = '?';
    if (options_.language) {
        letter_ = options_.language;
        languageChoice_ = false;
    }
    // The script is not open yet, so applyLanguage initialises the texts with the variant 'H'.
    applyLanguage();
    openScript();
    runPhase("Init");
    runPhase("Create");
    // letter_ is set back to the given language after the first two phases, before "LangChange".
    if (options_.language)
        letter_ = options_.language;
    runPhase("LangChange");
    rebuildProductList();
    // Only positive coordinates replace the centred ones.
    if (options_.positionGiven)
        move(options_.x0 > 0 ? options_.x0 : x(), options_.y0 > 0 ? options_.y0 : y());
    // No automatic press while a phase runs or after finish.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (autoClick_ == 1 && !pressing_ && !finished_)
            pressOk(false);
    });
    Timer1->start();
}

TSetupForm::~TSetupForm() { finish(); }

void TSetupForm::buildControls()
{
    PnlPicture = new QWidget(this);
    Image1 = new QLabel(PnlPicture);
    Image1->setGeometry(15, 16, 160, 160);
    Image1->setAlignment(Qt::AlignCenter);
    LabelVerze = new QLabel(PnlPicture);
    LabelVerze->setGeometry(5, 186, 180, 52);
    LabelVerze->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelVerze->setWordWrap(true);

    PnlProgress = new QWidget(this);
    LabelProgress = new QLabel(PnlProgress);
    LabelProgress->setFont(arial(16, true));
    LabelProgress->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(PnlProgress);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    LabelFile = new QLabel(PnlProgress);
    LabelFile->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelProgress->hide();
    ProgressBar1->hide();

    PnlSet = new QWidget(this);
    Label1 = new QLabel(PnlSet);
    Label1->setGeometry(22, 70, 308, 137);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(arial(19));
    Label1->hide();
    Memo1 = new QPlainTextEdit(PnlSet);
    Memo1->setGeometry(18, 24, 316, 243);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo's keys go through eventFilter, for Escape and Enter.
    Memo1->installEventFilter(this);
    RGrpLanguage = new QGroupBox(PnlSet);
    languageButtons = new QButtonGroup(RGrpLanguage);
    connect(languageButtons, &QButtonGroup::idClicked, this, [this](int id) { chooseLanguage(id); });
    // The focus goes to the language items, never to the group's title.
    RGrpLanguage->setFocusPolicy(Qt::NoFocus);
    PnlPcWarn = new QWidget(PnlSet);
    LblPcWarn = new QLabel(PnlPcWarn);
    LblPcWarn->setFont(arial(13, true));
    LblPcWarn->setStyleSheet("color: red");
    LblPcWarn->setWordWrap(true);
    LblPcWarn->setGeometry(4, 4, 308, 50);
    LblPcWp0 = new QLabel(PnlPcWarn);
    LblPcWp0->setGeometry(4, 60, 120, 170);
    LblPcWp2 = new QLabel(PnlPcWarn);
    LblPcWp2->setGeometry(124, 60, 110, 170);
    LblPcWp1 = new QLabel(PnlPcWarn);
    LblPcWp1->setGeometry(234, 60, 80, 170);
    for (QLabel *label : {LblPcWp0, LblPcWp1, LblPcWp2})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PnlPcWarn->hide();

    PnlControl = new QWidget(this);
    BtnBack = new QPushButton(PnlControl);
    BtnOk = new QPushButton(PnlControl);
    BtnKonec = new QPushButton(PnlControl);
    for (QPushButton *b : {BtnBack, BtnOk, BtnKonec})
        b->resize(100, 35);
    BtnBack->hide();
    connect(BtnBack, &QPushButton::clicked, this, [this] { goBack(); });
    // Enter presses OK wherever the focus is, except on the end and Back buttons.
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(BtnKonec, &QPushButton::clicked, this, [this] { askEnd(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { showHelp(); });
}

// Called on every paint. The buttons are 100 pixels wide and 8 apart; End sits 18 pixels from the
// right edge, and all three are centred vertically in the control panel.
void TSetupForm::layoutPanels()
{
    const int w = kClientWidth, h = kClientHeight;
    PnlPicture->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    PnlProgress->setGeometry(0, kPictureHeight, kPictureWidth, h - kPictureHeight);
    LabelProgress->setGeometry(0, 6, kPictureWidth, 24);
    ProgressBar1->setGeometry(15, 38, kPictureWidth - 30, 16);
    LabelFile->setGeometry(5, 60, kPictureWidth - 10, 18);
    PnlSet->setGeometry(kPictureWidth, 0, w - kPictureWidth, kSetHeight);
    PnlControl->setGeometry(kPictureWidth, kSetHeight, w - kPictureWidth, h - kSetHeight);
    BtnKonec->move(PnlControl->width() - 100 - 18, (PnlControl->height() - 35) / 2);
    BtnOk->move(BtnKonec->x() - 100 - 8, BtnKonec->y());
    BtnBack->move(BtnOk->x() - 100 - 8, BtnKonec->y());
}

// The letter is read back from the library after initialisation, because the language actually set
// may differ from the one asked for. Own texts, the product list and the layout follow.
void TSetupForm::applyLanguage()
{
    C07_SetJazyk(letter_, 0);
    const int32_t variant = runner_.isOpen() ? runner_.integer(Int::Variant) : 'H';
    C07_TxInitEx(static_cast<char>(variant), 0, 0, nullptr);
    letter_ = C07_GetJazyk(nullptr);
    applyOwnTexts();
    rebuildProductList();
    layoutPanels();
}

void TSetupForm::applyOwnTexts()
{
    LoadOwnTexts();
    tavro::window_language::applyLanguage(letter_);
    // What the script has set stays; the rest follows the language.
    // An uninstallation says so in its caption.
    const QString caption = OwnTextOf(options_.uninstall ? kUninstallCaption : kCaption);
    if (!scriptCaption_)
        setWindowTitle(caption);
    // The title of the script's message boxes, until the script names its own.
    if (!scriptTitle_)
        C04_SetApplicationTitle(toLibrary(caption).c_str());
    // The version label shows the caption only while no version is set.
    if (version_.empty())
        LabelVerze->setText(caption);
    if (!scriptButtonText_[0])
        BtnOk->setText(OwnTextOf(kOkButton));
    if (!scriptButtonText_[1])
        BtnKonec->setText(OwnTextOf(kEndButton));
    // The Back button's text always follows the language.
    BtnBack->setText(OwnTextOf(kBackButton));
    if (ports_)
        ports_->applyTexts();
}

void TSetupForm::showHelp()
{
    // The library's help command says "???" for a missing file; setup says what is missing.
    const char *chosen = C07_GetHelpFileName("html", kOwnName, nullptr);
    const std::string file = chosen ? chosen : "";
    QString message;
    // A missing file, or a path that is not a regular file, gives the "no help file" text. A help
    // command that fails gives a text that names the file. When help is shown, no panel appears.
    if (file.empty() || !platform::fileStatus(file).isFile())
        message = OwnTextOf(kNoHelpFile);
    else if (!C07_HelpCommand(-1, 0, 0, "html", kOwnName, nullptr))
        message = OwnTextOf(kHelpNotShown) + "\n\n" + OwnTextOf(kHelpFileIs) + "\n" + fromLibraryName(file);
    if (message.isEmpty())
        return;
    const std::string title = toLibrary(windowTitle());
    const std::string text = toLibrary(message);
    C10_UserPanel(0, -1000, -1000, 0, 0, title.c_str(), text.c_str(), "OK", nullptr, nullptr, nullptr, 0, 16 | 1, 0);
}

// Texts 320 to 419 in order, stopping at the first one that is missing, empty or begins with '#',
// so there are at most 100 products.
void TSetupForm::rebuildProductList()
{
    products_.clear();
    for (int32_t number = 320; number <= 419; ++number) {
        const char *entry = C07_Tx2(number, 1, 0);
        if (!entry || !*entry || entry[0] == '#')
            break;
        products_.emplace_back(entry);
    }
}

// Clears the previous panels and the ports window before loading. A script slot of 0 means the
// script was not loaded, and then the runner is not opened.
void TSetupForm::openScript()
{
    panels_.clear();
    panels_.setContext(this, PnlSet->x(), PnlSet->y());
    ports_.reset();
    scriptSlot_ = LoadInstallScript(C04_GetApplicationPath());
    const bool opened = scriptSlot_ != 0 &&
                        InstallRunnerOpen(runner_, static_cast<const char *>(C18_GetBufferPtr(scriptSlot_)),
                                          C18_GetBufferSize(scriptSlot_), PnlSet->x(), PnlSet->y(), this, this, this);
    if (!opened)
        C16_ErrWatch(0, "The install script cannot be read; the window closes at the first phase",
                     C16_LEVEL_SERIOUS, 0, 1, 1);
}

// Skipped after finish or when termination is flagged. The count around the run lets closeEvent
// see that a phase is still running.
void TSetupForm::runPhase(const char *name)
{
    if (finished_ || C00_ApplicationTerminateFlag(-1))
        return;
    ++pressing_;
    InstallRunnerRun(runner_, name);
    --pressing_;
}

// Ignored when the options fix the language. The letter is the second character of the item's
// text, so items shorter than two characters are ignored.
void TSetupForm::chooseLanguage(int index)
{
    QAbstractButton *chosen = languageButtons->button(index);
    if (!chosen || options_.language)
        return;
    std::string item = toLibrary(chosen->text());
    if (item.size() < 2)
        return;
    letter_ = item[1];
    applyLanguage();
    // The page follows: the group's title, and what the script shows in its
    // language ("LangChange" sets its texts again).
    RGrpLanguage->setTitle(fromLibrary(C00_StrSMezerami(C07_Tx(45), 3, ' ', ' ')));
    runPhase("LangChange");
}

// Both actions are queued, so they run after the window is shown. With termination flagged, the
// window closes; on a fresh start (counter_ 0, nothing logged yet), the first OK press runs.
void TSetupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (C00_ApplicationTerminateFlag(-1)) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (counter_ == 0 && !startLogged_)
        QTimer::singleShot(0, this, [this] { pressOk(false); });
}

void TSetupForm::paintEvent(QPaintEvent *event)
{
    if (C00_ApplicationTerminateFlag(-1) && !finished_) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    layoutPanels();
    QDialog::paintEvent(event);
}

// Focus changes of any child of the language group switch the group's highlight. In Memo1, Escape
// asks to end and Enter presses OK while the memo is read-only or hidden. Every other event goes
// on to QDialog.
bool TSetupForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        watched->parent() == RGrpLanguage)
        highlightLanguageGroup(event->type() == QEvent::FocusIn);
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            askEnd();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (Memo1->isReadOnly() || !Memo1->isVisible())) {
            pressOk();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The language group is drawn in the light colour while one of its items has the focus.
void TSetupForm::highlightLanguageGroup(bool focused)
{
    RGrpLanguage->setStyleSheet(focused ? "QGroupBox { background: palette(light); }" : "");
}

// Escape.
void TSetupForm::reject() { askEnd(); }

// The close runs from the event loop, not from inside the current call.
void TSetupForm::closeWindow() { QTimer::singleShot(0, this, [this] { close(); }); }

void TSetupForm::closeEvent(QCloseEvent *event)
{
    // The close box of the window manager is the end button. It answers
    // after this event: a close() asked for inside a close event is
    // ignored, and the window would stay open without a way out.
    if (event->spontaneous() && !finished_) {
        event->ignore();
        QTimer::singleShot(0, this, [this] { askEnd(); });
        return;
    }
    if (runner_.isOpen() && runner_.script().state() < 0)
        runner_.script().setState(2);
    if (pressing_) {
        // A phase is running (the window serves its messages during long
        // commands): let it end, then close.
        closeAsked_ = true;
        event->ignore();
        return;
    }
    // The dialog ends with result 0.
    finish();
    event->accept();
    done(0);
}

// finished_ makes a second call do nothing. The caption's whitespace is collapsed, and snprintf
// cuts the line at 299 characters.
void TSetupForm::finish()
{
    if (finished_)
        return;
    finished_ = true;
    Timer1->stop();
    if (!options_.uninstall)
        logLine(std::string("Source: ") + runner_.text(Text::InstallFromPath));
    if (*runner_.text(Text::ExePath))
        logLine(std::string("Destination: ") + runner_.text(Text::ExePath));
    // The caption on one line, cut to the error channel's 300 characters.
    char line[300];
    const QString caption = Label1->text().simplified();
    std::snprintf(line, sizeof line, "Finished: %d %% / %s", ProgressBar1->value(), toLibrary(caption).c_str());
    logLine(line);
    ports_.reset();
    panels_.clear();
    InstallRunnerClose(runner_);
    // The slot is zeroed after closing, so it is never closed twice.
    C18_CloseBuffer(scriptSlot_);
    scriptSlot_ = 0;
}

}  // namespace tavro::setup::window
