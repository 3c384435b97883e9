// The wavy red underline of misspelt words. It is drawn through the
// layout's own formats, like hidden text, so the document, its RTF, its GDT
// export and its undo history stay as they are. Paragraphs are checked as
// they change while a small budget per turn of the event loop lasts (the
// paragraph being typed in, the first screen of a loaded text). The rest is
// checked in idle time by a worker thread on a copy of the paragraphs'
// texts; its verdicts come back in batches and are drawn only where the
// paragraph is still the one that was checked (an edit meanwhile makes it
// wait for the next pass). Words in hidden or protected text are never
// flagged.
#pragma once

#include "library/hidden_text.h"
#include "library/spelling/word_rules.h"

#include <QTextBlock>
#include <QTimer>

#include <memory>
#include <vector>

class QTextEdit;

namespace scribo::spelling {

class Speller;
class WordJudge;

// The words of `text` to flag: the checkable words outside the `exempt`
// runs that `known` does not know.
template <class Known>
QList<WordSpan> misspeltWords(QStringView text, const QList<WordSpan> &exempt, Known &&known)
{
    QList<WordSpan> misspelt;
    for (const WordSpan &word : checkableWords(text)) {
        bool inExempt = false;
        for (const WordSpan &run : exempt)
            inExempt = inExempt || (word.start < run.start + run.length && run.start < word.start + word.length);
        if (!inExempt && !known(text.mid(word.start, word.length).toString()))
            misspelt.append(word);
    }
    return misspelt;
}

class Highlighter : public HiddenText {
public:
    Highlighter(QTextEdit *editor, Speller *speller);
    ~Highlighter() override;

    // Checking off draws no underline.
    void setChecking(bool on);
    bool checking() const { return checking_; }
    // Every paragraph is checked again (the words known changed).
    void recheck();
    // Checks the paragraphs on screen now.
    void checkScreen();
    // True while paragraphs wait for idle time or the background check.
    bool pending() const { return idle_.isActive() || worker_ != nullptr; }
    // The background checks started so far (each on a copy of the
    // paragraphs it checks).
    int backgroundChecks() const { return jobs_; }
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
    class Worker;
    struct Verdict;

    // The block's result when it is up to date, else null.
    const Result *current(const QTextBlock &block) const;
    QList<WordSpan> check(const QTextBlock &block);
    // Checks `blocks` here and now and draws their underlines.
    void checkNow(const std::vector<QTextBlock> &blocks);
    // Keeps the verdicts that still fit their paragraphs and draws them,
    // the layout updated once for all of them.
    void apply(const std::vector<Verdict> &verdicts);
    // Sets the block's underlines (and collapsed hidden runs) in its layout;
    // false when they are drawn so already.
    bool draw(const QTextBlock &block, const QList<WordSpan> &misspelt);
    void idleBatch();
    void received(int job, const std::vector<Verdict> &verdicts, bool last);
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
    int jobs_ = 0;  // background checks started
    std::unique_ptr<Worker> worker_;
};

}  // namespace scribo::spelling
