// The window commands of the setup window that install scripts use, the
// panel and port-settings commands handed on, and the window's services to
// the interpreter (messages, window control, dialogs).
#include "window/setup_form.h"

#include "tool/files.h"
#include "tool/text.h"
#include "window/picture_window.h"

#include "file_dialog.h"

#include "tavrolib/c00_frame.h"
#include "tavrolib/c02_appcontrol.h"
#include "tavrolib/c04_paths.h"
#include "tavrolib/c16_errors.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace tavro::setup::window {

using panels::fromLibrary;
using panels::fromLibraryName;
using panels::toLibrary;
using panels::toLibraryName;

namespace {

// A version file is a few lines; more is not shown.
constexpr qint64 kVersionTextMax = 64 * 1024;

// A script's alignment number: 0 left, 1 centred, any other value right. The callers only pass 0
// to 2.
Qt::Alignment horizontal(int32_t align)
{
    return align == 0 ? Qt::AlignLeft : align == 1 ? Qt::AlignHCenter : Qt::AlignRight;
}

// A file of a window command: relative names in the application folder.
QString commandFile(Script &s, int32_t n) { return fromLibraryName(C04_FileNameInAutoPath(s.argText(n))); }

// `place` moved and sized by the arguments a command gives: left (2), top
// (3), width (4) and height (5); a missing argument keeps its part.
QRect placeFromArgs(Script &s, QRect place)
{
    // Sizes are set before the moves because setHeight and setWidth keep the top-left corner while
    // moveTop and moveLeft keep the size. Example: place (10,20,100x50) with only argument 2 = 0
    // and argument 4 = 200 gives (0,20,200x50).
    if (s.hasArg(5))
        place.setHeight(s.argInt(5));
    if (s.hasArg(4))
        place.setWidth(s.argInt(4));
    if (s.hasArg(3))
        place.moveTop(s.argInt(3));
    if (s.hasArg(2))
        place.moveLeft(s.argInt(2));
    return place;
}

// "Text files|*.txt|All|*" as Qt's name filter "Text files (*.txt);;All (*)".
QString nameFilter(const char *filter)
{
    // Text without a '|' becomes the filter as it is. Pairs run (0,1), (2,3) and so on, so a
    // trailing odd part is dropped. ';' inside a pattern becomes a space because Qt separates
    // patterns with spaces and filters with ";;".
    QStringList parts = fromLibrary(filter).split('|');
    if (parts.size() < 2)
        return parts.value(0);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QString("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return filters.join(";;");
}

}  // namespace

// Script command names and their handlers. windowCommand compares names exactly, case included, in
// this order.
const std::pair<const char *, TSetupForm::Command> TSetupForm::kCommands[] = {
    {"sApplicationReset", &TSetupForm::applicationReset},
    {"sSetupCaption", &TSetupForm::setupCaption},
    {"sSetupTitle", &TSetupForm::setupTitle},
    {"sSetButtonText", &TSetupForm::setButtonText},
    {"sSetButtonVisible", &TSetupForm::setButtonVisible},
    {"sSetButtonEnabled", &TSetupForm::setButtonEnabled},
    {"sSetButtonFocus", &TSetupForm::setButtonFocus},
    {"sLoadBitmap", &TSetupForm::loadBitmap},
    {"sLoadVersionInfo", &TSetupForm::loadVersionInfo},
    {"sSetLabelPos", &TSetupForm::setLabelPos},
    {"sSetLabelRGBcolor", &TSetupForm::setLabelColor},
    {"sSetLabelText", &TSetupForm::setLabelText},
    {"sAddLabelText", &TSetupForm::addLabelText},
    {"sInsertLabelText", &TSetupForm::insertLabelText},
    {"sEnableLabel", &TSetupForm::enableLabel},
    {"sVisibleLabel", &TSetupForm::visibleLabel},
    {"SetAutoClickButton", &TSetupForm::setAutoClick},
    {"sSetResult", &TSetupForm::setResult},
    {"sGetPosParamStr", &TSetupForm::getPosParam},
    {"sCreateSetPorts", &TSetupForm::createSetPorts},
    {"sInitSetPorts", &TSetupForm::initSetPorts},
    {"sStoreSetPorts", &TSetupForm::storeSetPorts},
    {"sVisibleSetPorts", &TSetupForm::visibleSetPorts},
};

// The form's own commands come first, so one of them hides a panel command of the same name.
// "ExitApplication" is accepted without doing anything, and any other name only logs a warning.
void TSetupForm::windowCommand(Script &script, const char *name)
{
    for (const auto &[commandName, command] : kCommands)
        if (std::strcmp(commandName, name) == 0) {
            (this->*command)(script);
            return;
        }
    if (panels_.command(script, name) || std::strcmp(name, "ExitApplication") == 0)
        return;
    char line[600];
    // snprintf cuts an overlong command name to fit the 600-byte line.
    std::snprintf(line, sizeof line, "Unknown install command %s", name);
    C16_ErrWatch(0, line, C16_LEVEL_WARNING, 0, 1, 1);
}

QPushButton *TSetupForm::button(int32_t number) const
{
    // Button 0 is OK and 1 the end button. Any other number gives null, and every button command
    // then does nothing.
    return number == 0 ? BtnOk : number == 1 ? BtnKonec : nullptr;
}

void TSetupForm::applicationReset(Script &) { applyLanguage(); }
void TSetupForm::setupCaption(Script &s)
{
    scriptCaption_ = true;
    setWindowTitle(fromLibrary(s.argText(0)));
}
void TSetupForm::setupTitle(Script &s)
{
    scriptTitle_ = true;
    C04_SetApplicationTitle(s.argText(0));
    QApplication::setApplicationName(fromLibrary(s.argText(0)));
}

void TSetupForm::setButtonText(Script &s)
{
    if (QPushButton *b = button(s.argInt(0))) {
        // Reached only for 0 or 1, because button() returned non-null.
        scriptButtonText_[s.argInt(0)] = true;
        b->setText(fromLibrary(s.argText(1)));
    }
}

void TSetupForm::setButtonVisible(Script &s)
{
    if (QPushButton *b = button(s.argInt(0)))
        b->setVisible(s.argInt(1) != 0);
}

void TSetupForm::setButtonEnabled(Script &s)
{
    if (QPushButton *b = button(s.argInt(0)))
        b->setEnabled(s.argInt(1) != 0);
}

void TSetupForm::setButtonFocus(Script &s)
{
    QPushButton *b = button(s.argInt(0));
    // Focus goes only to a button that can take it.
    if (b && b->isVisible() && b->isEnabled())
        b->setFocus();
}

void TSetupForm::loadBitmap(Script &s)
{
    // Transparent parts of a picture always show the window's background
    // (argument 7, the transparency switch, has nothing more to choose).
    if (s.hasArg(6))
        Image1->setScaledContents(s.argInt(6) != 0);
    // The place is applied before the file is read, so a missing picture still moves and sizes the
    // image box.
    Image1->setGeometry(placeFromArgs(s, Image1->geometry()));
    QImage picture = QImageReader(commandFile(s, 1)).read();
    if (picture.isNull()) {
        // A missing file is silent; only an existing file that cannot be read as a picture warns.
        if (QFile::exists(commandFile(s, 1)))
            C16_ErrWatch(0, (std::string("Not a picture: ") + s.argText(1)).c_str(), C16_LEVEL_WARNING, 0, 1, 1);
        return;
    }
    // 24 bits per pixel: transparent parts show the window's background.
    QImage opaque(picture.size(), QImage::Format_RGB888);
    // Painting onto a filled RGB888 image flattens any alpha against the window colour.
    opaque.fill(palette().color(QPalette::Window));
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    painter.end();
    Image1->setPixmap(QPixmap::fromImage(opaque));
}

void TSetupForm::loadVersionInfo(Script &s)
{
    // Cleared first, so a failed open or an empty file leaves both the label and version_ empty.
    LabelVerze->clear();
    version_.clear();
    // Argument 6 is used only when it is 0 to 2; the text keeps to the top.
    if (s.hasArg(6) && s.argInt(6) >= 0 && s.argInt(6) <= 2)
        LabelVerze->setAlignment(horizontal(s.argInt(6)) | Qt::AlignTop);
    LabelVerze->setGeometry(placeFromArgs(s, LabelVerze->geometry()));
    QFile file(commandFile(s, 1));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Reads at most kVersionTextMax bytes.
    version_ = file.read(kVersionTextMax).toStdString();
    if (version_.empty())
        return;
    LabelVerze->setText(fromLibrary(version_));
    // Line breaks become spaces so the file fits one log line, which is cut to 300 characters
    // including the "Info: " prefix.
    std::string line = version_;
    for (char &c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    C16_ErrWatch(0, ("Info: " + line).substr(0, 300).c_str(), C16_LEVEL_ACTIVITY, 0, 1, 1);
}

void TSetupForm::setLabelPos(Script &s)
{
    // Arguments 0 to 3 are required. Style bits are 1 bold, 2 italic and 4 underline, so 5 gives
    // bold and underlined. A size of 0 or less and an empty family keep the current font.
    Label1->setGeometry(s.argInt(0), s.argInt(1), s.argInt(2), s.argInt(3));
    QFont font = Label1->font();
    if (s.hasArg(8)) {
        int32_t style = s.argInt(8);
        font.setBold(style & 1);
        font.setItalic(style & 2);
        font.setUnderline(style & 4);
    }
    if (s.hasArg(7) && s.argInt(7) > 0)
        font.setPointSize(s.argInt(7));
    if (s.hasArg(6) && *s.argText(6))
        font.setFamily(fromLibrary(s.argText(6)));
    Label1->setFont(font);
    if (s.hasArg(5))
        Label1->setWordWrap(s.argInt(5) != 0);
    // Argument 4 is used only when it is 0 to 2, centred vertically.
    if (s.hasArg(4) && s.argInt(4) >= 0 && s.argInt(4) <= 2)
        Label1->setAlignment(horizontal(s.argInt(4)) | Qt::AlignVCenter);
}

void TSetupForm::setLabelColor(Script &s)
{
    // Wraps any value into 0..255: -1 gives ((-1 % 256) + 256) % 256 = 255, and 300 gives 44.
    auto channel = [&](int32_t n) { return ((s.argInt(n) % 256) + 256) % 256; };
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(channel(0), channel(1), channel(2)));
    Label1->setPalette(palette);
}

void TSetupForm::setLabelText(Script &s)
{
    Label1->setText(fromLibrary(s.argText(0)));
    // Runs pending events so the change shows while the script goes on running.
    processMessages();
}

void TSetupForm::addLabelText(Script &s)
{
    Label1->setText(Label1->text() + fromLibrary(s.argText(0)));
    processMessages();
}

void TSetupForm::insertLabelText(Script &s)
{
    Label1->setText(fromLibrary(s.argText(0)) + Label1->text());
    processMessages();
}

void TSetupForm::enableLabel(Script &s)
{
    Label1->setEnabled(s.argInt(0) != 0);
    processMessages();
}

void TSetupForm::visibleLabel(Script &s)
{
    Label1->setVisible(s.argInt(0) != 0);
    processMessages();
}

void TSetupForm::setAutoClick(Script &s) { autoClick_ = s.argInt(0); }

// The outcome the last page reports: 0 done, 3 stopped by the user, any
// other value failed. The end button then closes without a question.
void TSetupForm::setResult(Script &s)
{
    const int32_t code = s.argInt(0);
    result_ = code == kExitDone || code == kExitCancelled ? code : kExitFailed;
}

void TSetupForm::getPosParam(Script &s)
{
    // Window position plus the offsets in arguments 1 and 2. Example: a window at (100,50) with
    // offsets 20 and 30 gives " /x0:120 /y0:80". Argument 3 appends the language letter, and the
    // text is returned in string argument 0.
    char text[80];
    int length = std::snprintf(text, sizeof text, " /x0:%d /y0:%d", x() + s.argInt(1), y() + s.argInt(2));
    if (s.argInt(3) != 0)
        std::snprintf(text + length, sizeof text - length, " /lang:%c", letter_);
    s.setStrArg(0, text);
}

void TSetupForm::createSetPorts(Script &s)
{
    // Replacing ports_ destroys any earlier panel before the new one is set up.
    ports_ = std::make_unique<TSetPorts>(this);
    initSetPorts(s);
}

void TSetupForm::initSetPorts(Script &s)
{
    if (!ports_)
        return;
    // Placed 5 pixels right of PnlSet's left edge, and offset downward from its top by argument 0.
    ports_->init(PnlSet->x() + 5, PnlSet->y() + s.argInt(0), s.argInt(1), s.argText(2));
    ports_->show();
    ports_->raise();
}

void TSetupForm::storeSetPorts(Script &)
{
    // Only a visible panel stores its settings.
    if (ports_ && ports_->isVisible())
        ports_->store();
}

void TSetupForm::visibleSetPorts(Script &s)
{
    if (ports_)
        ports_->setVisible(s.argInt(0) != 0);
}

void TSetupForm::showProgress(int32_t percent)
{
    // Only the bar is clamped, so 120 fills the bar while the label reads "120 %".
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    LabelProgress->setText(QString("%1 %").arg(percent));
    ProgressBar1->show();
    LabelProgress->show();
}

void TSetupForm::processMessages() { QApplication::processEvents(); }

void TSetupForm::copying(const char *target)
{
    const QString name = fromLibraryName(platform::baseName(target).c_str());
    // Long names are shortened in the middle to the label's width.
    LabelFile->setText(LabelFile->fontMetrics().elidedText(name, Qt::ElideMiddle, LabelFile->width()));
    processMessages();
}

void TSetupForm::failureReported(const char *line)
{
    // Failures go to stderr only in unattended runs.
    if (options_.unattended)
        std::fprintf(stderr, "setup: %s\n", platform::toSystem(line).c_str());
}

void TSetupForm::windowControl(int32_t code, int32_t)
{
    // Code 100 minimises, through the session window first and through Qt when there is none or
    // that fails. Code 101 moves the window its width plus 10 pixels left of x = 0. Code 110
    // undoes both.
    if (code == 100) {
        if (!sessionWindow_ || !C02_ApplMinimize(sessionWindow_))
            showMinimized();
        minimised_ = true;
    } else if (code == 101) {
        // -1000000 means no remembered left edge, so a second 101 keeps the first position.
        if (rememberedLeft_ == -1000000)
            rememberedLeft_ = x();
        move(-width() - 10, y());
    } else if (code == 110) {
        if (minimised_) {
            minimised_ = false;
            showNormal();
            raise();
            activateWindow();
        }
        if (rememberedLeft_ != -1000000) {
            move(rememberedLeft_, y());
            rememberedLeft_ = -1000000;
        }
    }
}

int32_t TSetupForm::bitmapPanel(const BitmapPanelRequest &request)
{
    PictureRequest picture{request, -1, 1};
    return ShowBitmapPanel(this, picture, C04_GetApplicationPath());
}

int32_t TSetupForm::selectFile(const char *folder, const char *title, const char *filter, char *out, int32_t max)
{
    QFileDialog dialog(this, fromLibrary(title), fromLibraryName(folder), nameFilter(filter));
    // The Qt dialog rather than the system one, so localizeFileDialog can set its texts; only an
    // existing file can be chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    window_language::localizeFileDialog(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    std::string chosen = toLibraryName(dialog.selectedFiles().first());
    // `out` must hold max + 1 bytes. A longer path is cut to max characters and then the
    // terminator.
    std::snprintf(out, static_cast<std::size_t>(max) + 1, "%s", chosen.c_str());
    return 1;
}

bool TSetupForm::copyToClipboard(const char *text)
{
    QApplication::clipboard()->setText(fromLibrary(text));
    return true;
}

int32_t TSetupForm::bitsPerPixel()
{
    QScreen *screen = QApplication::primaryScreen();
    // Without a primary screen the depth reported is 0.
    return screen ? screen->depth() : 0;
}

}  // namespace tavro::setup::window
