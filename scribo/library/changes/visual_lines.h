// What the text limits count in a laid-out document: its visual lines and
// its length. The lines are those of the document's own layout, so they
// follow the width the text area gives it; a document without a text area
// wraps at its text width.
#pragma once

#include <QStringList>

#include <cstdint>

class QTextDocument;

namespace scribo::changes {

// The visual lines, laying the document out first if needed: wrapped lines
// count one each, a table row as many as its tallest cell (its cells' lines
// side by side, separated by tabs), and the empty paragraph before a
// leading table none.
QStringList visualLines(const QTextDocument &document);

// The characters of the text with each paragraph end counted as two (CR LF),
// as the limits' maximum length counts them.
int64_t countedLength(const QTextDocument &document);

}  // namespace scribo::changes
