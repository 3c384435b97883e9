/*
 * Finds the words a spelling check should look at by walking the text once: checkableWords skips
 * characters that are no word part, lets readRun measure each run and count its digits and
 * letters, then keeps the run only when it has no digit, two or more letters and some letter that
 * is not upper case.
 */
#include "library/spelling/word_rules.h"

namespace scribo::spelling {

namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// A run of word parts with its letters' traits.
struct Run {
    int end = 0;
    bool digit = false;
    bool lower = false;
    int letters = 0;
};

Run readRun(QStringView text, int at)
{
    Run run;
    int i = at;
    while (i < text.size()) {
        QChar c = text[i];
        // An apostrophe joins two letters inside a run, so "don't" stays one run, while a trailing
        // one ends the run uncounted.
        if (isApostrophe(c) && i > at && i + 1 < text.size() && text[i - 1].isLetter() && text[i + 1].isLetter()) {
            ++i;
            continue;
        }
        if (!isWordPart(c))
            break;
        if (c.isNumber())
            run.digit = true;
        if (c.isLetter()) {
            ++run.letters;
            if (!c.isUpper())
                run.lower = true;
        }
        ++i;
    }
    run.end = i;
    return run;
}

}  // namespace

QList<WordSpan> checkableWords(QStringView text)
{
    QList<WordSpan> words;
    int i = 0;
    while (i < text.size()) {
        if (!isWordPart(text[i])) {
            ++i;
            continue;
        }
        Run run = readRun(text, i);
        bool abbreviation = !run.lower && run.letters > 1;
        if (!run.digit && !abbreviation && run.letters > 1)
            words.append({i, run.end - i});
        i = run.end;
    }
    return words;
}

}  // namespace scribo::spelling
