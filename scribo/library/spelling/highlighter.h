// The wavy red underline of misspelt words. It is drawn through the
// layout's own formats, like hidden text, so the document, its RTF, its GDT
// export and its undo history stay as they are. Paragraphs are checked as
// they change while a small budget per turn of the event loop lasts (the
// paragraph being typed in, the first screen of a loaded text); the rest
// waits for idle time, where a zero timer checks a batch at a time, the
// paragraphs on screen first. Words in hidden or protected text are never
// flagged.
#pragma once

#include "library/hidden_text.h"
#include "library/spelling/word_rules.h"

#include <QTextBlock>
#include <QTimer>

class QTextEdit;

namespace scribo::spelling {

class Speller;

class Highlighter : public HiddenText {
public:
    Highlighter(QTextEdit *editor, Speller *speller);

    // Checking off draws no underline.
    void setChecking(bool on);
    bool checking() const { return checking_; }
    // Every paragraph is checked again (the words known changed).
    void recheck();
    // Checks the paragraphs on screen now.
    void checkScreen();
    // True while paragraphs wait for idle time.
    bool pending() const { return idle_.isActive(); }
    // True while checked paragraphs are redrawn: the document signals a
    // change that is none of its text.
    bool redrawing() const { return redrawing_; }

    // The misspelt words of `block`, checked now when not checked yet.
    QList<WordSpan> misspelt(const QTextBlock &block);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Result;
    class Redraw;
    // The block's result when it is up to date, else null.
    const Result *current(const QTextBlock &block) const;
    QList<WordSpan> check(const QTextBlock &block);
    // Checks a block and draws its underlines.
    void checkAndDraw(QTextBlock block);
    void idleBatch();
    void spendBudget(int characters);

    QTextEdit *editor_;
    Speller *speller_;
    bool checking_ = true;
    bool redrawing_ = false;
    int generation_ = 0;
    int budget_;
    bool budgetRefill_ = false;
    int scanFrom_ = 0;  // the first block number the idle pass may find unchecked
    QTimer idle_;
};

}  // namespace scribo::spelling
