// The spelling options of a user, kept in the editor's settings file
// (section "SPELLING"): checking on or off, the language (empty: the
// suite's language), which word lists count, and the dictionary folder.
// The environment variable TAVRO_DICTIONARY_PATH overrides the folder.
#pragma once

#include <QByteArray>
#include <QString>

namespace scribo::spelling {

struct Options {
    bool check = true;
    QString language;  // a dictionary name such as "cs_CZ"; empty: the suite's language
    bool personalWords = true;
    bool practiceWords = true;
    QString dictionaryFolder = QStringLiteral("/usr/share/hunspell");
};

// The options in `file` (defaults for a missing file or key).
Options readOptions(const QByteArray &file);
// Writes checking and the language; false when the file cannot be written.
bool writeOptions(const QByteArray &file, const Options &options);

}  // namespace scribo::spelling
