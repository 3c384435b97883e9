/*
 * Builds the message panel form as a fixed-size Qt dialog whose widgets are all created up front
 * and hidden, so the panel functions only fill and place them. The panel style picks the window
 * flags and the default button, and the icon value picks a system pixmap painted on the panel
 * colour. setText keeps the caller's text while its label shows single newlines, and placeText and
 * placeButton then decide visibility from that text or caption. run() lets a result stored by
 * closeWith() override the pressed button, and a key filter on the form and its buttons handles
 * Escape and Ctrl+Enter.
 */
#include "panels/panel_window.h"

#include "panels/panel_colour.h"
#include "panels/qt_window.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace tavro::panels {

namespace {

constexpr int32_t kButtonValues[4] = {1, 2, 4, 8};

Qt::WindowFlags flagsOf(PanelBorder border)
{
    const Qt::WindowFlags titled = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case PanelBorder::Dialog:
        return Qt::Dialog | titled | Qt::WindowStaysOnTopHint;
    case PanelBorder::None:
        return Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    case PanelBorder::ToolWindow:
    case PanelBorder::Designed:
        break;
    }
    return Qt::Tool | titled | Qt::WindowStaysOnTopHint;
}

// The system icon of `icon` drawn on the panel colour; null for other values.
QPixmap iconPixmap(const QStyle *style, int32_t icon)
{
    static const QStyle::StandardPixmap kinds[4] = {QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation,
                                                    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
    // Values 1..4 index kinds[icon - 1], e.g. 3 picks the warning icon; filling the pixmap first
    // makes the icon's transparent parts show the panel colour.
    if (icon < 1 || icon > 4)
        return {};
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(panelColour());
    QPainter painter(&pixmap);
    style->standardIcon(kinds[icon - 1]).paint(&painter, 0, 0, kIconSize, kIconSize);
    return pixmap;
}

// Labels show line breaks as Qt writes them.
QString shownText(QString text)
{
    // CR LF must be folded before lone CRs, or each CR LF would become two newlines and leave an
    // empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

PanelBorder borderOfStyle(int32_t style)
{
    // E.g. style 20 is a dialog and style 40 borderless; negative styles count as tool windows.
    if (style < 16)
        return PanelBorder::ToolWindow;
    if (style < 32)
        return PanelBorder::Dialog;
    if (style < 48)
        return PanelBorder::None;
    return PanelBorder::Designed;
}

// The border is computed twice because the base class needs its flags before the members exist;
// the low four bits give the default button, e.g. style 18 is a dialog with button 2 as default.
MessagePanel::MessagePanel(int32_t panelStyle, int32_t icon)
    : QDialog(nullptr, flagsOf(borderOfStyle(panelStyle))), border_(borderOfStyle(panelStyle)), icon_(icon),
      defaultButton_(panelStyle & 15)
{
    setObjectName(QStringLiteral("FormPanylek"));
    QFont designed = font();
    designed.setPointSize(8);
    setFont(designed);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, panelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(kDesignedWidth, kDesignedHeight);

    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameShape(QFrame::Panel);
    bevel_->setFrameShadow(QFrame::Raised);
    // The bevel covers the whole form and shows only for the borderless style, where it stands in
    // for a frame.
    bevel_->setGeometry(rect());
    bevel_->setVisible(border_ == PanelBorder::None);

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("ImageIco"));
    image_->setGeometry(kIconPlace, kIconPlace, kIconSize, kIconSize);
    image_->setPixmap(iconPixmap(style(), icon));
    image_->setVisible(icon != 0);

    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("LTxt%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->hide();
        labels_[static_cast<std::size_t>(i)] = label;
    }
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->hide();
        // Each button is filtered too, so Escape and Ctrl+Enter reach eventFilter while a button
        // has focus.
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, value = kButtonValues[i]] { done(value); });
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    installEventFilter(this);
    new QtWindow(this, "TFormPanylek");
}

MessagePanel::~MessagePanel() = default;

void MessagePanel::setTitle(const QString &title)
{
    title_ = title;
    bool toolWindow = border_ == PanelBorder::ToolWindow || border_ == PanelBorder::Designed;
    setWindowTitle(toolWindow ? QLatin1Char(' ') + title : title);
}

QString MessagePanel::title() const
{
    return title_;
}

void MessagePanel::setText(int i, const QString &text)
{
    texts_[static_cast<std::size_t>(i - 1)] = text;
    label(i)->setText(shownText(text));
}

void MessagePanel::placeButton(int i, const QString &caption, int left, int top, int width, int height)
{
    QPushButton *b = button(i);
    if (caption.isEmpty()) {
        b->hide();
        return;
    }
    b->setGeometry(left, top, width, height);
    b->setText(caption);
    b->setEnabled(true);
    b->show();
}

void MessagePanel::placeText(int i, int left, int top, int width, int height)
{
    QLabel *l = label(i);
    l->setGeometry(left, top, width, height);
    // Visibility follows the stored text, so setText must come before placeText for the label to
    // show.
    l->setVisible(!text(i).isEmpty());
}

int32_t MessagePanel::run()
{
    focusDefaultButton();
    int32_t pressed = exec();
    // A forced result wins over a pressed button; e.g. closeWith(5) makes run() return 5 after
    // exec() ends with 0.
    return forced_ != kNoForcedResult ? forced_ : pressed;
}

void MessagePanel::closeWith(int32_t result)
{
    forced_ = result;
    // Queued: the caller may be a handler running inside this panel's loop.
    QMetaObject::invokeMethod(this, [this] { done(0); }, Qt::QueuedConnection);
}

bool MessagePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != this && !watched->isWidgetType()))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        done(0);
        return true;
    }
    bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Ctrl+Enter presses only a visible, enabled button that has the key or the form's focus, and
    // the key is consumed even when no button matches; plain Enter falls through to QDialog.
    if (enter && (key->modifiers() & Qt::ControlModifier)) {
        // The button the key went to, or the form's focused button.
        QObject *target = watched == this ? focusWidget() : watched;
        for (QPushButton *b : buttons_)
            if (b == target && b->isVisible() && b->isEnabled()) {
                b->click();
                break;
            }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MessagePanel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusDefaultButton();
}

void MessagePanel::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    bevel_->setGeometry(rect());
}

void MessagePanel::focusDefaultButton()
{
    // A zero default-button field selects no button, and values 5..15 are ignored too.
    if (defaultButton_ < 1 || defaultButton_ > 4)
        return;
    QPushButton *b = button(defaultButton_);
    // isHidden rather than isVisible, because before exec() the form is not yet visible while a
    // placed button is not hidden.
    if (!b->isHidden())
        b->setFocus(Qt::OtherFocusReason);
}

}  // namespace tavro::panels
