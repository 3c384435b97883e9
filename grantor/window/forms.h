// The two windows: the main form GrantorWindow with the user, the object
// and the action buttons, and ListingWindow, which shows a listing or why
// an action failed.
#pragma once

#include "access/tool.h"
#include "window/texts.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace grantor {

// Shows `text` in the suite's message panel (350 x 120, " Grantor", "OK").
void showPanel(Language language, const QString &text);

class ListingWindow : public QDialog {
public:
    // The caption is the main form's.
    ListingWindow(const QString &caption, QWidget *parent = nullptr);

    QPlainTextEdit *MemoListing;
};

class GrantorWindow : public QDialog {
public:
    // Sets the texts of `language`, the caption with the current user and
    // the object list, and creates the listing form.
    explicit GrantorWindow(Language language, QWidget *parent = nullptr);

    ListingWindow *listingWindow() const { return listingWindow_; }

    // The routine behind the buttons: runs `action` on the object for the
    // user, and with `show` shows the result modally. Whether it succeeded.
    bool runAction(Action action, bool show);

    QLabel *LabelUser;
    QLabel *LabelObject;
    QLabel *LabelAdminNote;
    QLabel *LabelResponsibility;
    QLineEdit *EditUser;
    QComboBox *CBoxObject;
    QPushButton *ButtonInfo;
    QPushButton *ButtonRW;
    QPushButton *ButtonRdOnly;
    QPushButton *ButtonCancel;

private:
    void ButtonInfoClick();
    void ButtonRWClick();
    void ButtonRdOnlyClick();
    void ButtonCancelClick();

    AccessTool tool_;
    ListingWindow *listingWindow_ = nullptr;
};

}  // namespace grantor
