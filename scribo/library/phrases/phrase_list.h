// The phrases of an editor window: the phrase file, its list in the phrase
// box (in file order, or sorted while the sort button is down), the chosen
// phrase inserted at the caret, the typed phrase added to or deleted from
// the file, and the phrase editor, a second editor window on the phrase
// file. It reports to the host through the window's notifier (WP_PHRASE,
// WP_PHRASEADD, WP_PHRASEDELETE, WP_PHRASESON, WP_PHRASESOFF, and WP_ERROR 2
// for a phrase file that cannot be read or written). The window owns the
// controls and connects them to it.
#pragma once

#include "library/phrases/file.h"
#include "library/phrases/lines.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QToolButton;
class QWidget;
class ScriboNotification;

namespace scribo {
class EditForm;
class Notifier;
class RichEditor;
}  // namespace scribo

namespace scribo::phrases {

class PhraseBox;

// The window's phrase controls, owned by the window.
struct Controls {
    PhraseBox *box;
    QToolButton *sort;    // down: the list sorted
    QToolButton *editor;  // opens the phrase editor; off while it is open
};

class PhraseList {
public:
    // The phrases of the file at `path` for `window`, inserted into `text`;
    // `notifier` must outlive the list. Nothing is read before start().
    PhraseList(QString path, QWidget *window, RichEditor *text, const Notifier &notifier, Controls controls);
    // Closes an open phrase editor without saving it.
    ~PhraseList();
    PhraseList(const PhraseList &) = delete;
    PhraseList &operator=(const PhraseList &) = delete;

    const QString &filePath() const { return file_.path(); }

    // Start-up: an `older` phrase file taken over, then the list read.
    void start(const QString &older);
    // The markers a phrase's line feeds and tabs are written with.
    void setMarkers(PhraseMarkers markers) { markers_ = std::move(markers); }
    // Whether an inserted phrase ends its paragraph (the settings' "with CR LF").
    void setWithLineEnd(bool on) { withLineEnd_ = on; }
    bool withLineEnd() const { return withLineEnd_; }

    // SetSortPhrases: 0 file order, 1 sorted, anything else keeps the order;
    // the list is read again.
    void setSorting(int32_t mode);
    // The list read again from the file. A missing file leaves it empty; one
    // that cannot be read leaves it as it was.
    void load();
    // The list shown in the box in the chosen order; the typed or selected
    // text stays.
    void show();
    // The phrase at `index` of the box inserted at the caret.
    void insert(int index);
    // The typed text appended to the file as a new line.
    void add();
    // The line equal to the typed text taken out of the file.
    void remove();
    // The phrase file in a second editor, floating and modal, that reports to
    // the window; when it closes, its text goes to the file.
    void openEditor();
    // A notification posted to the window: the phrase editor's close is
    // taken here.
    void notified(const ScriboNotification &notification);

    // Makes a new phrase editor look like the window (its formatting
    // buttons, characters per line, texts and title) before it is loaded.
    std::function<void(EditForm &editor)> dressEditor;
    // A phrase went into the text: the window formats it as its own.
    std::function<void()> inserted;

private:
    // The file's bytes; WP_ERROR 2 (and nothing) when it exists but cannot be read.
    std::optional<QByteArray> readFile();
    void finishEditor();

    PhraseFile file_;
    QWidget *window_;
    RichEditor *text_;
    const Notifier &notifier_;
    Controls controls_;
    PhraseMarkers markers_;
    bool withLineEnd_ = true;
    QStringList list_;  // in file order
    QPointer<EditForm> editor_;
    QByteArray editorStart_;  // the phrase editor's text when it opened
};

}  // namespace scribo::phrases
