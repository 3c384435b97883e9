// Which words of a paragraph the spelling check looks at. A word is a run
// of letters (with their combining marks) that may hold an apostrophe
// between two letters; a run that touches a digit is not a word to check
// (numbers, dates, birth numbers such as 801231/1234, "2x", "T4"), and
// neither are words in capitals (abbreviations such as "EKG") nor single
// letters (initials).
#pragma once

#include <QList>
#include <QStringView>

namespace scribo::spelling {

struct WordSpan {
    int start = 0;
    int length = 0;
    friend bool operator==(const WordSpan &, const WordSpan &) = default;
};

// The words of `text` to check, in order.
QList<WordSpan> checkableWords(QStringView text);

}  // namespace scribo::spelling
