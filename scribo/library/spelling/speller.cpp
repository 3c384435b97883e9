/*
 * Keeps a window's dictionary set and tells whether a word is spelt right, caching each verdict.
 * knownChanged clears that cache whenever the dictionaries, the lists in use, the ignored words or
 * a list file change, then tells the owner through changed. WordJudge gives the same answer from a
 * snapshot: judge() copies the dictionary pointers and unites the ignored and enabled list words
 * into one set, so a background check needs nothing more from the Speller.
 */
#include "library/spelling/speller.h"

#include <algorithm>

namespace scribo::spelling {

QString dictionaryForLetter(char letter)
{
    switch (letter) {
    case 'C':
        return QStringLiteral("cs_CZ");
    case 'E':
        return QStringLiteral("en_US");
    default:
        return {};
    }
}

namespace {

// Whether `word` is spelt right, remembered per word: a word a list holds
// (a capitalised word also in lower case) or a dictionary knows. Without a
// dictionary every word is.
template <typename Listed>
bool rememberedVerdict(const QString &word, const Dictionaries &dictionaries, QHash<QString, bool> &verdicts,
                       Listed listed)
{
    // With no dictionary every word counts as right, so nothing gets underlined, and the cache is
    // neither read nor filled.
    if (dictionaries.empty())
        return true;
    auto verdict = verdicts.constFind(word);
    if (verdict != verdicts.constEnd())
        return *verdict;
    // Lists come first, then the lower-case form of a capitalised word, then each dictionary until
    // one knows it: "Praha" is right when a list holds "praha". The word must not be empty, as its
    // first character is read.
    bool ok = listed(word) || (word[0].isUpper() && listed(word.toLower())) ||
              std::any_of(dictionaries.begin(), dictionaries.end(),
                          [&](const std::shared_ptr<Dictionary> &dictionary) { return dictionary->spell(word); });
    verdicts.insert(word, ok);
    return ok;
}

}  // namespace

WordJudge::WordJudge(Dictionaries dictionaries, QSet<QString> listed)
    : dictionaries_(std::move(dictionaries)), listed_(std::move(listed))
{
}

// The same verdict as Speller::known.
bool WordJudge::known(const QString &word)
{
    return rememberedVerdict(word, dictionaries_, verdicts_, [this](const QString &w) { return listed(w); });
}

Speller::Speller(const Places &places, std::function<void(const QString &)> log)
    : places_(places), log_(std::move(log)), personal_(places.personalFile), practice_(places.practiceFile)
{
    personal_.changed = [this] { knownChanged(); };
    practice_.changed = [this] { knownChanged(); };
}

bool Speller::setLanguages(const QStringList &names)
{
    // Same names with every dictionary open: nothing is reopened and nothing rechecked. If a
    // dictionary failed to open before, the sizes differ and opening is tried again.
    if (names == languages_ && dictionaries_.size() == static_cast<size_t>(names.size()))
        return true;
    languages_ = names;
    dictionaries_.clear();
    QStringList problems;
    for (const QString &name : names) {
        // Default reason, kept for an empty name; open gets its address so it may put its own
        // reason there.
        QString problem = QStringLiteral("no dictionary for this language");
        if (std::shared_ptr<Dictionary> dictionary =
                name.isEmpty() ? nullptr : Dictionary::open(places_.dictionaryFolder, name, &problem))
            dictionaries_.push_back(std::move(dictionary));
        else
            problems << problem;
    }
    // An empty list of names opens nothing and records no problem in the loop, so one is added
    // here and the log says spelling is off.
    if (names.isEmpty())
        problems << QStringLiteral("no dictionary for this language");
    // For cs_CZ and en_US with only en_US missing, the log says "Spelling without: …", false is
    // returned and checking goes on with cs_CZ.
    if (dictionaries_.empty())
        log_(QStringLiteral("Spelling off: ") + problems.join(QLatin1String("; ")));
    else if (!problems.isEmpty())
        log_(QStringLiteral("Spelling without: ") + problems.join(QLatin1String("; ")));
    // Called on failure too, since the dictionaries were replaced and the cached verdicts no
    // longer hold.
    knownChanged();
    return problems.isEmpty();
}

void Speller::useWordLists(bool personal, bool practice)
{
    if (personal == usePersonal_ && practice == usePractice_)
        return;
    usePersonal_ = personal;
    usePractice_ = practice;
    knownChanged();
}

bool Speller::listed(const QString &word) const
{
    return ignored_.contains(word) || (usePersonal_ && personal_.contains(word)) ||
           (usePractice_ && practice_.contains(word));
}

bool Speller::known(const QString &word)
{
    return rememberedVerdict(word, dictionaries_, verdicts_, [this](const QString &w) { return listed(w); });
}

QStringList Speller::suggestions(const QString &word, int most)
{
    std::vector<QStringList> each;
    for (const std::shared_ptr<Dictionary> &dictionary : dictionaries_)
        each.push_back(dictionary->suggest(word));
    QStringList merged;
    // Takes the lists in turns: with A = [a1, a2] and B = [b1] the result is a1, b1, a2. It stops
    // at `most` entries or when every list is used up.
    for (qsizetype turn = 0; merged.size() < most; ++turn) {
        bool more = false;
        for (const QStringList &suggested : each)
            if (turn < suggested.size()) {
                more = true;
                if (!merged.contains(suggested[turn]) && merged.size() < most)
                    merged << suggested[turn];
            }
        if (!more)
            break;
    }
    return merged;
}

WordJudge Speller::judge() const
{
    // A snapshot: words added or ignored later reach a check only through a new judge().
    QSet<QString> listed = ignored_;
    if (usePersonal_)
        listed.unite(personal_.words());
    if (usePractice_)
        listed.unite(practice_.words());
    return WordJudge(dictionaries_, std::move(listed));
}

bool Speller::addWord(const QString &word)
{
    // On a failed write the known words stay as they were and no recheck is asked for.
    if (!personal_.add(word))
        return false;
    knownChanged();
    return true;
}

void Speller::ignore(const QString &word)
{
    ignored_.insert(word);
    knownChanged();
}

void Speller::clearIgnored()
{
    // Skipped when nothing is ignored, so loading a text does not start a full recheck for
    // nothing.
    if (ignored_.isEmpty())
        return;
    ignored_.clear();
    knownChanged();
}

void Speller::knownChanged()
{
    // The cache is cleared before the callback, because the recheck it starts asks known() again.
    verdicts_.clear();
    if (changed)
        changed();
}

}  // namespace scribo::spelling
