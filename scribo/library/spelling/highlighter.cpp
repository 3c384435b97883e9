#include "library/spelling/highlighter.h"

#include "library/spelling/speller.h"
#include "rtf/document.h"

#include <QElapsedTimer>
#include <QTextEdit>
#include <QTextLayout>

namespace scribo::spelling {

namespace {

// Characters checked at once per turn of the event loop (about a screen),
// and the time of one idle batch.
constexpr int kBudget = 4000;
constexpr int kBatchMs = 8;

// What a block's check depends on: its text and where its hidden and
// protected runs are. (A block's revision is not enough: a text loaded with
// the undo history off keeps the first block's revision.)
size_t blockKey(const QTextBlock &block)
{
    size_t key = qHash(block.text());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextCharFormat format = it.fragment().charFormat();
        if (format.boolProperty(rtf::kHiddenProperty) || format.boolProperty(rtf::kProtectedProperty))
            key = qHashMulti(key, it.fragment().position() - block.position(), it.fragment().length());
    }
    return key;
}

}  // namespace

struct Highlighter::Result : QTextBlockUserData {
    size_t key;
    int generation;
    QList<WordSpan> misspelt;
    Result(size_t key, int generation, QList<WordSpan> misspelt)
        : key(key), generation(generation), misspelt(std::move(misspelt))
    {
    }
};

// While it lives, the paragraphs redrawn are one change of the document's
// layout: one signal of a change for a batch, not one per paragraph.
class Highlighter::Redraw {
public:
    explicit Redraw(Highlighter &highlighter) : highlighter_(highlighter), batch_(highlighter.document())
    {
        highlighter_.redrawing_ = true;
        batch_.beginEditBlock();
    }
    ~Redraw()
    {
        batch_.endEditBlock();
        highlighter_.redrawing_ = false;
    }
    Redraw(const Redraw &) = delete;
    Redraw &operator=(const Redraw &) = delete;

private:
    Highlighter &highlighter_;
    QTextCursor batch_;
};

Highlighter::Highlighter(QTextEdit *editor, Speller *speller)
    : HiddenText(editor->document()), editor_(editor), speller_(speller), budget_(kBudget)
{
    idle_.setInterval(0);
    idle_.callOnTimeout(this, &Highlighter::idleBatch);
}

void Highlighter::setChecking(bool on)
{
    if (on == checking_)
        return;
    checking_ = on;
    recheck();
}

void Highlighter::recheck()
{
    ++generation_;
    scanFrom_ = 0;
    idle_.start();
}

const Highlighter::Result *Highlighter::current(const QTextBlock &block) const
{
    auto *result = static_cast<const Result *>(block.userData());
    if (!result || result->key != blockKey(block) || result->generation != generation_)
        return nullptr;
    return result;
}

QList<WordSpan> Highlighter::check(const QTextBlock &block)
{
    if (!checking_ || !speller_->active())
        return {};
    QString text = block.text();
    // Hidden and protected runs (GDT item lines) are not the user's words.
    QList<WordSpan> exempt;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextCharFormat format = it.fragment().charFormat();
        if (format.boolProperty(rtf::kHiddenProperty) || format.boolProperty(rtf::kProtectedProperty))
            exempt.append({it.fragment().position() - block.position(), it.fragment().length()});
    }
    QList<WordSpan> misspelt;
    for (const WordSpan &word : checkableWords(text)) {
        bool inExempt = std::any_of(exempt.begin(), exempt.end(), [&](const WordSpan &run) {
            return word.start < run.start + run.length && run.start < word.start + word.length;
        });
        if (!inExempt && !speller_->known(text.mid(word.start, word.length)))
            misspelt.append(word);
    }
    return misspelt;
}

QList<WordSpan> Highlighter::misspelt(const QTextBlock &block)
{
    if (!current(block)) {
        Redraw redraw(*this);
        checkAndDraw(block);
    }
    return current(block) ? current(block)->misspelt : QList<WordSpan>();
}

void Highlighter::checkAndDraw(QTextBlock block)
{
    QList<WordSpan> found = check(block);
    const QList<QTextLayout::FormatRange> drawn = block.layout()->formats();
    bool underlined = std::any_of(drawn.begin(), drawn.end(), [](const QTextLayout::FormatRange &range) {
        return range.format.underlineStyle() == QTextCharFormat::WaveUnderline;
    });
    bool redraw = underlined || !found.isEmpty();
    block.setUserData(new Result(blockKey(block), generation_, std::move(found)));
    // A paragraph without underlines before or after keeps its layout.
    if (redraw)
        rehighlightBlock(block);
}

void Highlighter::spendBudget(int characters)
{
    budget_ -= characters;
    if (budgetRefill_)
        return;
    budgetRefill_ = true;
    QTimer::singleShot(0, this, [this] {
        budget_ = kBudget;
        budgetRefill_ = false;
    });
}

void Highlighter::highlightBlock(const QString &text)
{
    HiddenText::highlightBlock(text);
    QTextBlock block = currentBlock();
    const Result *result = current(block);
    if (!result) {
        if (budget_ <= 0 && checking_ && speller_->active()) {
            scanFrom_ = std::min(scanFrom_, block.blockNumber());
            idle_.start();
            return;
        }
        spendBudget(text.size());
        setCurrentBlockUserData(new Result(blockKey(block), generation_, check(block)));
        result = current(block);
    }
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    underline.setUnderlineColor(Qt::red);
    for (const WordSpan &word : result->misspelt)
        setFormat(word.start, word.length, underline);
}

void Highlighter::checkScreen()
{
    Redraw redraw(*this);
    QRect screen = editor_->viewport()->rect();
    QTextBlock block = editor_->cursorForPosition(screen.topLeft()).block();
    QTextBlock last = editor_->cursorForPosition(screen.bottomRight()).block();
    for (; block.isValid(); block = block.next()) {
        if (!current(block))
            checkAndDraw(block);
        if (block == last)
            break;
    }
}

void Highlighter::idleBatch()
{
    QElapsedTimer clock;
    clock.start();
    checkScreen();
    Redraw redraw(*this);
    QTextBlock block = document()->findBlockByNumber(scanFrom_);
    for (; block.isValid() && clock.elapsed() < kBatchMs; block = block.next()) {
        if (!current(block))
            checkAndDraw(block);
    }
    if (!block.isValid()) {
        idle_.stop();
        return;
    }
    scanFrom_ = block.blockNumber();
}

}  // namespace scribo::spelling
