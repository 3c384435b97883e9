// The RTF reader and writer over QTextDocument, free of widgets.
//
// read() replaces a document's content with the text of RTF bytes; bytes
// that do not begin with "{\rtf" (after blanks) are plain text in the given
// code page. It understands groups, ignorable destinations, the font table
// with its character sets (\fcharset 238 -> code page 1250, \cpg), \ansicpg,
// \'hh, \uN with \ucN, the colour table, the character formats \b \i \ul
// \ulnone \strike \cf \fs \f \v \protect \super \sub \nosupersub \up \dn
// \plain, the paragraph formats \pard \li \fi \ri \ql \qc \qr \qj \pagebb and
// tab stops (\tx, \tqr \tqc \tqdec, leaders), \par \page \line \tab and the
// common symbols; tables (\trowd ... \cellx, \intbl, \cell, \row) as
// QTextTables with their column widths, merged cells, cell borders and
// shading (rtf/table.h), tables nested in cells as text of their cell;
// from other word processors PNG, JPEG and DIB pictures (\pict, scaled by
// \picscalex/\picscaley; shape pictures: the \pict of a shape's "pib"
// property, else its \shprslt; of \shppict and \nonshppict the first),
// field results and \bin data.
// Headers, footers and unknown \* destinations are kept (below); anything
// else is skipped. Bad input gives some text, never a crash: groups nest to
// any depth without recursion, numbers saturate at 32 bits, indexes that
// name no font or colour are ignored.
//
// write() gives the RTF of a document: the same formats, tables and kept
// groups (column widths that are not fixed share a text width of 6.25
// inches), characters outside the code page as \uN. read(write(read(x)))
// reads as read(x), and write() of what it wrote reads back to the same
// bytes.
//
// Lengths: indents are kept in the document in pixels of 96 per inch
// (one pixel is 15 twips).
//
// What the editor cannot show, it keeps. Per property:
// - Super- and subscript (\super \sub \up \dn): shown, as the character
//   format's vertical alignment; written as \super, \sub, \nosupersub.
// - Tab stops (\tx with \tqr \tqc \tqdec): shown, as the paragraph's tab
//   positions; their leaders (\tldot ...), which the text engine cannot
//   draw, are kept in kTabLeadersProperty and written back.
// - Indents (\li \ri \fi): shown as the paragraph's margins and text
//   indent, and kept as read in kKept...IndentProperty. The editor window
//   puts its own margins on every paragraph outside tables; the writer
//   writes the kept indents where a paragraph has them, so a document
//   loaded and saved gives its own indents back.
// - Page breaks (\page, \pagebb): shown as the paragraph's page-break
//   policy (PageBreak_AlwaysBefore), which printing honours; written as
//   \pagebb.
// - Picture scale: the shown size is the goal size times the scale; the
//   writer writes the shown size as the goal, without a scale.
// - Headers and footers (\header, \footer and their l/r/f forms) and
//   destinations marked \* that the reader does not know: kept verbatim,
//   in document order, as the bytes of the document's resource
//   kKeptGroupsResource; the writer writes them after its colour table,
//   before the text. Their font and colour numbers are not renumbered.
// - A table that begins the document: the text engine needs a paragraph
//   before it; the reader marks it kLeadingPlaceProperty and the writer
//   leaves it out while it is empty, so no empty paragraph is added.
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

namespace scribo::rtf {

// Character properties that QTextCharFormat has no place for.
constexpr int kHiddenProperty = QTextFormat::UserProperty + 1;     // bool: \v
constexpr int kProtectedProperty = QTextFormat::UserProperty + 2;  // bool: \protect

// Paragraph properties: the indents as read (int, twips), the tab leaders
// (QString, one character per tab position: ' ' none, '.' dots, 'm'
// middle dots, '-' hyphens, '_' underline, 't' thick line, '=' equal
// signs), and the mark of
// the empty paragraph that only holds a leading table's place (bool).
constexpr int kKeptLeftIndentProperty = QTextFormat::UserProperty + 3;
constexpr int kKeptRightIndentProperty = QTextFormat::UserProperty + 4;
constexpr int kKeptFirstIndentProperty = QTextFormat::UserProperty + 5;
constexpr int kTabLeadersProperty = QTextFormat::UserProperty + 6;
constexpr int kLeadingPlaceProperty = QTextFormat::UserProperty + 7;

// The document resource (QTextDocument::UserResource, a QByteArray) with
// the kept groups: the RTF of each, one after the other.
inline constexpr char kKeptGroupsResource[] = "scribo-rtf:kept-groups";
// At most this many bytes of groups are kept; further groups are skipped.
constexpr qsizetype kMaxKeptBytes = 4 << 20;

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
