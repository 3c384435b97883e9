// The editor window's commands: the keys, the clipboard, find and replace,
// the GDT item list and the margin ruler.
#include "library/edit_form.h"

#include "library/changes/change_watch.h"
#include "library/find_dialog.h"
#include "library/gdt_items.h"
#include "library/gdt_window.h"
#include "library/margin_ruler.h"
#include "library/phrases/box.h"
#include "library/protection.h"
#include "library/rich_editor.h"
#include "library/tables/table_edit.h"
#include "library/tables/table_menu.h"
#include "library/text_search.h"
#include "library/texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolButton>

#include <vector>

namespace scribo {

namespace {

// How long a note stays in the status line, in milliseconds.
constexpr int kNoteTime = 4000;

// A message box that is modal for the user without blocking the caller.
void inform(QWidget *window, QMessageBox::Icon icon, const QString &text, const char *name)
{
    auto *box = new QMessageBox(icon, window->windowTitle(), text, QMessageBox::Ok, window);
    box->setObjectName(QLatin1String(name));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

}  // namespace

void EditForm::runCommand(Command command)
{
    switch (command) {
    case Command::Copy: copy(); break;
    case Command::Paste: paste(); break;
    case Command::SelectAll: richEditor_->selectAll(); break;
    case Command::Italic: italicButton_->click(); break;
    case Command::Bold: boldButton_->click(); break;
    case Command::Underline: underlineButton_->click(); break;
    case Command::Find: openSearch(false); break;
    case Command::Replace: openSearch(true); break;
    case Command::Colours: colorBox_->showPopup(); break;
    case Command::Phrases: phraseComboBox_->showPopup(); break;
    case Command::PhraseEditor: openPhraseEditor(); break;
    case Command::PhraseOption: menuItems_[4]->toggle(); break;
    case Command::Print: print(); break;
    case Command::PrintPreview: printPreview(); break;
    case Command::InsertTable: tables_->run(tables::TableCommand::InsertTable); break;
    case Command::RowBelow: tables_->run(tables::TableCommand::RowBelow); break;
    case Command::ColumnRight: tables_->run(tables::TableCommand::ColumnRight); break;
    case Command::RemoveRows: tables_->run(tables::TableCommand::RemoveRows); break;
    case Command::RemoveColumns: tables_->run(tables::TableCommand::RemoveColumns); break;
    case Command::MergeCells: tables_->run(tables::TableCommand::Merge); break;
    case Command::SplitCell: tables_->run(tables::TableCommand::Split); break;
    case Command::Borders:
        tables_->run(tables::hasBorders(richEditor_->textCursor()) ? tables::TableCommand::BordersOff
                                                                    : tables::TableCommand::BordersOn);
        break;
    }
}

void EditForm::cut()
{
    richEditor_->guardedCut();
}

// ---- printing -------------------------------------------------------------

void EditForm::printTo(QPrinter &printer)
{
    QPainter painter(&printer);
    QRect area(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    int next = 0;
    for (bool first = true; first || next != 0; first = false) {
        if (!first)
            printer.newPage();
        next = printPage(painter, area, true, next);
    }
}

void EditForm::print()
{
    auto *dialog = new QPrintDialog(this);
    dialog->setObjectName(QStringLiteral("PrintDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { printTo(*dialog->printer()); });
    dialog->open();
}

void EditForm::printPreview()
{
    auto *preview = new QPrintPreviewDialog(this);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) { printTo(*printer); });
    preview->open();
}

void EditForm::copy()
{
    InternalChange copying;
    richEditor_->copy();
}

// Pastes text only; the paragraph format is applied again afterwards.
void EditForm::paste()
{
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    if (!clipboard || !clipboard->hasText()) {
        QApplication::beep();
        inform(this, QMessageBox::Question, language_[5], "OnlyText");
        return;
    }
    richEditor_->paste();
    applyParagraphFormat();
}

// ---- find and replace -----------------------------------------------------

FindDialog *EditForm::openSearch(bool replace)
{
    QPointer<FindDialog> &dialog = replace ? replaceDialog_ : findDialog_;
    if (!dialog) {
        dialog = new FindDialog(replace ? FindDialog::Replace : FindDialog::Find, this);
        FindDialog *self = dialog;
        dialog->findNext = [this, self] { findNext(self); };
        dialog->replaceOne = [this, self] { replaceHit(self); };
        dialog->replaceEvery = [this, self] { replaceEvery(self); };
        dialog->move(richEditor_->mapToGlobal(QPoint(richEditor_->width() / 2, 0)) -
                     QPoint(dialog->sizeHint().width() / 2, 0));
    }
    // The selected text, else what the other dialog searched last.
    QString selected = richEditor_->textCursor().selectedText();
    QPointer<FindDialog> &other = replace ? findDialog_ : replaceDialog_;
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        dialog->setSearchText(selected);
    else if (other && !other->searchText().isEmpty())
        dialog->setSearchText(other->searchText());
    else
        dialog->setSearchText(dialog->searchText());
    dialog->adjustSize();
    dialog->show();
    dialog->raise();
    keepClearOfSelection(dialog);
    return dialog;
}

// A dialog over the selected text moves above it, or below it where there
// is no room above.
void EditForm::keepClearOfSelection(QWidget *dialog)
{
    QTextCursor selection = richEditor_->textCursor();
    QTextCursor start = selection;
    start.setPosition(selection.selectionStart());
    QRect covered = richEditor_->cursorRect(start).united(richEditor_->cursorRect(selection));
    covered.moveTopLeft(richEditor_->viewport()->mapToGlobal(covered.topLeft()));
    QRect frame = dialog->frameGeometry();
    if (!frame.intersects(covered))
        return;
    QRect screen = dialog->screen() ? dialog->screen()->availableGeometry() : QRect();
    int above = covered.top() - frame.height() - 8;
    int top = (screen.isNull() || above >= screen.top()) ? above : covered.bottom() + 8;
    dialog->move(dialog->x(), top + (dialog->y() - frame.y()));
}

// From the end of the selection (the start of the text without one) to the
// end of the text, then on from the start of the text with a note in the
// status line; a hit is selected and scrolled into view, the dialog moved
// off it.
bool EditForm::findNext(FindDialog *dialog)
{
    QTextCursor selection = richEditor_->textCursor();
    int from = selection.hasSelection() ? selection.selectionEnd() : 0;
    QTextDocument &document = *richEditor_->document();
    QTextCursor hit = findFrom(document, dialog->searchText(), from, dialog->options());
    bool wrapped = false;
    if (hit.isNull() && from > 0) {
        hit = findFrom(document, dialog->searchText(), 0, dialog->options());
        wrapped = !hit.isNull();
    }
    if (hit.isNull()) {
        notFound(dialog->searchText());
        return false;
    }
    if (wrapped)
        statusBar_->showMessage(tx(text::SearchWrapped), kNoteTime);
    else
        statusBar_->clearMessage();
    richEditor_->setFocus();
    richEditor_->setTextCursor(hit);
    richEditor_->ensureCursorVisible();
    keepClearOfSelection(dialog);
    return true;
}

bool EditForm::closeSearch()
{
    bool closed = false;
    for (FindDialog *dialog : {findDialog_.data(), replaceDialog_.data()})
        if (dialog && dialog->isVisible()) {
            dialog->close();
            closed = true;
        }
    return closed;
}

void EditForm::notFound(const QString &text)
{
    inform(this, QMessageBox::Information, QLatin1Char('\'') + text + QLatin1String("'\n") + language_[7],
           "NotFound");
}

// The selected hit replaced, then the next one found.
void EditForm::replaceHit(FindDialog *dialog)
{
    QTextCursor selection = richEditor_->textCursor();
    Qt::CaseSensitivity sensitivity = dialog->options().matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool onHit = selection.hasSelection() &&
                 selection.selectedText().compare(dialog->searchText(), sensitivity) == 0;
    if (onHit && !touchesProtected(*richEditor_->document(), selection.selectionStart(), selection.selectionEnd())) {
        int start = selection.selectionStart();
        selection.insertText(dialog->replacement());
        selection.setPosition(start, QTextCursor::KeepAnchor);  // the next search starts after it
        richEditor_->setTextCursor(selection);
    }
    findNext(dialog);
}

void EditForm::replaceEvery(FindDialog *dialog)
{
    if (replaceAllHits(dialog->searchText(), dialog->replacement(), dialog->options()) == 0)
        notFound(dialog->searchText());
}

// Change detection waits for the end, so that the hits cost no more than
// their replacements.
int EditForm::replaceAllHits(const QString &text, const QString &by, SearchOptions options)
{
    int replaced = 0;
    {
        changes::ChangeWatch::Hold hold(*changes_);
        replaced = replaceAll(*richEditor_->document(), text, by, options);
    }
    changes_->check();
    return replaced;
}

// ---- GDT items --------------------------------------------------------------

void EditForm::openGdtList()
{
    GdtWindow::open(this, GdtTarget{
                              [this](const QString &part) { return hasLineWith(part); },
                              [this](const GdtItem &item) { appendItem(item); },
                              [this](const QString &part, bool all) { deleteLinesWith(part, all); },
                          });
}

bool EditForm::hasLineWith(const QString &part) const
{
    for (QTextBlock block = richEditor_->document()->begin(); block.isValid(); block = block.next())
        if (block.text().contains(part))
            return true;
    return false;
}

void EditForm::appendItem(const GdtItem &item)
{
    protecting_ = true;
    appendProtectedItem(*richEditor_->document(), item);
    protecting_ = false;
}

// The paragraphs that hold `part` (the first one, or all), with their ends.
void EditForm::deleteLinesWith(const QString &part, bool all)
{
    InternalChange deleting;
    QTextDocument *document = richEditor_->document();
    std::vector<int> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.text().contains(part)) {
            found.push_back(block.blockNumber());
            if (!all)
                break;
        }
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (auto number = found.rbegin(); number != found.rend(); ++number) {
        QTextBlock block = document->findBlockByNumber(*number);
        int start = block.position();
        int end = block.position() + block.length() - 1;
        if (block.next().isValid())
            ++end;  // with its paragraph end
        else if (block.previous().isValid())
            --start;  // the last line goes with the end before it
        edit.setPosition(start);
        edit.setPosition(end, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    edit.endEditBlock();
}

// ---- margin ruler -------------------------------------------------------------

// The markers over the text's left indent and its right edge, and the
// end-of-line mark at the edge of the widest line the limits allow (the
// right edge of the text area without a character limit).
void EditForm::placeMarkers()
{
    int origin = richEditor_->x() + richEditor_->frameWidth();
    int left = origin + marginLeft_;
    if (changes_->limits().maxChars == 0) {  // the text is as wide as the text area
        int right = origin + richEditor_->viewport()->width() - marginRight_;
        panelMargins_->place(left, right, right);
    } else {
        panelMargins_->place(left, left + maxWidthFrame_.width(),
                             origin + maxWidthFrame_.right() - maxWidthFrame_.left());
    }
    panelMargins_->showValues(marginLeft_, marginRight_);
}

void EditForm::marginMoved(int marker, int centre)
{
    int origin = richEditor_->x() + richEditor_->frameWidth();
    if (marker == 0)
        marginLeft_ = std::clamp(centre - origin, 0, 10000);
    else
        marginRight_ = std::clamp(origin + richEditor_->viewport()->width() - centre, 0, 10000);
    panelMargins_->showValues(marginLeft_, marginRight_);
    applyParagraphFormat();
}

}  // namespace scribo
