// The editor window (TEditForm): a tool panel, the text area with its
// margin ruler, and a status bar of four panels. It keeps the text's limits,
// the paragraph format and the text font, detects changes and notifies the
// host. The C interface (exports.cpp) drives it.
#pragma once

#include "library/limits.h"
#include "library/notify.h"
#include "library/settings.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

struct ScriboControlRect;

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

namespace scribo {

class RichEditor;

class EditForm : public QWidget {
public:
    // A hidden window, floating when `parent` is null.
    EditForm(QWidget *parent, QObject *notify, uint32_t message, const QString &caption);
    ~EditForm() override;

    // ---- the exports' work ----
    void showAt(int32_t left, int32_t top, int32_t width, int32_t height, const QString *caption);
    void closeFromHost();
    int32_t focusText();
    int32_t order() const;
    void setLimits(int32_t leftMargin, int32_t rightMargin, int32_t lines, int32_t chars);
    void setDimensions(int32_t minHeight, int32_t maxHeight, int32_t minWidth, int32_t maxWidth);
    void setControls(int32_t layout, int32_t size, const int32_t *flags, const ScriboControlRect *rects);
    void setGlyph(int32_t index, const QImage &image);
    void setLabel(const QString &caption, const QString &fontName, int32_t fontSize, uint32_t colour,
                  int32_t style, const QRect &place, bool visible);
    void setLanguageItem(int32_t item, const QString &text);
    void setControlFocus(int32_t which);
    void setStatusBarVisible(bool visible);
    void setSortPhrases(int32_t mode);
    void setTextFontName(const QString &name);
    void setTextFontSize(int32_t points);
    void setTextCharSet(int32_t charset);

    void load(const QByteArray &bytes, bool isRtf);
    QByteArray text(bool asRtf);
    QStringList lines(bool withoutHidden);
    QSize textAreaSize() const;
    void drawText(QPainter &painter) const;
    int printPage(QPainter &painter, const QRect &area, bool formatted, int first);
    bool modified(bool markUnmodified);
    // The checked GDT items appended as protected item lines; how many.
    int32_t loadProtectedItems();
    // The text lines of the GDT items, each preceded by CR LF.
    QString exportGdt();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildContextMenu();
    void applySettings(const EditorSettings &settings);
    void applyLanguage();
    void applyParagraphFormat();
    void applyWrap();
    void textChanged();
    bool overLimits() const;
    void showLimitWarning();
    void updateCaret();
    void scrollToCaret();
    void selectionChanged();
    void applyFormat(int button);
    void keyTyped(char16_t character, uint32_t flags);
    QStringList visualLines() const;
    QWidget *control(int index) const;
    int rtfCodePage() const;
    int32_t packedSize() const;

    Notifier notifier_;
    SettingsFile settingsFile_;
    bool floating_;

    Limits limits_;
    int32_t marginLeft_ = 1;
    int32_t marginRight_ = 4;
    QRect maxWidthFrame_;
    int32_t curLine_ = 0;
    int32_t curCol_ = 0;
    int32_t lastSelection_ = -1;  // the last WP_SELECTION posted
    bool updatingRtf_ = false;
    bool loading_ = false;
    bool msgPosted_ = false;
    QString oldRtfText_;
    bool withCrLf_ = true;

    QString fontName_ = QStringLiteral("Courier New");
    int32_t fontSize_ = 11;
    int32_t charSet_ = 1;  // 1: the library's code page; others choose the RTF code page
    std::array<QString, 15> language_;

    QBoxLayout *layout_ = nullptr;
    QWidget *toolPanel_ = nullptr;
    QWidget *panelEditor_ = nullptr;
    QWidget *panelMargins_ = nullptr;
    RichEditor *richEditor_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    std::array<QLabel *, 4> statusPanels_{};
    QToolButton *boldButton_ = nullptr;
    QToolButton *italicButton_ = nullptr;
    QToolButton *underlineButton_ = nullptr;
    QComboBox *colorBox_ = nullptr;
    QToolButton *sortButton_ = nullptr;
    QComboBox *phraseComboBox_ = nullptr;
    QToolButton *gdtButton_ = nullptr;
    QToolButton *notepadButton_ = nullptr;
    QToolButton *phraseAddButton_ = nullptr;
    QToolButton *phraseDeleteButton_ = nullptr;
    QLabel *labelEditor_ = nullptr;
    QMenu *contextMenu_ = nullptr;
    std::array<QAction *, 6> menuItems_{};
};

}  // namespace scribo
