#include "window/forms.h"

#include "access/candidates.h"
#include "panels/library_text.h"
#include "platform/account_names.h"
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

TFormTxt::TFormTxt(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTxt"));
    setWindowTitle(caption);
    resize(700, 600);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    Memo1->setPalette(palette);
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(13);
    font.setBold(true);
    Memo1->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

TForm1::TForm1(Language language, QWidget *parent)
    : QDialog(parent), tool_(language, [language](const QString &text) { showPanel(language, text); })
{
    const Texts &t = texts(language);
    setObjectName(QStringLiteral("Form1"));

    Label3 = new QLabel(t.adminNote, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    makeBold(Label3);
    Label4 = new QLabel(t.responsibility, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setStyleSheet(QStringLiteral("QLabel { color: red; background-color: yellow; font-weight: bold; }"));
    Label1 = new QLabel(t.userLabel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditUser = new QLineEdit(this);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    Label2 = new QLabel(t.objectLabel, this);
    Label2->setObjectName(QStringLiteral("Label2"));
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
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(EditUser);
    layout->addWidget(Label2);
    layout->addWidget(CBoxObject);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonInfo, &QPushButton::clicked, this, &TForm1::ButtonInfoClick);
    connect(ButtonRW, &QPushButton::clicked, this, &TForm1::ButtonRWClick);
    connect(ButtonRdOnly, &QPushButton::clicked, this, &TForm1::ButtonRdOnlyClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TForm1::ButtonCancelClick);

    setWindowTitle(mainCaption(language, tavro::panels::fromLibraryName(tavro::platform::loginName())));
    for (const std::string &folder : candidateFolders())
        CBoxObject->addItem(tavro::panels::fromLibraryName(folder));
    if (CBoxObject->count() > 0)
        CBoxObject->setCurrentIndex(0);

    formTxt_ = new TFormTxt(windowTitle(), this);
}

bool TForm1::runAction(Action action, bool show)
{
    RunResult result = tool_.run(CBoxObject->currentText(), EditUser->text(), action, show);
    if (result.text.isEmpty())
        return false;
    formTxt_->Memo1->setPlainText(result.text);
    if (show)
        formTxt_->exec();
    return result.status == RunStatus::Done;
}

void TForm1::ButtonInfoClick()
{
    runAction(Action::List, true);
}

void TForm1::ButtonRWClick()
{
    if (runAction(Action::ReadWrite, false))
        runAction(Action::List, true);
}

void TForm1::ButtonRdOnlyClick()
{
    if (runAction(Action::ReadOnly, false))
        runAction(Action::List, true);
}

void TForm1::ButtonCancelClick()
{
    close();
}

}  // namespace grantor
