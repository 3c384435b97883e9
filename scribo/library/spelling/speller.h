// The dictionary set of one editor window: the Hunspell dictionaries of the
// chosen languages (a word is right when any of them knows it; suggestions
// come from all), the user's personal word list, the practice's shared word
// list and the words ignored in the current document. A dictionary that is
// not installed is left out with a note in the log; without any, checking
// is off.
#pragma once

#include "library/spelling/dictionary.h"
#include "library/spelling/word_list.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace scribo::spelling {

// Where the dictionaries and the word lists are.
struct Places {
    QString dictionaryFolder;
    QString personalFile;  // empty: none
    QString practiceFile;  // empty: none
};

// The dictionary name for a language letter of the suite ("C" cs_CZ, "E"
// en_US), empty for a language without one.
QString dictionaryForLetter(char letter);

// What a background check needs to tell known words from misspelt ones: the
// dictionary (its calls take turns) and copies of the word lists as they
// were when the check began. Used by one thread; it remembers its verdicts.
using Dictionaries = std::vector<std::shared_ptr<Dictionary>>;

class WordJudge {
public:
    WordJudge() = default;
    WordJudge(Dictionaries dictionaries, QSet<QString> listed);
    bool active() const { return !dictionaries_.empty(); }
    bool known(const QString &word);

private:
    bool listed(const QString &word) const { return listed_.contains(word); }

    Dictionaries dictionaries_;
    QSet<QString> listed_;
    QHash<QString, bool> verdicts_;
};

class Speller {
public:
    // `log` takes the notes (a dictionary that is missing).
    Speller(const Places &places, std::function<void(const QString &)> log);

    // Chooses the dictionaries; false when one is missing (the others are
    // used; none: checking off).
    bool setLanguages(const QStringList &names);
    bool setLanguage(const QString &name) { return setLanguages(QStringList{name}); }
    // The languages asked for, also those without a dictionary.
    const QStringList &languages() const { return languages_; }
    bool active() const { return !dictionaries_.empty(); }
    void useWordLists(bool personal, bool practice);
    bool usesPersonal() const { return usePersonal_; }
    bool usesPractice() const { return usePractice_; }

    // True for a word of the dictionary, the word lists or the ignored ones
    // (a capitalised word also when its lower-case form is one).
    bool known(const QString &word);
    // Suggestions of every dictionary, taken in turns, without repeats.
    QStringList suggestions(const QString &word, int most = 7);
    // A judge for a background check, with the words known now.
    WordJudge judge() const;
    // Adds the word to the personal list; false when it cannot be written.
    bool addWord(const QString &word);
    void ignore(const QString &word);
    void clearIgnored();

    // Called when the words known changed: a list changed by another
    // program, a word added or ignored, another language.
    std::function<void()> changed;

private:
    bool listed(const QString &word) const;
    void knownChanged();

    Places places_;
    std::function<void(const QString &)> log_;
    QStringList languages_;
    Dictionaries dictionaries_;
    WordList personal_;
    WordList practice_;
    bool usePersonal_ = true;
    bool usePractice_ = true;
    QSet<QString> ignored_;
    QHash<QString, bool> verdicts_;  // words already looked up
};

}  // namespace scribo::spelling
