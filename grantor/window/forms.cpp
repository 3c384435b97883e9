/*
 * Builds grantor's main form and the free functions around it: message panels, the help key, and
 * the start folder of the folder dialog. The constructor sets Qt's language, lays out the fields
 * and buttons, fills the user and object lists and creates one ListingWindow that every later
 * listing reuses. The grant buttons go through grant(), which calls runAction twice: once silently
 * to change the rights, then with Action::List so the listing form shows the result under a
 * confirmation. runAction hands the object and user texts to the AccessTool member and ends in a
 * modal exec() of the listing form, so a click returns only when that form closes.
 */
#include "window/forms.h"

#include "access/candidates.h"
#include "access/users.h"
#include "tool/text.h"
#include "tool/system.h"
#include "file_dialog.h"
#include "window_language.h"

#include "tavrolib/c07_language.h"
#include "tavrolib/c10_panels.h"
#include "tavrolib/c11_shell.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace grantor {

namespace {

// Width and height of the panel that showPanel opens; showMessage passes zero for both instead.
constexpr int kPanelWidth = 350;
constexpr int kPanelHeight = 120;
constexpr int kCentred = -100;
constexpr int kDialogBorderFirstButton = 16 | 1;

void makeBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter means the default button, whichever button has the focus.
    b->setAutoDefault(false);
    return b;
}

// An editable list whose typed text completes from its entries.
QComboBox *editableList(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list, so the entries stay those the constructor adds;
    // completion offers entries that start with the typed text, case counted, so typing "ro"
    // offers "root" but not "Root".
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchStartsWith);
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return box;
}

}  // namespace

// Shows `text` modally in the library's panel at the fixed 350 x 120 size; both strings are
// converted with toLibrary and held in locals so their c_str() pointers stay valid for the whole
// call.
void showPanel(Language language, const QString &text)
{
    const std::string title = tavro::panels::toLibrary(texts(language).panelTitle);
    const std::string body = tavro::panels::toLibrary(text);
    C10_UserPanel(0, kCentred, kCentred, kPanelWidth, kPanelHeight, title.c_str(), body.c_str(), "OK", nullptr,
                  nullptr, nullptr, 0, kDialogBorderFirstButton, 0);
}

void showHelp(Language language)
{
    const Texts &t = texts(language);
    // Set first, so the help file name and the help command below resolve for `language`: the
    // tests expect grantor_C.html for Czech and grantor_E.html for English.
    useLanguage(language);
    // The library's help command says "???" for a missing file; grantor says what is missing.
    const QString file = tavro::panels::fromLibraryName(C07_GetHelpFileName("html", nullptr, nullptr));
    // An empty name or a path that is not a regular file means no help file: the message says so
    // and no program is started.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        showMessage(language, t.noHelpFile);
        return;
    }
    // A false result from the command, as when the opener program exits with an error, gives the
    // message with the file's path on a line of its own after a blank line.
    if (!C07_HelpCommand(-1, 0, 0, "html", nullptr, nullptr))
        showMessage(language, t.helpNotShown + QStringLiteral("\n\n") + t.helpFileIs + QLatin1Char('\n') + file);
}

// Differs from showPanel only in passing zero width and height to the panel.
void showMessage(Language language, const QString &text)
{
    const std::string title = tavro::panels::toLibrary(texts(language).panelTitle);
    const std::string body = tavro::panels::toLibrary(text);
    C10_UserPanel(0, kCentred, kCentred, 0, 0, title.c_str(), body.c_str(), "OK", nullptr, nullptr, nullptr, 0,
                  kDialogBorderFirstButton, 0);
}

namespace {

// The folder itself when it exists, else its nearest existing parent.
QString nearestExisting(const QString &path)
{
    // The path is made absolute (a relative one against the working directory) and cleaned, then
    // climbs one level per step: for /tmp/a/b where only /tmp exists it gives /tmp/a, then /tmp.
    // The loop also stops at the root.
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(folder).isDir() && folder != QDir::rootPath())
        folder = QDir::cleanPath(folder + QStringLiteral("/.."));
    return folder;
}

}  // namespace

QString homeFolder()
{
    // The path system names the home's ".local" (special folder 103), not the
    // home itself; under TAVRO_ROOT both lie in the root's own home.
    const QString local = tavro::panels::fromLibraryName(C11_GetSpecialFolders(103));
    // With no answer from the library, Qt's home path stands in; otherwise the parent of the
    // .local folder, so /home/u/.local gives /home/u.
    if (local.isEmpty())
        return QDir::homePath();
    return QDir::cleanPath(local + QStringLiteral("/.."));
}

QString startFolderFor(const QString &objectText)
{
    // Surrounding spaces are dropped first, so a field of only spaces counts as empty and starts
    // at the home folder.
    const QString text = objectText.trimmed();
    if (text.isEmpty())
        return nearestExisting(homeFolder());
    const QFileInfo info(text);
    // A named file opens the dialog in its own folder; anything else, an existing folder or not,
    // goes to nearestExisting.
    if (info.isFile())
        return QDir::cleanPath(info.absolutePath());
    return nearestExisting(text);
}

GrantorWindow::GrantorWindow(Language language, QWidget *parent)
    : QDialog(parent), language_(language),
      tool_(language, [language](const QString &text) { showPanel(language, text); })
{
    const Texts &t = texts(language);
    // Qt's own texts (the folder dialog, the fields' menus) in the same language.
    tavro::window_language::applyLanguage(languageLetter(language));
    setObjectName(QStringLiteral("Form1"));

    LabelAdminNote = new QLabel(t.adminNote, this);
    LabelAdminNote->setObjectName(QStringLiteral("Label3"));
    makeBold(LabelAdminNote);
    LabelResponsibility = new QLabel(t.responsibility, this);
    LabelResponsibility->setObjectName(QStringLiteral("Label4"));
    LabelResponsibility->setAlignment(Qt::AlignCenter);
    LabelResponsibility->setStyleSheet(
        QStringLiteral("QLabel { color: red; background-color: yellow; font-weight: bold; }"));
    LabelUser = new QLabel(t.userLabel, this);
    LabelUser->setObjectName(QStringLiteral("Label1"));
    EditUser = editableList(QStringLiteral("EditUser"), this);
    LabelUser->setBuddy(EditUser);
    LabelObject = new QLabel(t.objectLabel, this);
    LabelObject->setObjectName(QStringLiteral("Label2"));
    CBoxObject = editableList(QStringLiteral("CBoxObject"), this);
    CBoxObject->setMinimumWidth(440);
    CBoxObject->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LabelObject->setBuddy(CBoxObject);
    ButtonBrowse = new QToolButton(this);
    ButtonBrowse->setObjectName(QStringLiteral("ButtonBrowse"));
    ButtonBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ButtonBrowse->setText(QStringLiteral("..."));
    ButtonBrowse->setToolTip(t.browseTip);
    ButtonBrowse->setAccessibleName(t.browseTip);
    ButtonInfo = button(QStringLiteral("ButtonInfo"), t.info, this);
    // ButtonInfo is the only button made default, and every button from button() has autoDefault
    // off, so Enter shows the rights whatever has focus.
    ButtonInfo->setDefault(true);
    ButtonRW = button(QStringLiteral("ButtonRW"), t.readWrite, this);
    makeBold(ButtonRW);
    ButtonRdOnly = button(QStringLiteral("ButtonRdOnly"), t.readOnly, this);
    makeBold(ButtonRdOnly);
    ButtonCancel = button(QStringLiteral("ButtonCancel"), t.exit, this);
    ButtonHelp = button(QStringLiteral("ButtonHelp"), t.help, this);
    ButtonHelp->setToolTip(QStringLiteral("F1"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonInfo);
    buttons->addWidget(ButtonRW);
    buttons->addWidget(ButtonRdOnly);
    buttons->addStretch(1);
    buttons->addWidget(ButtonHelp);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelAdminNote);
    layout->addWidget(LabelResponsibility);
    layout->addSpacing(8);
    layout->addWidget(LabelUser);
    layout->addWidget(EditUser);
    layout->addWidget(LabelObject);
    auto *object = new QHBoxLayout;
    object->addWidget(CBoxObject, 1);
    object->addWidget(ButtonBrowse);
    layout->addLayout(object);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the form cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab moves through the fields and buttons in this order; each setTabOrder call links one
    // neighbouring pair.
    QWidget *const tabOrder[] = {EditUser, CBoxObject, ButtonBrowse, ButtonInfo, ButtonRW, ButtonRdOnly, ButtonHelp, ButtonCancel};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    EditUser->setFocus();

    connect(ButtonBrowse, &QToolButton::clicked, this, &GrantorWindow::ButtonBrowseClick);
    connect(ButtonInfo, &QPushButton::clicked, this, &GrantorWindow::ButtonInfoClick);
    connect(ButtonRW, &QPushButton::clicked, this, &GrantorWindow::ButtonRWClick);
    connect(ButtonRdOnly, &QPushButton::clicked, this, &GrantorWindow::ButtonRdOnlyClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &GrantorWindow::ButtonCancelClick);
    connect(ButtonHelp, &QPushButton::clicked, this, [language] { showHelp(language); });

    // The caption is set before the listing form is created at the end, because that form takes
    // windowTitle() as its own caption.
    setWindowTitle(mainCaption(language, tavro::panels::fromLibraryName(tavro::platform::loginName())));
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The F1 shortcut and the help button call the same showHelp with the language captured at
    // construction.
    connect(help, &QShortcut::activated, this, [language] { showHelp(language); });
    for (const std::string &user : userChoices())
        EditUser->addItem(tavro::panels::fromLibraryName(user));
    // Nobody is granted anything unless named.
    EditUser->setCurrentIndex(-1);
    for (const std::string &folder : candidateFolders())
        CBoxObject->addItem(tavro::panels::fromLibraryName(folder));
    // The first candidate folder is preselected when there is any; with none the field stays
    // empty.
    if (CBoxObject->count() > 0)
        CBoxObject->setCurrentIndex(0);

    // Created once with this form as parent, which owns it; runAction refills and shows it for
    // every listing.
    listingWindow_ = new ListingWindow(language, windowTitle(), this);
}

bool GrantorWindow::runAction(Action action, bool show, const QString &confirmation)
{
    // The object text is read once and used both for the run and to decide whether the listing is
    // a folder's.
    const QString object = CBoxObject->currentText();
    RunResult result = tool_.run(object, EditUser->currentText(), action, show);
    // An empty result text returns false at once, with nothing shown, whatever the status says.
    if (result.text.isEmpty())
        return false;
    const bool done = result.status == RunStatus::Done;
    // Without `show` only the success is returned; a failure is not displayed here.
    if (!show)
        return done;
    if (done)
        listingWindow_->showListing(parseAclListing(result.listing), result.fileSystem, QFileInfo(object).isDir(),
                                    confirmation);
    else
        listingWindow_->showFailure(result.text);
    // exec() runs the listing form modally, so this call and the button click behind it return
    // only when that form is closed.
    listingWindow_->exec();
    return done;
}

std::unique_ptr<QFileDialog> GrantorWindow::makeFolderDialog()
{
    // The dialog gets this form as parent and starts where startFolderFor points for the object
    // text as it stands now.
    auto dialog = std::make_unique<QFileDialog>(this, texts(language_).browseTitle,
                                                startFolderFor(CBoxObject->currentText()));
    // The same dialog on every desktop, and one that tests can drive.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Comes after the non-native option, so it works on Qt's widget dialog, whose list the tests
    // find by the name treeView.
    tavro::window_language::localizeFileDialog(*dialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

void GrantorWindow::ButtonBrowseClick()
{
    std::unique_ptr<QFileDialog> dialog = makeFolderDialog();
    // Only an accepted dialog with a selection changes the object field, using its first selected
    // path; cancelling leaves the field as it was.
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        CBoxObject->setEditText(dialog->selectedFiles().front());
}

void GrantorWindow::ButtonInfoClick()
{
    runAction(Action::List, true);
}

void GrantorWindow::grant(Action action)
{
    // The change runs silently; when it fails or yields no text, nothing follows from here.
    if (!runAction(action, false))
        return;
    const QString object = CBoxObject->currentText();
    // A second run lists the rights with a confirmation built from the action, user and object, so
    // the listing shows the state after the change.
    runAction(Action::List, true,
              grantConfirmation(language_, action, EditUser->currentText(), object,
                                QFileInfo(object).isDir()));
}

void GrantorWindow::ButtonRWClick()
{
    grant(Action::ReadWrite);
}

void GrantorWindow::ButtonRdOnlyClick()
{
    grant(Action::ReadOnly);
}

void GrantorWindow::ButtonCancelClick()
{
    close();
}

}  // namespace grantor
