// The text of a document as lines: what GetTxtFromEditor, GetStringsFromEditor
// and the plain form of GetRtfFromEditor give.
#pragma once

#include <QStringList>

class QTextBlock;
class QTextDocument;

namespace scribo {

// One line per paragraph, and one more at each line break inside a
// paragraph; one line per table row, its cells separated by tabs (a cell's
// paragraphs and line breaks by blanks); pictures and the paragraph a
// leading table stands after are left out, and with `withoutHidden` hidden
// text too.
QStringList documentLines(const QTextDocument &document, bool withoutHidden);

// True for the empty paragraph before a table that begins the document:
// the document model keeps one there, but it is no line of the text.
bool leadsTable(const QTextBlock &block);

// A line without its item markers: from the first "<[" to the first "]"
// after it, then from the first "[" to the first "]>" after it (each
// inclusive), which turns an item line into its visible form.
QString withoutMarkers(QString line);

}  // namespace scribo
