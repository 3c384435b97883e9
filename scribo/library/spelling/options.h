// The spelling options of a user, kept in the editor's settings file
// (section "SPELLING"): checking on or off, the languages checked at once
// ("Language", names joined by commas; empty: the suite's language), which
// word lists count, and the dictionary folder.
// The environment variable TAVRO_DICTIONARY_PATH overrides the folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace scribo::spelling {

struct Options {
    bool check = true;
    QStringList languages;  // dictionary names such as "cs_CZ"; none: the suite's language
    bool personalWords = true;
    bool practiceWords = true;
    QString dictionaryFolder = QStringLiteral("/usr/share/hunspell");
};

// The options in `file` (defaults for a missing file or key).
Options readOptions(const QByteArray &file);
// Writes checking and the languages; false when the file cannot be written.
bool writeOptions(const QByteArray &file, const Options &options);

}  // namespace scribo::spelling
