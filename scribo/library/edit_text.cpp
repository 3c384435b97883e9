// The text side of the editor window: the paragraph format, text in and
// out, printing, loading and exporting GDT items, the reports of change
// detection, the caret and the formatting commands.
#include "library/edit_form.h"

#include "library/tavrolib.h"
#include "library/changes/change_watch.h"
#include "library/gdt_items.h"
#include "library/printing.h"
#include "library/rich_editor.h"
#include "library/spelling/spell_check.h"
#include "library/tables/table_edit.h"
#include "library/text_lines.h"
#include "library/texts.h"
#include "rtf/codepage.h"
#include "rtf/document.h"
#include "scribo.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace scribo {

// ---- the paragraph format -------------------------------------------------

namespace {

// The positions [first, last] of the tables in `frame`, in order.
void addTableRanges(const QTextFrame &frame, std::vector<std::pair<int, int>> &ranges)
{
    // Only tables are recorded and only non-table frames are searched further, since anything
    // nested in a table lies inside its range. Ranges come out in document order, which the single
    // forward sweep in applyParagraphFormat relies on.
    for (QTextFrame *child : frame.childFrames()) {
        if (qobject_cast<QTextTable *>(child))
            ranges.emplace_back(child->firstPosition(), child->lastPosition());
        else
            addTableRanges(*child, ranges);
    }
}

}  // namespace

// Sets indents and the text font wherever they differ, so that a document
// already in form is not touched (no modification, no undo step). All in one
// edit block: the layout follows once at its end, not once per paragraph.
// The paragraphs of table cells keep their indents: the cells place them.
void EditForm::applyParagraphFormat()
{
    QTextDocument *document = richEditor_->document();
    // Setting block and character formats marks the document modified, so the earlier flag is
    // restored at the end and normalizing alone never reports a change.
    bool wasModified = document->isModified();
    QTextCursor edit(document);
    edit.beginEditBlock();
    QStringList family{fontName_};
    std::vector<std::pair<int, int>> otherFonts;  // position, length
    std::vector<std::pair<int, int>> tables;
    addTableRanges(*document->rootFrame(), tables);
    auto table = tables.begin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Blocks come in position order, so a table that ends before this block can be passed for
        // good. With tables [10,40] and [90,120], a block at 50 moves past the first and, being
        // below 90, lies in neither.
        while (table != tables.end() && table->second < block.position())
            ++table;
        bool inTable = table != tables.end() && table->first <= block.position();
        QTextBlockFormat format = block.blockFormat();
        // Only blocks outside tables are compared; a block already at marginLeft_, marginRight_
        // and zero indent gets no setBlockFormat call.
        if (!inTable &&
            (format.leftMargin() != marginLeft_ || format.textIndent() != 0 || format.rightMargin() != marginRight_)) {
            format.setLeftMargin(marginLeft_);
            format.setTextIndent(0);
            format.setRightMargin(marginRight_);
            QTextCursor(block).setBlockFormat(format);
        }
        // Fragments in another family are only recorded here and merged after the loop, so the
        // iteration does not walk text whose formats it is changing. The merge sets only the
        // family and keeps each fragment's other properties.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontFamilies().toStringList() != family)
                otherFonts.emplace_back(it.fragment().position(), it.fragment().length());
    }
    QTextCharFormat font;
    font.setFontFamilies(family);
    for (auto [position, length] : otherFonts) {
        QTextCursor range(document);
        range.setPosition(position);
        range.setPosition(position + length, QTextCursor::KeepAnchor);
        range.mergeCharFormat(font);
    }
    QTextCursor current = richEditor_->textCursor();
    // Only the caret's block is forced to left alignment; other blocks keep theirs.
    if ((current.blockFormat().alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignLeft) {
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        current.mergeBlockFormat(left);
    }
    edit.endEditBlock();
    richEditor_->setFont(QFont(fontName_, fontSize_));
    applyWrap();
    document->setModified(wasModified);
}

void EditForm::applyWrap()
{
    // A maxChars of zero means no character limit, so lines wrap at the widget's width. Otherwise
    // they wrap at a fixed pixel width from maxWidthFrame_.right(), clamped to at least 1.
    if (changes_->limits().maxChars == 0) {
        richEditor_->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    richEditor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    richEditor_->setLineWrapColumnOrWidth(std::max(maxWidthFrame_.right(), 1));
}

// ---- text in and out ------------------------------------------------------

void EditForm::load(const QByteArray &bytes, bool isRtf)
{
    // The change watch is told of the new text first. loading_ keeps selectionChanged silent while
    // the reader moves the cursor, and the hold covers all edits of reading and reformatting until
    // its scope ends, before check() runs.
    changes_->textLoaded();
    loading_ = true;
    {
        changes::ChangeWatch::Hold hold(*changes_);
        richEditor_->setUpdatesEnabled(false);
        QTextDocument *document = richEditor_->document();
        if (isRtf)
            rtf::read(bytes, *document, libraryCodePage());
        else
            rtf::readPlain(bytes, *document, libraryCodePage());
        tables::widenHairlines(*document);
        applyParagraphFormat();
        // Marked unmodified only after applyParagraphFormat, which would otherwise restore the
        // flag that reading had set.
        document->setModified(false);
        richEditor_->setUpdatesEnabled(true);
    }
    loading_ = false;
    changes_->check();
    notifier_.post(WP_LOAD, static_cast<int32_t>(std::min<int64_t>(bytes.size(), INT32_MAX)));
    statusPanels_[1]->clear();
    // The caret goes to the end, and selectionChanged then reports the caret and selection that
    // loading_ had held back.
    richEditor_->moveCursor(QTextCursor::End);
    spellCheck_->textLoaded();
    selectionChanged();
}

QByteArray EditForm::text(bool asRtf)
{
    // Output is normalized first, under the same hold and loading_ guard as loading. Plain text
    // joins the lines with CRLF, with none after the last.
    loading_ = true;
    {
        changes::ChangeWatch::Hold hold(*changes_);
        applyParagraphFormat();
    }
    loading_ = false;
    if (asRtf)
        return rtf::write(*richEditor_->document(), rtfCodePage());
    return toLibrary(documentLines(*richEditor_->document(), false).join(QLatin1String("\r\n")));
}

QStringList EditForm::lines(bool withoutHidden)
{
    return documentLines(*richEditor_->document(), withoutHidden);
}

QSize EditForm::textAreaSize() const
{
    return richEditor_->viewport()->size();
}

void EditForm::drawText(QPainter &painter) const
{
    QRect area(QPoint(0, 0), textAreaSize());
    painter.save();
    painter.setClipRect(area);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.palette.setColor(QPalette::Text, richEditor_->palette().color(QPalette::Text));
    richEditor_->document()->documentLayout()->draw(&painter, context);
    painter.restore();
}

int EditForm::printPage(QPainter &painter, const QRect &area, bool formatted, int first)
{
    printing_ = true;
    int next = scribo::printPage(*richEditor_->document(), painter, area, formatted, first, QFont(fontName_, fontSize_));
    printing_ = false;
    return next;
}

bool EditForm::modified(bool markUnmodified)
{
    // With markUnmodified, the earlier state is reported and the edit note in the second status
    // panel is cleared as well.
    bool was = changes_->modified(markUnmodified);
    if (markUnmodified)
        statusPanels_[1]->clear();
    return was;
}

int32_t EditForm::loadProtectedItems()
{
    int32_t protectedLines = 0;
    // Only checked items with a code are appended. Each appended item whose line is found again
    // adds one, since the bool result converts to 0 or 1.
    protecting_ = true;
    for (const GdtItem &item : readGdtItems())
        if (!item.code.isEmpty() && item.checked)
            protectedLines += appendProtectedItem(*richEditor_->document(), item);
    protecting_ = false;
    return protectedLines;
}

QString EditForm::exportGdt()
{
    return exportItems(readGdtItems(), lines(false));
}

// ---- the reports of change detection, caret, typing ------------------------

void EditForm::showLimitWarning()
{
    QString text = changes::limitWarning(language_[8], changes_->limits().maxLines, textLocale());
    // Not exec(): the box is modal for the user but does not block the caller.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, nullptr,
                                Qt::Dialog | Qt::WindowStaysOnTopHint);
    box->setObjectName(QStringLiteral("LimitWarning"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

// The characters changed: WP_MODIFY at the caret, the status panel, and
// WP_LENGTH when the length changed since the last report.
void EditForm::textEdited(qsizetype before, qsizetype now)
{
    // The caret is refreshed first, so WP_MODIFY carries the line and column after the edit.
    // WP_LENGTH carries the old and new lengths and is posted only when they differ.
    updateCaret();
    notifier_.post(WP_MODIFY, packHalves(curLine_, curCol_));
    statusPanels_[1]->setText(language_[3]);
    if (now != before)
        notifier_.post(WP_LENGTH, packHalves(before, now));
}

void EditForm::updateCaret()
{
    QTextCursor cursor = richEditor_->textCursor();
    int start = cursor.selectionStart();
    QTextDocument *document = richEditor_->document();
    // The result is unused; asking for the document size gets the blocks laid out, so their line
    // counts below are current.
    document->documentLayout()->documentSize();
    QTextBlock current = document->findBlock(start);
    int line = 0;
    // Lines are visual lines: each earlier block adds its laid-out line count, at least 1. With
    // earlier blocks of 3 and 1 lines and the caret on the second line of its block, line is 3 + 1
    // + 1 = 5, shown as 6.
    for (QTextBlock block = document->begin(); block.isValid() && block != current; block = block.next())
        line += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    int lineStart = current.position();
    if (QTextLayout *layout = current.layout(); layout && layout->lineCount() > 0) {
        QTextLine textLine = layout->lineForTextPosition(start - current.position());
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            lineStart += textLine.textStart();
        }
    }
    curLine_ = line;
    // The column is zero-based from the start of the caret's visual line, not of its paragraph.
    curCol_ = start - lineStart;

    QFontMetrics metrics(statusPanels_[0]->font());
    QString lineText = localNumber(curLine_ + 1);
    // Blanks are prepended until the text is wider than 34 pixels (24 for the column), so the
    // numbers stay right-aligned in the panel's font.
    while (metrics.horizontalAdvance(lineText) <= 34)
        lineText.prepend(QLatin1Char(' '));
    QString columnText = localNumber(curCol_);
    while (metrics.horizontalAdvance(columnText) <= 24)
        columnText.prepend(QLatin1Char(' '));
    statusPanels_[0]->setText(lineText + QLatin1String(": ") + columnText);
}

void EditForm::selectionChanged()
{
    if (loading_)
        return;
    updateCaret();
    QTextCursor cursor = richEditor_->textCursor();
    int32_t selection = packHalves(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    // Posted only when start or length differs from the last report.
    if (selection != lastSelection_)
        notifier_.post(WP_SELECTION, selection);
    lastSelection_ = selection;
    // updatingRtf_ makes applyFormat return at once while the buttons and colour box are set to
    // match the caret's format.
    updatingRtf_ = true;
    QTextCharFormat format = cursor.charFormat();
    boldButton_->setChecked(format.fontWeight() >= QFont::DemiBold);
    italicButton_->setChecked(format.fontItalic());
    underlineButton_->setChecked(format.fontUnderline());
    // With no foreground brush the first colour entry is chosen; a colour not in the box gives -1
    // from findData, which is clamped to 0.
    int colour = format.foreground().style() == Qt::NoBrush ? 0 : colorBox_->findData(format.foreground().color());
    colorBox_->setCurrentIndex(std::max(colour, 0));
    updatingRtf_ = false;
}

void EditForm::applyFormat(int button)
{
    if (updatingRtf_)
        return;
    QTextCursor cursor = richEditor_->textCursor();
    // Without a selection nothing is formatted, and the buttons are reset to the caret's format
    // instead.
    if (!cursor.hasSelection()) {
        selectionChanged();
        return;
    }
    QTextCharFormat format;
    // Buttons 1 to 3 are bold, italic and underline, read from their checked state; any other
    // number applies the colour box's current colour.
    switch (button) {
    case 1: format.setFontWeight(boldButton_->isChecked() ? QFont::Bold : QFont::Normal); break;
    case 2: format.setFontItalic(italicButton_->isChecked()); break;
    case 3: format.setFontUnderline(underlineButton_->isChecked()); break;
    default: format.setForeground(colorBox_->currentData().value<QColor>()); break;
    }
    cursor.mergeCharFormat(format);
    notifier_.post(WP_BUTTONCLICK, button);
    notifier_.post(WP_MODIFY, packHalves(curLine_, curCol_));
    statusPanels_[1]->setText(language_[3]);
}

void EditForm::keyTyped(char16_t character, uint32_t flags)
{
    // flags goes into the upper 16 bits and the character into the lower: flags 1 with 'A' gives
    // 0x00010041.
    notifier_.post(WP_KEYPRESSED, static_cast<int32_t>(flags << 16 | character));
}

}  // namespace scribo
