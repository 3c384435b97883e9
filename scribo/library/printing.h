// Printing one page of a document onto a painter (PrintEditor), from a copy
// so that the document, its selection and its undo history stay as they are.
#pragma once

#include <QFont>
#include <QRect>

class QPainter;
class QTextDocument;

namespace scribo {

// Renders the text from character `first` into `area` (device pixels of the
// painter's device) at the device's resolution, with all indents 0; without
// `formatted` as plain black text in `plainFont`. Hidden text and trailing
// blanks (spaces, tabs, paragraph and line ends) are not printed. A line or
// a table row that does not fit begins the next page, and so does a
// formatted paragraph with a page break before it (PageBreak_AlwaysBefore); a page that begins
// in a table begins at the start of a row, under the table's header rows.
// Returns the first character that did not fit, 0 when the rest of the
// text fits (or there is nothing to print). At least one line (or row) is
// printed on every page, so a caller that loops ends.
int printPage(const QTextDocument &document, QPainter &painter, const QRect &area, bool formatted, int first,
              const QFont &plainFont);

}  // namespace scribo
