/*
 * Reads and edits the phrase file as RTF, where each line of the document (a paragraph, or a part
 * of one between line breaks) is one phrase. readPhrases and sortedPhrases build the list shown to
 * the user, and phraseToInsert copies the formatted line of a chosen phrase. withPhraseAdded and
 * withPhraseDeleted return the whole file rewritten. Each function parses the file again with the
 * given code page.
 */
#include "library/phrases/lines.h"

#include "library/text_lines.h"
#include "rtf/document.h"

#include <QCollator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace scribo::phrases {

namespace {

bool markerOn(const QString &marker)
{
    // An empty marker or "x" turns the replacement off.
    return !marker.isEmpty() && marker != QLatin1String("x");
}

// The document range of the first line equal to `phrase` (a paragraph, or
// a part of one between line breaks).
std::optional<QTextCursor> findLine(QTextDocument &document, const QString &phrase)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        qsizetype start = 0;
        // The loop runs up to start == size, so a block that is empty or ends with a line break
        // still yields one last empty line.
        while (start <= text.size()) {
            qsizetype end = text.indexOf(QChar::LineSeparator, start);
            if (end < 0)
                end = text.size();
            QString line = text.mid(start, end - start);
            // The comparison ignores object replacement characters and treats no-break spaces as
            // spaces, while the range still uses positions in the unchanged block text.
            line.remove(QChar::ObjectReplacementCharacter);
            line.replace(QChar::Nbsp, QLatin1Char(' '));
            if (line == phrase) {
                QTextCursor range(&document);
                range.setPosition(block.position() + static_cast<int>(start));
                range.setPosition(block.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
                return range;
            }
            start = end + 1;
        }
    }
    return std::nullopt;
}

void replaceMarker(QTextDocument &document, const QString &marker, const QString &by)
{
    QTextCursor hit = document.find(marker, 0, QTextDocument::FindCaseSensitively);
    while (!hit.isNull()) {
        hit.insertText(by);
        // The search resumes after the inserted text, so a replacement that contains the marker is
        // not replaced again.
        hit = document.find(marker, hit.position(), QTextDocument::FindCaseSensitively);
    }
}

}  // namespace

QStringList readPhrases(const QByteArray &file, int codePage)
{
    QTextDocument document;
    rtf::read(file, document, codePage);
    QStringList lines = documentLines(document, false);
    // The paragraph end of the last phrase leaves an empty last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList sortedPhrases(QStringList phrases)
{
    QCollator collator;
    std::stable_sort(phrases.begin(), phrases.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return phrases;
}

std::optional<QTextDocumentFragment> phraseToInsert(const QByteArray &file, const QString &phrase,
                                                    const PhraseMarkers &markers, bool withLineEnd, int codePage)
{
    QTextDocument source;
    rtf::read(file, source, codePage);
    std::optional<QTextCursor> line = findLine(source, phrase);
    if (!line)
        return std::nullopt;
    QTextDocument piece;
    // The line's formatting is copied into a separate document, so the marker replacements never
    // touch the file's document.
    QTextCursor(&piece).insertFragment(line->selection());
    if (markerOn(markers.lineFeed))
        replaceMarker(piece, markers.lineFeed, QString(QChar::LineSeparator));
    if (markerOn(markers.horizTab))
        replaceMarker(piece, markers.horizTab, QStringLiteral("\t"));
    if (withLineEnd) {
        QTextCursor end(&piece);
        end.movePosition(QTextCursor::End);
        // With withLineEnd, a paragraph end follows the phrase.
        end.insertBlock();
    }
    return QTextDocumentFragment(&piece);
}

QByteArray withPhraseAdded(const QByteArray &file, const QString &phrase, int codePage)
{
    QTextDocument document;
    rtf::read(file, document, codePage);
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    // A new paragraph is opened only when the last one has text, so the new phrase never joins an
    // earlier one. The closing paragraph end leaves the empty last line that readPhrases drops.
    if (!end.block().text().isEmpty())
        end.insertBlock();
    end.insertText(phrase);
    end.insertBlock();
    return rtf::write(document, codePage);
}

std::optional<QByteArray> withPhraseDeleted(const QByteArray &file, const QString &phrase, int codePage)
{
    QTextDocument document;
    rtf::read(file, document, codePage);
    std::optional<QTextCursor> line = findLine(document, phrase);
    if (!line)
        return std::nullopt;
    // The line goes with its end: the paragraph end, or the line break.
    if (!line->atBlockEnd() || line->block().next().isValid())
        line->movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    line->removeSelectedText();
    return rtf::write(document, codePage);
}

}  // namespace scribo::phrases
