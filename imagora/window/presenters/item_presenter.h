// How the window shows its current item: one presenter per kind of item,
// chosen by a switch on the item's kind (`ViewerWindow::presenterFor`). A
// presenter shows an item in the picture area, the stack of the picture
// view and the document panel, and lets go of it before the next is shown.
#pragma once

#include "record/open_record.h"

#include <QSize>
#include <QString>

#include <functional>

class QStackedWidget;

namespace imagora {

class PictureView;

// The picture area: the picture view and the document panel in one stack.
struct PictureArea {
    QStackedWidget *screen = nullptr;
    PictureView *view = nullptr;
    // Brings the picture view to the front.
    void showView() const;
};

// What a presenter says, through the window: a text of the language (its
// number, and the words without a text table), a log line, and a warning
// box that is not waited for, captioned `title` or the window's title.
struct PresenterVoice {
    std::function<QString(int number, const char *fallback)> tx;
    std::function<void(const QString &line)> log;
    std::function<void(const QString &text, const QString &title)> tell;
};

// The dimensions text of the status line: "[640x480]", with several frames
// "[512x512x30]".
QString dimensionsText(QSize size, int frames = 1);

class ItemPresenter {
public:
    virtual ~ItemPresenter() = default;
    // Shows `item`, whose file is `path`, and tells the user when it cannot
    // be shown. The dimensions text of the status line; empty when nothing
    // could be shown or the kind has no dimensions.
    virtual QString show(Item &item, const QString &path) = 0;
    // Lets go of what the last `show` opened (a player, a decoded file).
    virtual void stop() = 0;
    // Makes what the last `show` put on the screen final before it is
    // copied or printed: a picture still decoding is waited for.
    virtual void settle() {}
};

}  // namespace imagora
