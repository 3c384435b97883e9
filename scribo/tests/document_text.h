// A document as one line of text for comparing: paragraphs joined by '|',
// a paragraph's format as <c r j li= ri= fi= pb tabs=> (twips; pb: a page
// break before it; tabs: each position with r c d for right, centre and
// decimal tabs and the leader in brackets) when not plain left, runs with
// properties as {props:text} where props lists what is not plain (b i u s
// v p, sup and sub, size "10pt" when not 12, colour "#rrggbb", "f=Family" when
// set). Adjacent runs with the same properties are one run. A tab shows as
// "\t", a line break as "\n", a picture as "[image WxH]". A paragraph in a
// table cell begins with the cell's "[row,column]".
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <ostream>

// Test failures print texts as UTF-8.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class QTextDocument;

namespace scribo::test {

QString describe(const QTextDocument &document);

// The tables of a document, joined by '|': "rows x columns", then left=
// gap= (twips) and head= (header rows) when not 0, widths= (twips), and the
// cells that do not continue another as "row,column" with "+rows x columns"
// when merged, their borders as t= l= b= r= (width in twips and s/d/. /-
// for solid, double, dotted, dashed, colour when not black), bg= shading and
// ":" with the paragraphs' text joined by '/'. A table inside a cell is
// described after the table it is in.
QString describeTables(const QTextDocument &document);

// A new document read from `bytes` (code page 1250 for plain text).
std::unique_ptr<QTextDocument> readDocument(const QByteArray &bytes);

QByteArray fixture(const char *name);

// A table as a word processor writes it: a header row, cell borders of
// several kinds and colours, shading, a cell merged over two columns, one
// merged over two rows, formatted text and two paragraphs in a cell, with a
// paragraph before and after it.
extern const char kWordTable[];

}  // namespace scribo::test
