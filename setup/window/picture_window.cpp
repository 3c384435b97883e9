/*
 * Shows a picture in a modal dialog with up to four buttons and returns which button closed it.
 * PictureFile resolves the picture path against the setup folder. TInfViewForm::prepare loads the
 * picture and sizes and places the window and buttons. ShowBitmapPanel runs the dialog, optionally
 * calling back once it is on screen. Button i ends the dialog with kResults[i], so results are
 * single bits 1, 2, 4 or 8, and 0 stands for cancel.
 */
#include "window/picture_window.h"

#include "tool/text.h"

#include "tavrolib/c16_errors.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace tavro::setup::window {

using panels::fromLibrary;
using panels::fromLibraryName;

namespace {

constexpr int kPanelHeight = 42, kButtonHeight = 25, kLargest = 4096;
constexpr int32_t kResults[4] = {1, 2, 4, 8};

// A given width over 10 wins. Otherwise 1 or 2 buttons get 100, 3 get 85, 4 get 75.
int buttonWidthFor(int count, int32_t given)
{
    if (given > 10)
        return given;
    if (count == 1 || count == 2)
        return 100;
    return count == 3 ? 85 : count == 4 ? 75 : 120;
}

}  // namespace

std::string PictureFile(const char *path, const std::string &setupFolder)
{
    std::string name = path ? path : "";
    // Paths with a drive letter or a leading separator are kept. Anything else is appended to
    // setupFolder, which must therefore end with a separator.
    if ((name.size() > 1 && name[1] == ':') || name.starts_with('/') || name.starts_with('\\'))
        return name;
    return setupFolder + name;
}

TInfViewForm::TInfViewForm(QWidget *owner) : QDialog(owner), Image1(new QLabel(this)), Panel1(new QWidget(this))
{
    setObjectName("TInfViewForm");
    for (int i = 0; i < 4; ++i) {
        Button[i] = new QPushButton(Panel1);
        Button[i]->hide();
        Button[i]->setAutoDefault(false);
        connect(Button[i], &QPushButton::clicked, this, [this, i] { done(kResults[i]); });
    }
}

void TInfViewForm::prepare(const PictureRequest &request, const std::string &file)
{
    const BitmapPanelRequest &r = request.panel;
    setWindowTitle(fromLibrary(r.title));
    QImageReader reader(fromLibraryName(file));
    QImage picture = reader.read();  // a missing or unreadable file leaves the picture empty
    if (picture.isNull() && QFileInfo::exists(fromLibraryName(file)))
        C16_ErrWatch(0, ("BitmapPanel: not a picture: " + file).c_str(), C16_LEVEL_WARNING, 0, 1, 1);
    Image1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    if (r.flags & 1)
        setWindowFlag(Qt::WindowStaysOnTopHint);

    int count = 0;
    for (const char *caption : r.captions)
        count += caption && *caption ? 1 : 0;
    const bool panel = count > 0;
    int width = r.clientWidth, height = r.clientHeight;
    // A negative size asks for the picture's own size plus the button strip, or 200 wide when no
    // picture loaded.
    if (width < 0 || height < 0) {
        width = picture.isNull() ? 200 : picture.width();
        height = (picture.isNull() ? 0 : picture.height()) + (panel ? kPanelHeight : 0);
    }
    // An absurd size is cut to what a screen can show.
    width = std::clamp(width, 1, kLargest);
    // The height never drops below the button strip, so the picture area never gets a negative
    // height.
    height = std::clamp(height, panel ? kPanelHeight : 1, kLargest);
    setFixedSize(width, height);
    Image1->setGeometry(0, 0, width, height - (panel ? kPanelHeight : 0));
    Panel1->setGeometry(0, height - kPanelHeight, width, kPanelHeight);
    Panel1->setVisible(panel);

    const int buttonWidth = buttonWidthFor(count, request.buttonWidth);
    // A single button is centred. With more, the rightmost starts 8 pixels from the right edge and
    // each next one sits 3 pixels to its left: width 400 with two buttons of 100 gives x 292 and
    // 189.
    int x = count < 2 ? (width - buttonWidth) / 2 : width - buttonWidth - 8;
    const int y = kPanelHeight - kButtonHeight - 8;
    // Placing from index 3 downward keeps button 0 leftmost.
    for (int i = 3; i >= 0; --i) {
        const char *caption = r.captions[i];
        if (!caption || !*caption)
            continue;
        Button[i]->setText(fromLibrary(caption));
        Button[i]->setGeometry(x, y, buttonWidth, kButtonHeight);
        Button[i]->show();
        x -= buttonWidth + 3;
    }

    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                    : QRect(0, 0, 1024, 768);
    // A coordinate below -999 means: centre on the primary screen's available area.
    int left = r.left < -999 ? screen.x() + (screen.width() - width) / 2 : r.left;
    int top = r.top < -999 ? screen.y() + (screen.height() - height) / 2 : r.top;
    move(left, top);
    // focusButton 1 to 4 picks that button, any other value the first. A hidden button gets no
    // focus.
    int focus = request.focusButton >= 1 && request.focusButton <= 4 ? request.focusButton - 1 : 0;
    if (!Button[focus]->isHidden())
        Button[focus]->setFocus();
}

void TInfViewForm::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl+Enter ends the dialog with the result of the lowest-numbered visible button; with no
    // button shown it does nothing.
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        for (int i = 0; i < 4; ++i)
            if (!Button[i]->isHidden()) {
                done(kResults[i]);
                return;
            }
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

int32_t ShowBitmapPanel(QWidget *owner, const PictureRequest &request, const std::string &setupFolder,
                        const std::function<void(TInfViewForm &)> &shown)
{
    const char *picture = request.panel.picture;
    // A path shorter than 2 chars shows no dialog and returns 0.
    if (!picture || std::strlen(picture) < 2)
        return 0;
    TInfViewForm form(owner);
    form.prepare(request, PictureFile(picture, setupFolder));
    // The zero-delay timer fires inside exec(), once the dialog is shown. Using the form as
    // context ties the timer to the form's lifetime.
    if (shown)
        QTimer::singleShot(0, &form, [&form, &shown] { shown(form); });
    int result = form.exec();
    // Any other result, such as closing the window, becomes 0.
    return result == 1 || result == 2 || result == 4 || result == 8 ? result : 0;
}

}  // namespace tavro::setup::window
