// Protected text (\protect): what the user may not change. The text area
// refuses edits that touch it unless the library's internal-change switch
// is on or the editor is printing or rewriting GDT items.
#pragma once

#include <QString>

class QTextCharFormat;
class QTextDocument;

namespace scribo {

// The library-wide internal-change switch, on while an object of this kind
// lives (GDT lines deleted, text copied, formatting commands).
class InternalChange {
public:
    InternalChange();
    ~InternalChange();
    InternalChange(const InternalChange &) = delete;
    InternalChange &operator=(const InternalChange &) = delete;

    static bool on();
};

// True when a character in [start, end) is protected; with start == end,
// when an insertion at start lands between two protected characters.
bool touchesProtected(const QTextDocument &document, int start, int end);

// True when any character of the document is protected.
bool hasProtected(const QTextDocument &document);

// The protected runs of the document, in order: an edit that leaves this
// text alone left the protected text alone.
QString protectedText(const QTextDocument &document);

// `format` without the protected and hidden marks, for text the user types
// next to protected text.
void clearProtection(QTextCharFormat &format);

}  // namespace scribo
