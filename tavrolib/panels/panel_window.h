// The message panel's form: a stay-on-top dialog with an optional system
// icon, four word-wrapped texts and four buttons (results 1, 2, 4, 8).
//
// The form only carries out what the panel functions decide (user_panel.cpp):
// where it sits, which texts and buttons it shows. Its widgets have the
// object names of the form's controls: Bevel1, ImageIco, LTxt1..LTxt4,
// Button1..Button4; the form itself is "FormPanylek".
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

namespace tavro::panels {

constexpr int32_t kNoForcedResult = 2147483647;
constexpr int kDesignedWidth = 427;
constexpr int kDesignedHeight = 175;
constexpr int kIconSize = 32;
constexpr int kIconPlace = 16;

enum class PanelBorder { ToolWindow, Dialog, None, Designed };

// The border of a panel style: below 16 tool window, 16..31 dialog, 32..47
// none, 48 and above the designed border (a tool window).
PanelBorder borderOfStyle(int32_t style);

class MessagePanel : public QDialog {
public:
    // A panel of the designed size with the border of `style`, the default
    // button style & 15 and `icon` (1 question, 2 information, 3 warning,
    // 4 error; any other non-zero value shows an empty image area).
    MessagePanel(int32_t style, int32_t icon);
    ~MessagePanel() override;

    PanelBorder border() const { return border_; }
    bool hasIcon() const { return icon_ != 0; }

    // The title as the caller gave it (the tool window shows a blank before it).
    void setTitle(const QString &title);
    QString title() const;

    // Text i (1..4), kept as given; lines may end in CR LF.
    void setText(int i, const QString &text);
    QString text(int i) const { return texts_[static_cast<std::size_t>(i - 1)]; }
    QLabel *label(int i) const { return labels_[static_cast<std::size_t>(i - 1)]; }
    QPushButton *button(int i) const { return buttons_[static_cast<std::size_t>(i - 1)]; }

    // Shows button i with `caption` at the given place, or hides it when the
    // caption is empty.
    void placeButton(int i, const QString &caption, int left, int top, int width, int height);

    // Places label i and shows it, or hides it when its text is empty.
    void placeText(int i, int left, int top, int width, int height);

    // Runs the panel modally; the pressed button's value, 0 when closed
    // otherwise, or the result of closeWith().
    int32_t run();

    // Makes run() return `result` and closes the panel from the event loop.
    void closeWith(int32_t result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void focusDefaultButton();

    PanelBorder border_;
    int32_t icon_;
    int defaultButton_;
    int32_t forced_ = kNoForcedResult;
    QString title_;
    QFrame *bevel_;
    QLabel *image_;
    std::array<QLabel *, 4> labels_{};
    std::array<QPushButton *, 4> buttons_{};
    std::array<QString, 4> texts_;
};

}  // namespace tavro::panels
