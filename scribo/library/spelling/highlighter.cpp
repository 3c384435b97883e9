#include "library/spelling/highlighter.h"

#include "library/spelling/speller.h"
#include "rtf/document.h"

#include <QElapsedTimer>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

namespace scribo::spelling {

namespace {

// Characters checked at once per turn of the event loop (about a screen).
constexpr int kBudget = 4000;
// The worker hands its verdicts over after this many paragraphs or
// milliseconds, whichever comes first.
constexpr size_t kBatchBlocks = 512;
constexpr int kBatchMs = 50;

bool exempt(const QTextCharFormat &format)
{
    return format.boolProperty(rtf::kHiddenProperty) || format.boolProperty(rtf::kProtectedProperty);
}

// The hidden and protected runs of a block (GDT item lines): not the
// user's words.
QList<WordSpan> exemptRuns(const QTextBlock &block)
{
    QList<WordSpan> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (exempt(it.fragment().charFormat()))
            runs.append({it.fragment().position() - block.position(), it.fragment().length()});
    return runs;
}

// What a block's check depends on: its text and where its hidden and
// protected runs are. (A block's revision is not enough: a text loaded with
// the undo history off keeps the first block's revision.)
size_t blockKey(const QTextBlock &block)
{
    size_t key = qHash(block.text());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (exempt(it.fragment().charFormat()))
            key = qHashMulti(key, it.fragment().position() - block.position(), it.fragment().length());
    return key;
}

// A paragraph as the worker sees it: a copy taken on the GUI thread.
struct Work {
    int number;
    size_t key;
    QString text;
    QList<WordSpan> exempt;
};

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

// The worker's verdict on one paragraph, for the paragraph's number and key
// when it was copied.
struct Highlighter::Verdict {
    int number;
    size_t key;
    QList<WordSpan> misspelt;
};

// One background check: a thread that checks the copied paragraphs with
// its own judge and posts its verdicts to the highlighter in batches. It
// stops at the next paragraph when it is destroyed.
class Highlighter::Worker {
public:
    Worker(Highlighter *owner, int job, int generation, WordJudge judge, std::vector<Work> work)
        : generation(generation), job_(job), owner_(owner), judge_(std::move(judge)), work_(std::move(work)),
          thread_([this] { run(); })
    {
    }
    ~Worker()
    {
        stop_ = true;
        thread_.join();
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    const int generation;

private:
    void run()
    {
        std::vector<Verdict> batch;
        QElapsedTimer clock;
        clock.start();
        for (size_t i = 0; i < work_.size() && !stop_; ++i) {
            const Work &paragraph = work_[i];
            batch.push_back({paragraph.number, paragraph.key,
                             misspeltWords(paragraph.text, paragraph.exempt,
                                           [this](const QString &word) { return judge_.known(word); })});
            const bool last = i + 1 == work_.size();
            if (last || batch.size() >= kBatchBlocks || clock.elapsed() >= kBatchMs) {
                post(std::move(batch), last);
                batch.clear();
                clock.restart();
            }
        }
    }

    void post(std::vector<Verdict> verdicts, bool last)
    {
        // Dropped by Qt when the highlighter is gone meanwhile.
        QMetaObject::invokeMethod(
            owner_, [owner = owner_, job = job_, verdicts = std::move(verdicts), last] {
                owner->received(job, verdicts, last);
            },
            Qt::QueuedConnection);
    }

    const int job_;
    Highlighter *owner_;
    WordJudge judge_;
    std::vector<Work> work_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;  // last: starts when everything else is set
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

Highlighter::~Highlighter() = default;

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
    return misspeltWords(block.text(), exemptRuns(block), [this](const QString &word) { return speller_->known(word); });
}

QList<WordSpan> Highlighter::misspelt(const QTextBlock &block)
{
    if (!current(block))
        checkNow({block});
    return current(block) ? current(block)->misspelt : QList<WordSpan>();
}

void Highlighter::checkNow(const std::vector<QTextBlock> &blocks)
{
    std::vector<Verdict> verdicts;
    verdicts.reserve(blocks.size());
    for (const QTextBlock &block : blocks)
        verdicts.push_back({block.blockNumber(), blockKey(block), check(block)});
    apply(verdicts);
}

bool Highlighter::draw(const QTextBlock &block, const QList<WordSpan> &misspelt)
{
    QList<QTextLayout::FormatRange> wanted = hiddenRanges(block);
    if (!misspelt.isEmpty()) {
        QTextCharFormat underline;
        underline.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        underline.setUnderlineColor(Qt::red);
        for (const WordSpan &word : misspelt)
            wanted.append({word.start, word.length, underline});
        std::sort(wanted.begin(), wanted.end(),
                  [](const QTextLayout::FormatRange &a, const QTextLayout::FormatRange &b) { return a.start < b.start; });
    }
    QTextLayout *layout = block.layout();
    if (layout->formats() == wanted)
        return false;
    layout->setFormats(wanted);
    return true;
}

void Highlighter::apply(const std::vector<Verdict> &verdicts)
{
    Redraw redraw(*this);
    int from = INT_MAX, to = -1;
    for (const Verdict &verdict : verdicts) {
        QTextBlock block = document()->findBlockByNumber(verdict.number);
        if (!block.isValid() || current(block))
            continue;
        if (blockKey(block) != verdict.key) {  // edited since it was copied
            scanFrom_ = std::min(scanFrom_, verdict.number);
            continue;
        }
        block.setUserData(new Result(verdict.key, generation_, verdict.misspelt));
        if (draw(block, verdict.misspelt)) {
            from = std::min(from, block.position());
            to = std::max(to, block.position() + block.length());
        }
    }
    // One layout pass for the batch: each block's own update would lay out
    // the document from its start again.
    if (to >= 0)
        document()->markContentsDirty(from, to - from);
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
    QRect screen = editor_->viewport()->rect();
    QTextBlock block = editor_->cursorForPosition(screen.topLeft()).block();
    QTextBlock last = editor_->cursorForPosition(screen.bottomRight()).block();
    std::vector<QTextBlock> unchecked;
    for (; block.isValid(); block = block.next()) {
        if (!current(block))
            unchecked.push_back(block);
        if (block == last)
            break;
    }
    if (!unchecked.empty())
        checkNow(unchecked);
}

// Idle time: the screen first, then every unchecked paragraph from
// scanFrom_ on goes to a worker (one at a time; one of an older generation
// is stopped).
void Highlighter::idleBatch()
{
    idle_.stop();
    checkScreen();
    if (worker_) {
        if (worker_->generation == generation_)
            return;  // its end starts the next pass
        worker_.reset();
    }
    std::vector<Work> work;
    for (QTextBlock block = document()->findBlockByNumber(scanFrom_); block.isValid(); block = block.next())
        if (!current(block))
            work.push_back({block.blockNumber(), blockKey(block), block.text(), exemptRuns(block)});
    scanFrom_ = document()->blockCount();
    if (work.empty())
        return;
    // Checking off (or no dictionary) finds nothing: the pass only takes
    // the underlines away.
    WordJudge judge = checking_ && speller_->active() ? speller_->judge() : WordJudge();
    worker_ = std::make_unique<Worker>(this, ++jobs_, generation_, std::move(judge), std::move(work));
}

void Highlighter::received(int job, const std::vector<Verdict> &verdicts, bool last)
{
    if (!worker_ || job != jobs_)
        return;
    if (worker_->generation == generation_)
        apply(verdicts);
    if (!last)
        return;
    worker_.reset();
    // Paragraphs edited meanwhile, or a newer generation: another pass.
    idle_.start();
}

}  // namespace scribo::spelling
