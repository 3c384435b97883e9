// The phrases of the editor window: the list from the phrase file, choosing
// and inserting a phrase, adding and deleting one, and the phrase editor.
#include "library/edit_form.h"

#include "library/tavrolib.h"
#include "library/open_editor.h"
#include "library/phrase_box.h"
#include "library/protection.h"
#include "library/rich_editor.h"
#include "rtf/codepage.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTextCursor>
#include <QToolButton>

namespace scribo {

namespace {

// The message number of a phrase editor's notifications to its window.
constexpr uint32_t kPhraseEditorMessage = 0x463;

}  // namespace

std::optional<QByteArray> EditForm::readPhraseFile()
{
    PhraseFileContent content = phraseFile_.read();
    if (content.state == PhraseFileContent::Unreadable) {
        notifier_.post(WP_ERROR, 2);
        return std::nullopt;
    }
    return content.bytes;
}

// A missing file leaves the list empty; one that cannot be read leaves the
// list as it was.
void EditForm::loadPhrases()
{
    std::optional<QByteArray> bytes = readPhraseFile();
    if (!bytes)
        return;
    oriPhraseList_ = phraseList(*bytes, libraryCodePage());
    showPhrases();
}

// The list in file order or sorted; the typed or selected text stays.
void EditForm::showPhrases()
{
    QString typed = phraseComboBox_->currentText();
    const QSignalBlocker quiet(phraseComboBox_);
    phraseComboBox_->clear();
    phraseComboBox_->addItems(sortButton_->isChecked() ? sortedPhrases(oriPhraseList_) : oriPhraseList_);
    int index = phraseComboBox_->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 || typed.isEmpty())
        phraseComboBox_->setCurrentIndex(std::max(index, 0));
    else
        phraseComboBox_->setEditText(typed);
}

void EditForm::insertPhrase(int index)
{
    QString phrase = phraseComboBox_->itemText(index);
    PhraseFileContent content = phraseFile_.read();
    if (content.state != PhraseFileContent::Read) {
        notifier_.post(WP_ERROR, 2);
        return;
    }
    std::optional<QTextDocumentFragment> piece =
        phraseToInsert(content.bytes, phrase, markers_, withCrLf_, libraryCodePage());
    if (!piece)
        return;
    QTextCursor cursor = richEditor_->textCursor();
    if (!richEditor_->protectionOff() && touchesProtected(*richEditor_->document(), cursor.selectionStart(),
                                                          cursor.selectionEnd())) {
        QApplication::beep();
        return;
    }
    cursor.insertFragment(*piece);
    richEditor_->setTextCursor(cursor);
    applyParagraphFormat();
    notifier_.post(WP_PHRASE, index);
    richEditor_->setFocus();
}

// "+": the typed text appended to the phrase file as a new line. A file
// that cannot be read is not replaced: result -1.
void EditForm::addPhrase()
{
    QString typed = phraseComboBox_->currentText();
    if (typed.isEmpty())
        return;
    std::optional<QByteArray> bytes = readPhraseFile();
    int32_t result = -1;
    if (bytes && phraseFile_.write(withPhraseAdded(*bytes, typed, libraryCodePage())))
        result = 1;
    loadPhrases();
    phraseComboBox_->setEditText(typed);
    notifier_.post(WP_PHRASEADD, packResult(result, oriPhraseList_.size()));
}

// "-": the line equal to the typed text taken out of the phrase file;
// result 0, or -1 when nothing was deleted.
void EditForm::deletePhrase()
{
    QString typed = phraseComboBox_->currentText();
    int listed = phraseComboBox_->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed < 0)
        return;
    std::optional<QByteArray> bytes = readPhraseFile();
    int32_t result = -1;
    if (bytes) {
        std::optional<QByteArray> changed = withPhraseDeleted(*bytes, typed, libraryCodePage());
        if (changed && phraseFile_.write(*changed))
            result = 0;
    }
    phraseComboBox_->setEditText(QString());
    loadPhrases();
    if (phraseComboBox_->count() > 0)
        phraseComboBox_->setCurrentIndex(std::clamp(listed - 1, 0, phraseComboBox_->count() - 1));
    notifier_.post(WP_PHRASEDELETE, packResult(result, oriPhraseList_.size()));
}

// The phrase file in a second editor, floating and modal, that reports to
// this window; its Ctrl+E closes it.
void EditForm::openPhraseEditor()
{
    if (isPhraseEditor_) {
        close();
        return;
    }
    if (phraseEditor_)
        return;
    std::optional<QByteArray> bytes = readPhraseFile();
    if (!bytes)
        return;
    notepadButton_->setEnabled(false);
    notifier_.send(WP_PHRASESON, packHalves(0, oriPhraseList_.size()));
    EditForm *editor = openEditor(nullptr, this, kPhraseEditorMessage, QString());
    if (!editor) {
        notepadButton_->setEnabled(true);
        return;
    }
    phraseEditor_ = editor;
    editor->isPhraseEditor_ = true;
    editor->setObjectName(QStringLiteral("PhraseEditor"));

    std::array<int32_t, 11> flags{1, 1, 1, 1};
    std::array<ScriboControlRect, 11> rects;
    rects.fill({-1, -1, -1, -1});
    const int lefts[4] = {8, 40, 72, 104};
    for (int i = 0; i < 4; ++i)
        rects[i] = {lefts[i], 8, controlRects_[i].width, controlRects_[i].height};
    editor->setControls(1, 38, flags.data(), rects.data());
    editor->setLimits(marginLeft_, marginRight_, 0, limits_.maxChars);

    QString hint = notepadButton_->toolTip();
    editor->setWindowTitle(windowTitle().isEmpty() ? hint : windowTitle() + QLatin1String(" - ") + hint);
    QScreen *screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    editor->setGeometry(area.x() + area.width() / 4, area.y() + area.height() / 4, area.width() / 2,
                        area.height() / 2);
    editor->load(*bytes, true);
    phraseStream_ = editor->text(true);
    for (int item = 2; item <= 8; ++item)
        editor->setLanguageItem(item, language_[item]);
    for (int item = 9; item <= 11; ++item)
        editor->setLanguageItem(item, menuItems_[item - 9]->text());
    editor->setLanguageItem(12, language_[12]);
    editor->setLanguageItem(13, QStringLiteral("-"));
    editor->setLanguageItem(14, QStringLiteral("-"));
    editor->setWindowModality(Qt::ApplicationModal);
    editor->showMaximized();
}

// The phrase editor was closed by the user: its text goes to the phrase
// file when it changed (and the file can still be read), and it is closed.
void EditForm::finishPhraseEditor()
{
    EditForm *editor = phraseEditor_;
    phraseEditor_ = nullptr;
    if (!editor)
        return;
    QByteArray text = editor->text(true);
    if (text != phraseStream_) {
        bool readable = phraseFile_.read().state != PhraseFileContent::Unreadable;
        if (!readable || !phraseFile_.write(text))
            notifier_.post(WP_ERROR, 2);
    }
    editor->closeFromHost();
    delete editor;
    notepadButton_->setEnabled(true);
    loadPhrases();
    notifier_.post(WP_PHRASESOFF, packHalves(0, oriPhraseList_.size()));
    richEditor_->setFocus();
}

void EditForm::phraseEditorNotified(const ScriboNotification &notification)
{
    if (notification.wParam == WP_CLOSE && notification.lParam == 0)
        finishPhraseEditor();
}

bool EditForm::event(QEvent *event)
{
    if (event->type() == ScriboNotification::Type) {
        auto *notification = static_cast<ScriboNotification *>(event);
        if (notification->message == kPhraseEditorMessage && phraseEditor_)
            phraseEditorNotified(*notification);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace scribo
