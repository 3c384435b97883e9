// A document as one line of text for comparing: paragraphs joined by '|',
// a paragraph's format as <c r j li= ri= fi=> (twips) when not plain left,
// runs with properties as {props:text} where props lists what is not plain
// (b i u s v p, size "10pt" when not 12, colour "#rrggbb", "f=Family" when
// set). Adjacent runs with the same properties are one run. A tab shows as
// "\t", a line break as "\n", a picture as "[image WxH]".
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

// A new document read from `bytes` (code page 1250 for plain text).
std::unique_ptr<QTextDocument> readDocument(const QByteArray &bytes);

QByteArray fixture(const char *name);

}  // namespace scribo::test
