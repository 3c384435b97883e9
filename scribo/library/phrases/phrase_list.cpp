/*
 * Keeps the phrase box in step with the phrase file for the window. load() reads the file through
 * readFile() and show() refills the box; insert(), add() and remove() each read the file again
 * before acting, so they work on its current bytes rather than on list_. add() and remove() write
 * the changed file, reload, and post their result with the new list size. A non-null editor_ marks
 * the phrase editor as open, and notified() routes that editor's close to finishEditor().
 */
#include "library/phrases/phrase_list.h"

#include "library/edit_form.h"
#include "library/notify.h"
#include "library/open_editor.h"
#include "library/phrases/box.h"
#include "library/protection.h"
#include "library/rich_editor.h"
#include "library/tavrolib.h"
#include "scribo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>

namespace scribo::phrases {

namespace {

// The message number of a phrase editor's notifications to its window.
constexpr uint32_t kEditorMessage = 0x463;

}  // namespace

PhraseList::PhraseList(QString path, QWidget *window, RichEditor *text, const Notifier &notifier, Controls controls)
    : file_(std::move(path)), window_(window), text_(text), notifier_(notifier), controls_(controls)
{
}

PhraseList::~PhraseList()
{
    // editor_ is a QPointer, so it is already null if the editor was destroyed elsewhere, and the
    // delete then does nothing.
    delete editor_.data();
}

void PhraseList::start(const QString &older)
{
    if (!file_.takeOver(older))
        notifier_.post(WP_ERROR, 2);
    load();
}

std::optional<QByteArray> PhraseList::readFile()
{
    PhraseFileContent content = file_.read();
    if (content.state == PhraseFileContent::Unreadable) {
        notifier_.post(WP_ERROR, 2);
        return std::nullopt;
    }
    return content.bytes;
}

void PhraseList::setSorting(int32_t mode)
{
    // Any other mode leaves the sort button as it is but still reloads the list.
    if (mode == 0 || mode == 1)
        controls_.sort->setChecked(mode == 1);
    load();
}

void PhraseList::load()
{
    std::optional<QByteArray> bytes = readFile();
    if (!bytes)
        return;
    list_ = readPhrases(*bytes, libraryCodePage());
    show();
}

void PhraseList::show()
{
    PhraseBox *box = controls_.box;
    QString typed = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(controls_.sort->isChecked() ? sortedPhrases(list_) : list_);
    int index = box->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A typed text found in the list is selected again. An empty one selects the first item, since
    // index -1 becomes 0. Any other typed text stays only as edit text.
    if (index >= 0 || typed.isEmpty())
        box->setCurrentIndex(std::max(index, 0));
    else
        box->setEditText(typed);
}

void PhraseList::insert(int index)
{
    QString phrase = controls_.box->itemText(index);
    PhraseFileContent content = file_.read();
    // Unlike readFile(), anything but the Read state is an error here.
    if (content.state != PhraseFileContent::Read) {
        notifier_.post(WP_ERROR, 2);
        return;
    }
    std::optional<QTextDocumentFragment> piece =
        phraseToInsert(content.bytes, phrase, markers_, withLineEnd_, libraryCodePage());
    // No line equals the phrase, so nothing is inserted and nothing is reported.
    if (!piece)
        return;
    QTextCursor cursor = text_->textCursor();
    // With protection on, a selection or caret that touches protected text blocks the insertion
    // with a beep.
    if (!text_->protectionOff() &&
        touchesProtected(*text_->document(), cursor.selectionStart(), cursor.selectionEnd())) {
        QApplication::beep();
        return;
    }
    cursor.insertFragment(*piece);
    text_->setTextCursor(cursor);
    if (inserted)
        inserted();
    notifier_.post(WP_PHRASE, index);
    text_->setFocus();
}

// A file that cannot be read is not replaced: result -1.
void PhraseList::add()
{
    PhraseBox *box = controls_.box;
    QString typed = box->currentText();
    if (typed.isEmpty())
        return;
    std::optional<QByteArray> bytes = readFile();
    int32_t result = -1;
    // result stays -1 when the file cannot be read or the write fails; the list is reloaded either
    // way.
    if (bytes && file_.write(withPhraseAdded(*bytes, typed, libraryCodePage())))
        result = 1;
    load();
    box->setEditText(typed);
    notifier_.post(WP_PHRASEADD, packResult(result, list_.size()));
}

// Result 0, or -1 when nothing was deleted.
void PhraseList::remove()
{
    PhraseBox *box = controls_.box;
    QString typed = box->currentText();
    int listed = box->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Only a text that is an item of the box is deleted; otherwise nothing happens and nothing is
    // posted.
    if (listed < 0)
        return;
    std::optional<QByteArray> bytes = readFile();
    int32_t result = -1;
    if (bytes) {
        std::optional<QByteArray> changed = withPhraseDeleted(*bytes, typed, libraryCodePage());
        if (changed && file_.write(*changed))
            result = 0;
    }
    box->setEditText(QString());
    load();
    if (box->count() > 0)
        box->setCurrentIndex(std::clamp(listed - 1, 0, box->count() - 1));
    notifier_.post(WP_PHRASEDELETE, packResult(result, list_.size()));
}

void PhraseList::openEditor()
{
    if (editor_)
        return;
    std::optional<QByteArray> bytes = readFile();
    if (!bytes)
        return;
    // The button goes off before the host is told, and comes back on if no editor opens.
    controls_.editor->setEnabled(false);
    notifier_.send(WP_PHRASESON, packHalves(0, list_.size()));
    EditForm *editor = scribo::openEditor(nullptr, window_, kEditorMessage, QString());
    if (!editor) {
        controls_.editor->setEnabled(true);
        return;
    }
    editor_ = editor;
    if (dressEditor)
        dressEditor(*editor);
    QScreen *screen = QGuiApplication::primaryScreen();
    // Gives a centred half-size frame, or uses 1024×768 when there is no screen: on a 1920×1080
    // screen it is 960×540 at (480, 270).
    QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    editor->setGeometry(area.x() + area.width() / 4, area.y() + area.height() / 4, area.width() / 2,
                        area.height() / 2);
    editor->load(*bytes, true);
    // Keeps the text as loaded, so finishEditor() writes only a changed text.
    editorStart_ = editor->text(true);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->showMaximized();
}

// The phrase editor was closed by the user: its text goes to the phrase
// file when it changed (and the file can still be read), and it is closed.
void PhraseList::finishEditor()
{
    EditForm *editor = editor_;
    // editor_ is cleared first, so neither notified() nor the destructor sees this editor while it
    // closes.
    editor_ = nullptr;
    if (!editor)
        return;
    QByteArray text = editor->text(true);
    if (text != editorStart_) {
        // An unreadable file is not overwritten; that case and a failed write both post WP_ERROR
        // 2.
        bool readable = file_.read().state != PhraseFileContent::Unreadable;
        if (!readable || !file_.write(text))
            notifier_.post(WP_ERROR, 2);
    }
    editor->closeFromHost();
    delete editor;
    controls_.editor->setEnabled(true);
    load();
    notifier_.post(WP_PHRASESOFF, packHalves(0, list_.size()));
    text_->setFocus();
}

void PhraseList::notified(const ScriboNotification &notification)
{
    // Only a WP_CLOSE with lParam 0 under the editor's message number, while an editor is open,
    // finishes it.
    if (notification.message == kEditorMessage && editor_ && notification.wParam == WP_CLOSE &&
        notification.lParam == 0)
        finishEditor();
}

}  // namespace scribo::phrases
