// The picture window of "BitmapPanel" (TInfViewForm): a dialog with a
// picture and a bottom panel of up to four buttons. ShowBitmapPanel shows
// it modally and returns the button pressed: 1, 2, 4 or 8 for buttons 1 to
// 4, 0 for Escape, the close box or when nothing was shown (a picture path
// of fewer than 2 characters). Ctrl+Enter presses the first visible button.
#pragma once

#include "script/script.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace tavro::setup::window {

struct PictureRequest {
    BitmapPanelRequest panel;
    int32_t buttonWidth = -1;  // above 10 replaces the width chosen by the count
    int32_t focusButton = 1;   // 1 to 4
};

class TInfViewForm : public QDialog {
public:
    explicit TInfViewForm(QWidget *owner);
    QLabel *Image1;
    QWidget *Panel1;  // the button panel, 42 high
    QPushButton *Button[4];

    // Sets picture, size, buttons and position from the request; the
    // picture file is `file` (resolved by the caller).
    void prepare(const PictureRequest &request, const std::string &file);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The picture file of a path: the path itself when its second character is
// ':' or it begins with a separator, otherwise in `setupFolder`.
std::string PictureFile(const char *path, const std::string &setupFolder);

// Shows the window modally; `shown` (when given) is called once it is
// visible (for tests and screenshots).
int32_t ShowBitmapPanel(QWidget *owner, const PictureRequest &request, const std::string &setupFolder,
                        const std::function<void(TInfViewForm &)> &shown = {});

}  // namespace tavro::setup::window
