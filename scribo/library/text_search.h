// Find and replace in a document: a hit is searched from a position to the
// end of the text with the whole-word and match-case options; Replace All
// replaces hit after hit, each search starting after the last replacement,
// in one edit block (one undo step), and leaves protected text alone.
#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace scribo {

struct SearchOptions {
    bool wholeWord = false;
    bool matchCase = false;

    QTextDocument::FindFlags flags() const;
};

// The first hit at or after `from`, or a null cursor.
QTextCursor findFrom(const QTextDocument &document, const QString &text, int from, SearchOptions options);

// Replaces every hit from the start of the text that touches no protected
// text; the number of replacements.
int replaceAll(QTextDocument &document, const QString &text, const QString &by, SearchOptions options);

}  // namespace scribo
