#include "window/forms.h"

#include "access/candidates.h"
#include "tool/text.h"
#include "tool/system.h"
#include "tavrolib/c10_panels.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace grantor {

namespace {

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
    // Enter in the edit fields must not start an action by itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

void showPanel(Language language, const QString &text)
{
    const std::string title = tavro::panels::toLibrary(texts(language).panelTitle);
    const std::string body = tavro::panels::toLibrary(text);
    C10_UserPanel(0, kCentred, kCentred, kPanelWidth, kPanelHeight, title.c_str(), body.c_str(), "OK", nullptr,
                  nullptr, nullptr, 0, kDialogBorderFirstButton, 0);
}

ListingWindow::ListingWindow(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTxt"));
    setWindowTitle(caption);
    resize(700, 600);

    MemoListing = new QPlainTextEdit(this);
    MemoListing->setObjectName(QStringLiteral("Memo1"));
    MemoListing->setReadOnly(true);
    MemoListing->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoListing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoListing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = MemoListing->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    MemoListing->setPalette(palette);
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(13);
    font.setBold(true);
    MemoListing->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MemoListing);
}

GrantorWindow::GrantorWindow(Language language, QWidget *parent)
    : QDialog(parent), tool_(language, [language](const QString &text) { showPanel(language, text); })
{
    const Texts &t = texts(language);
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
    EditUser = new QLineEdit(this);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    LabelObject = new QLabel(t.objectLabel, this);
    LabelObject->setObjectName(QStringLiteral("Label2"));
    CBoxObject = new QComboBox(this);
    CBoxObject->setObjectName(QStringLiteral("CBoxObject"));
    CBoxObject->setEditable(true);
    CBoxObject->setInsertPolicy(QComboBox::NoInsert);
    CBoxObject->setMinimumWidth(440);
    ButtonInfo = button(QStringLiteral("ButtonInfo"), t.info, this);
    ButtonRW = button(QStringLiteral("ButtonRW"), t.readWrite, this);
    makeBold(ButtonRW);
    ButtonRdOnly = button(QStringLiteral("ButtonRdOnly"), t.readOnly, this);
    makeBold(ButtonRdOnly);
    ButtonCancel = button(QStringLiteral("ButtonCancel"), t.exit, this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonInfo);
    buttons->addWidget(ButtonRW);
    buttons->addWidget(ButtonRdOnly);
    buttons->addStretch(1);
    buttons->addWidget(ButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelAdminNote);
    layout->addWidget(LabelResponsibility);
    layout->addSpacing(8);
    layout->addWidget(LabelUser);
    layout->addWidget(EditUser);
    layout->addWidget(LabelObject);
    layout->addWidget(CBoxObject);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonInfo, &QPushButton::clicked, this, &GrantorWindow::ButtonInfoClick);
    connect(ButtonRW, &QPushButton::clicked, this, &GrantorWindow::ButtonRWClick);
    connect(ButtonRdOnly, &QPushButton::clicked, this, &GrantorWindow::ButtonRdOnlyClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &GrantorWindow::ButtonCancelClick);

    setWindowTitle(mainCaption(language, tavro::panels::fromLibraryName(tavro::platform::loginName())));
    for (const std::string &folder : candidateFolders())
        CBoxObject->addItem(tavro::panels::fromLibraryName(folder));
    if (CBoxObject->count() > 0)
        CBoxObject->setCurrentIndex(0);

    listingWindow_ = new ListingWindow(windowTitle(), this);
}

bool GrantorWindow::runAction(Action action, bool show)
{
    RunResult result = tool_.run(CBoxObject->currentText(), EditUser->text(), action, show);
    if (result.text.isEmpty())
        return false;
    listingWindow_->MemoListing->setPlainText(result.text);
    if (show)
        listingWindow_->exec();
    return result.status == RunStatus::Done;
}

void GrantorWindow::ButtonInfoClick()
{
    runAction(Action::List, true);
}

void GrantorWindow::ButtonRWClick()
{
    if (runAction(Action::ReadWrite, false))
        runAction(Action::List, true);
}

void GrantorWindow::ButtonRdOnlyClick()
{
    if (runAction(Action::ReadOnly, false))
        runAction(Action::List, true);
}

void GrantorWindow::ButtonCancelClick()
{
    close();
}

}  // namespace grantor
