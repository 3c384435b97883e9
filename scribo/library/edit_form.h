// The editor window (TEditForm): a tool panel, the text area with its
// margin ruler, and a status bar of four panels. It keeps the paragraph
// format and the text font, and notifies the host; find and replace, the
// GDT item list and the keyboard commands are its own. Its features sit
// beside it and are wired here: spelling (spelling/spell_check.h), change
// detection and the text limits (changes/change_watch.h), the phrases
// (phrases/phrase_list.h) and table editing (tables/table_menu.h). The C
// interface (exports.cpp) drives it.
//
// The window has no font box: the host chooses one font for the whole text
// (SetEditorFontName, SetEditorFontSize), and the paragraph format puts it
// back on every load, paste and read-out, so a font chosen for a part of
// the text would not stay.
//
// Its work is spread over files by subject: edit_form.cpp (controls,
// showing, set-up), edit_text.cpp (text in and out, caret, formats, the
// reports of change detection), edit_phrases.cpp (the phrase editor's
// dress), edit_commands.cpp (keys, clipboard, find and replace, GDT items,
// ruler).
#pragma once

#include "library/commands.h"
#include "library/notify.h"
#include "library/settings.h"
#include "library/text_search.h"
#include "scribo.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QStatusBar;
class QToolButton;

namespace scribo {

class FindDialog;
class MarginRuler;
class RichEditor;
struct GdtItem;
namespace changes {
class ChangeWatch;
}
namespace phrases {
class PhraseBox;
class PhraseList;
}  // namespace phrases
namespace spelling {
class SpellCheck;
}
namespace tables {
class TableMenu;
}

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

    // ---- the window's own work ----
    void runCommand(Command command);
    void paste();
    void copy();
    // Cut, refused (a beep) when the selection holds protected text.
    void cut();
    // The print dialog, then every page of the formatted text on its
    // printer; the print preview of the same pages.
    void print();
    void printPreview();
    // Every page of the formatted text through printPage.
    void printTo(QPrinter &printer);
    // The find or replace dialog, opened on the selected text.
    FindDialog *openSearch(bool replace);
    // Find next of the open dialog: true when a hit was selected.
    bool findNext(FindDialog *dialog);
    // Closes an open find or replace dialog (Escape in the text); false
    // when none was open.
    bool closeSearch();
    void replaceHit(FindDialog *dialog);
    void replaceEvery(FindDialog *dialog);
    // Replace All as one change (one undo step, one WP_MODIFY); how many.
    int replaceAllHits(const QString &text, const QString &by, SearchOptions options);
    void openGdtList();
    // The phrase editor opened, or closed when this window is one.
    void openPhraseEditor();

protected:
    bool event(QEvent *event) override;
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
    void textEdited(qsizetype before, qsizetype now);
    void showLimitWarning();
    void updateCaret();
    void scrollToCaret();
    void selectionChanged();
    void applyFormat(int button);
    void keyTyped(char16_t character, uint32_t flags);
    void readStartUpSwitches();
    // A new phrase editor given this window's formatting buttons, characters
    // per line, texts and title.
    void dressPhraseEditor(EditForm &editor);
    void placeMarkers();
    void marginMoved(int marker, int centre);
    void widenStatusPanels();
    bool hasLineWith(const QString &part) const;
    void appendItem(const GdtItem &item);
    void deleteLinesWith(const QString &part, bool all);
    void notFound(const QString &text);
    void keepClearOfSelection(QWidget *dialog);
    QWidget *control(int index) const;
    int rtfCodePage() const;
    int32_t packedSize() const;

    Notifier notifier_;
    SettingsFile settingsFile_;
    bool floating_;

    int32_t marginLeft_ = 1;
    int32_t marginRight_ = 4;
    QRect maxWidthFrame_;
    int32_t curLine_ = 0;
    int32_t curCol_ = 0;
    int32_t lastSelection_ = -1;  // the last WP_SELECTION posted
    bool updatingRtf_ = false;
    bool loading_ = false;  // no selection reports while the window sets the text up
    bool printing_ = false;
    bool protecting_ = false;
    bool showMessages_ = false;
    bool isPhraseEditor_ = false;

    QPointer<FindDialog> findDialog_;
    QPointer<FindDialog> replaceDialog_;

    // The arguments of the last SetControls.
    int32_t controlLayout_ = 1;
    int32_t controlSize_ = 36;
    std::array<int32_t, 11> controlFlags_{};
    std::array<ScriboControlRect, 11> controlRects_{};
    bool controlsSet_ = false;

    QString fontName_ = QStringLiteral("Courier New");
    int32_t fontSize_ = 11;
    int32_t charSet_ = 1;  // 1: the library's code page; others choose the RTF code page
    std::array<QString, 15> language_;

    QBoxLayout *layout_ = nullptr;
    QWidget *toolPanel_ = nullptr;
    QWidget *panelEditor_ = nullptr;
    MarginRuler *panelMargins_ = nullptr;
    RichEditor *richEditor_ = nullptr;
    std::unique_ptr<spelling::SpellCheck> spellCheck_;
    std::unique_ptr<changes::ChangeWatch> changes_;
    std::unique_ptr<phrases::PhraseList> phrases_;
    std::unique_ptr<tables::TableMenu> tables_;
    QStatusBar *statusBar_ = nullptr;
    std::array<QLabel *, 4> statusPanels_{};
    QToolButton *boldButton_ = nullptr;
    QToolButton *italicButton_ = nullptr;
    QToolButton *underlineButton_ = nullptr;
    QComboBox *colorBox_ = nullptr;
    QToolButton *sortButton_ = nullptr;
    phrases::PhraseBox *phraseComboBox_ = nullptr;
    QToolButton *gdtButton_ = nullptr;
    QToolButton *notepadButton_ = nullptr;
    QToolButton *phraseAddButton_ = nullptr;
    QToolButton *phraseDeleteButton_ = nullptr;
    QLabel *labelEditor_ = nullptr;
    QMenu *contextMenu_ = nullptr;
    std::array<QAction *, 6> menuItems_{};  // Copy, Paste, Select all, -, the two phrase items
    QAction *undoItem_ = nullptr;
    QAction *redoItem_ = nullptr;
    QAction *cutItem_ = nullptr;
    QAction *printItem_ = nullptr;
    QAction *previewItem_ = nullptr;
};

}  // namespace scribo
