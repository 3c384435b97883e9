#include "library/spelling/speller.h"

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
// (a capitalised word also in lower case) or the dictionary knows. Without a
// dictionary every word is.
template <typename Listed>
bool rememberedVerdict(const QString &word, Dictionary *dictionary, QHash<QString, bool> &verdicts, Listed listed)
{
    if (!dictionary)
        return true;
    auto verdict = verdicts.constFind(word);
    if (verdict != verdicts.constEnd())
        return *verdict;
    bool ok = listed(word) || (word[0].isUpper() && listed(word.toLower())) || dictionary->spell(word);
    verdicts.insert(word, ok);
    return ok;
}

}  // namespace

WordJudge::WordJudge(std::shared_ptr<Dictionary> dictionary, QSet<QString> listed)
    : dictionary_(std::move(dictionary)), listed_(std::move(listed))
{
}

// The same verdict as Speller::known.
bool WordJudge::known(const QString &word)
{
    return rememberedVerdict(word, dictionary_.get(), verdicts_, [this](const QString &w) { return listed(w); });
}

Speller::Speller(const Places &places, std::function<void(const QString &)> log)
    : places_(places), log_(std::move(log)), personal_(places.personalFile), practice_(places.practiceFile)
{
    personal_.changed = [this] { knownChanged(); };
    practice_.changed = [this] { knownChanged(); };
}

bool Speller::setLanguage(const QString &name)
{
    if (name == language_ && dictionary_)
        return true;
    language_ = name;
    dictionary_.reset();
    QString problem = QStringLiteral("no dictionary for this language");
    if (!name.isEmpty())
        dictionary_ = Dictionary::open(places_.dictionaryFolder, name, &problem);
    if (!dictionary_)
        log_(QStringLiteral("Spelling off: ") + problem);
    knownChanged();
    return dictionary_ != nullptr;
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
    return rememberedVerdict(word, dictionary_.get(), verdicts_, [this](const QString &w) { return listed(w); });
}

QStringList Speller::suggestions(const QString &word, int most)
{
    if (!dictionary_)
        return {};
    return dictionary_->suggest(word).mid(0, most);
}

WordJudge Speller::judge() const
{
    QSet<QString> listed = ignored_;
    if (usePersonal_)
        listed.unite(personal_.words());
    if (usePractice_)
        listed.unite(practice_.words());
    return WordJudge(dictionary_, std::move(listed));
}

bool Speller::addWord(const QString &word)
{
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
    if (ignored_.isEmpty())
        return;
    ignored_.clear();
    knownChanged();
}

void Speller::knownChanged()
{
    verdicts_.clear();
    if (changed)
        changed();
}

}  // namespace scribo::spelling
