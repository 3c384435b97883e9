// The main form GrantorWindow: the user and the object (each with its
// chooser), the action buttons; its listings show in ListingWindow.
#pragma once

#include "access/tool.h"
#include "window/listing_window.h"
#include "window/texts.h"

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QPushButton;
class QToolButton;

namespace grantor {

// Shows `text` in the suite's message panel (350 x 120, "Grantor", "OK").
void showPanel(Language language, const QString &text);
// The same panel sized to its text (a message with a path).
void showMessage(Language language, const QString &text);

// F1: opens grantor's help file of `language` with the desktop's browser;
// when there is none, or no program opens it, a message says so and where
// the file is.
void showHelp(Language language);

// The user's home folder as the path system places it (in TAVRO_ROOT's
// home when that is set).
QString homeFolder();

// Where the folder dialog starts for the object field's text: the folder
// it names, the folder of the file it names, else the nearest existing
// folder above what it names; with no text, the home folder (or the
// nearest existing folder above it).
QString startFolderFor(const QString &objectText);

class GrantorWindow : public QDialog {
public:
    // Sets the texts of `language`, the caption with the current user, the
    // user list and the object list, and creates the listing form.
    explicit GrantorWindow(Language language, QWidget *parent = nullptr);

    ListingWindow *listingWindow() const { return listingWindow_; }

    // The routine behind the buttons: runs `action` on the object for the
    // user, and with `show` shows the result modally, with `confirmation`
    // above a listing. Whether it succeeded.
    bool runAction(Action action, bool show, const QString &confirmation = {});

    // The folder dialog the browse button opens, not yet shown: a folder
    // chooser that starts at startFolderFor() of the object field.
    std::unique_ptr<QFileDialog> makeFolderDialog();

    QLabel *LabelUser;
    QLabel *LabelObject;
    QLabel *LabelAdminNote;
    QLabel *LabelResponsibility;
    QComboBox *EditUser;       // editable; lists the system's accounts
    QComboBox *CBoxObject;     // editable; lists the candidate folders
    QToolButton *ButtonBrowse;  // the folder dialog
    QPushButton *ButtonInfo;   // the default button: Enter shows the rights
    QPushButton *ButtonRW;
    QPushButton *ButtonRdOnly;
    QPushButton *ButtonCancel;
    QPushButton *ButtonHelp;   // the help, as F1

private:
    void ButtonBrowseClick();
    void ButtonInfoClick();
    void ButtonRWClick();
    void ButtonRdOnlyClick();
    void ButtonCancelClick();
    void grant(Action action);

    Language language_;
    AccessTool tool_;
    ListingWindow *listingWindow_ = nullptr;
};

}  // namespace grantor
