/*
 * Keeps a plain-text copy of a document by splicing in each reported change, so that takeEdited
 * can tell character changes from format-only ones without rereading the text every time. When a
 * change cannot be placed, or resync is asked for, nothing more is spliced. The copy is then
 * rebuilt from toPlainText at the next takeEdited.
 */
#include "library/changes/edited_text.h"

#include <QTextDocument>

#include <algorithm>

namespace scribo::changes {

namespace {

// A character as QTextDocument::toPlainText gives it.
QChar plainCharacter(QChar character)
{
    switch (character.unicode()) {
    case 0xfdd0:  // a frame's start and end
    case 0xfdd1:
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator: return QLatin1Char('\n');
    case QChar::Nbsp: return QLatin1Char(' ');
    default: return character;
    }
}

QString plainRange(const QTextDocument &document, int position, int count)
{
    QString text(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        text[i] = plainCharacter(document.characterAt(position + i));
    return text;
}

}  // namespace

void EditedText::splice(const QTextDocument &document, int position, int removed, int added)
{
    if (resync_)
        return;
    qsizetype length = document.characterCount() - 1;
    // A position beyond the copy or the text means the copy is out of step; splicing stops until
    // takeEdited rereads it.
    if (position < 0 || position > plain_.size() || position > length) {
        resync_ = true;
        return;
    }
    // The range may hold the final paragraph separator, which the plain text lacks.
    removed = static_cast<int>(std::min<qsizetype>(removed, plain_.size() - position));
    // Example: at the end of "abc" the document reports added 1 for the final separator, and
    // length - position = 3 - 3 trims it to 0.
    added = static_cast<int>(std::min<qsizetype>(added, length - position));
    QString now = plainRange(document, position, added);
    // The same count and the same characters is a change of formats only; making "abc" bold
    // reports removed 3 and added 3, and leaves edited_ unset.
    if (removed == added && QStringView(plain_).mid(position, removed) == now)
        return;
    plain_.replace(position, removed, now);
    edited_ = true;
}

bool EditedText::takeEdited(const QTextDocument &document)
{
    qsizetype length = document.characterCount() - 1;
    // A length mismatch also forces a reread, which catches splices that left the copy wrong; the
    // reread only counts as an edit when the text differs.
    if (resync_ || plain_.size() != length) {
        QString now = document.toPlainText();
        edited_ = edited_ || now != plain_;
        plain_ = std::move(now);
        resync_ = false;
    }
    bool edited = edited_;
    edited_ = false;
    return edited;
}

}  // namespace scribo::changes
