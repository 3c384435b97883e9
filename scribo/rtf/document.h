// The RTF reader and writer over QTextDocument, free of widgets.
//
// read() replaces a document's content with the text of RTF bytes; bytes
// that do not begin with "{\rtf" (after blanks) are plain text in the given
// code page. It understands groups, ignorable destinations, the font table
// with its character sets (\fcharset 238 -> code page 1250, \cpg), \ansicpg,
// \'hh, \uN with \ucN, the colour table, the character formats \b \i \ul
// \ulnone \strike \cf \fs \f \v \protect \plain, the paragraph formats \pard
// \li \fi \ri \ql \qc \qr \qj, \par \line \tab and the common symbols; tables
// (\trowd ... \cellx, \intbl, \cell, \row) as QTextTables with their column
// widths, merged cells, cell borders and shading (rtf/table.h), tables
// nested in cells as text of their cell; from other word processors PNG,
// JPEG and DIB pictures, field results and \bin data. Anything else is
// skipped. Bad input gives some text, never a crash: groups nest to any
// depth without recursion, numbers saturate at 32 bits, indexes that name
// no font or colour are ignored.
//
// write() gives the RTF of a document: the same formats and tables
// (column widths that are not fixed share a text width of 6.25 inches),
// characters outside the code page as \uN. read(write(read(x))) reads as read(x), and write()
// of what it wrote reads back to the same bytes.
//
// Lengths: indents are kept in the document in pixels of 96 per inch
// (one pixel is 15 twips).
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

namespace scribo::rtf {

// Character properties that QTextCharFormat has no place for.
constexpr int kHiddenProperty = QTextFormat::UserProperty + 1;     // bool: \v
constexpr int kProtectedProperty = QTextFormat::UserProperty + 2;  // bool: \protect

constexpr double kTwipsPerPixel = 15.0;

// True when `bytes` begin (after blanks) with "{\rtf".
bool isRtf(const QByteArray &bytes);

// Replaces the content of `document` with `bytes` read as RTF when isRtf(),
// else as plain text in `codePage`; `codePage` is also the ANSI page of RTF
// that names none (\ansicpg), as the system's page is for a rich-text
// control. One edit block; the undo history is cleared.
void read(const QByteArray &bytes, QTextDocument &document, int codePage);
// The same for bytes that are plain text whatever they begin with.
void readPlain(const QByteArray &bytes, QTextDocument &document, int codePage);

// The RTF of `document`, with `codePage` as the document's ANSI page.
QByteArray write(const QTextDocument &document, int codePage);

}  // namespace scribo::rtf
