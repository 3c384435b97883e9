// One language's Hunspell dictionary (name.aff and name.dic in a folder),
// with the words converted to and from the dictionary's own encoding (the
// SET line of its affix file). Loaded dictionaries are shared by every
// editor of the process and by the background checks: a Hunspell object is
// not safe to use from two threads, so its calls take turns.
#pragma once

#include "rtf/codepage.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class Hunspell;

namespace scribo::spelling {

class Dictionary {
public:
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    // The dictionary `name` ("cs_CZ") of `folder`, shared while anyone holds
    // it; null with the reason in `problem` when its files are missing or
    // its encoding is unknown.
    static std::shared_ptr<Dictionary> open(const QString &folder, const QString &name, QString *problem);

    bool spell(const QString &word);
    QStringList suggest(const QString &word);

private:
    Dictionary() = default;
    std::string encode(const QString &word);
    QString decode(const std::string &word);

    std::mutex use_;  // one Hunspell call at a time
    std::unique_ptr<Hunspell> hunspell_;
    std::optional<rtf::CodePage> page_;  // none: UTF-8
};

}  // namespace scribo::spelling
