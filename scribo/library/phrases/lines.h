// Phrases: the lines of the phrase file (an RTF file, one phrase per line)
// and the work on them that needs no window: the list, the formatted piece
// of one phrase ready for insertion, adding and deleting a line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include <optional>

namespace scribo::phrases {

// The phrase markers of the settings file; "x" or an empty text switches
// one off (an empty marker would be found everywhere).
struct PhraseMarkers {
    QString lineFeed = QStringLiteral("[n]");
    QString horizTab = QStringLiteral("[t]");
};

// The phrases of a phrase file's bytes (RTF, or plain text when they are
// not RTF), in file order.
QStringList readPhrases(const QByteArray &file, int codePage);

// The phrases in the user's locale's collation.
QStringList sortedPhrases(QStringList phrases);

// The first line of the file equal to `phrase`, with its formats, the line
// feed marker made a line break within the paragraph and the tab marker a
// tab, followed by a paragraph end when `withLineEnd`; nothing when no line
// equals it.
std::optional<QTextDocumentFragment> phraseToInsert(const QByteArray &file, const QString &phrase,
                                                    const PhraseMarkers &markers, bool withLineEnd, int codePage);

// The file with `phrase` appended as a new line, as RTF.
QByteArray withPhraseAdded(const QByteArray &file, const QString &phrase, int codePage);

// The file without its first line equal to `phrase`, as RTF; nothing when
// no line equals it.
std::optional<QByteArray> withPhraseDeleted(const QByteArray &file, const QString &phrase, int codePage);

}  // namespace scribo::phrases
