/*
 * Reads and writes the spelling options in the editor's settings file through the library's ini
 * access, with every key under one section. Reading starts from the defaults of Options, so a
 * missing key keeps its default; writing stores only checking and the languages.
 */
#include "library/spelling/options.h"

#include "library/editor_files.h"
#include "library/tavrolib.h"

namespace scribo::spelling {

namespace {

constexpr const char *kSection = "SPELLING";

}  // namespace

Options readOptions(const QByteArray &file)
{
    Options options;
    tavro::client::IniFile ini(library(), file);
    options.check = ini.readBool(kSection, "Check", options.check);
    QByteArray languages = ini.readText(kSection, "Language", QByteArray());
    // Names are trimmed and empty or repeated ones dropped: " cs_CZ,,cs_CZ, en_US" gives cs_CZ and
    // en_US.
    for (const QString &name : fromLibraryName(languages.constData()).split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty() && !options.languages.contains(name.trimmed()))
            options.languages << name.trimmed();
    options.personalWords = ini.readBool(kSection, "PersonalWords", options.personalWords);
    options.practiceWords = ini.readBool(kSection, "PracticeWords", options.practiceWords);
    // The default folder, in the library's name form, is the fallback when the key is missing.
    QByteArray folder = toLibraryName(options.dictionaryFolder);
    folder = ini.readText(kSection, "DictionaryPath", folder);
    options.dictionaryFolder = fromLibraryName(folder.constData());
    // The variable is read after the file, so when set it wins over both the default and the
    // file's value.
    QByteArray overridden = qgetenv("TAVRO_DICTIONARY_PATH");
    if (!overridden.isEmpty())
        options.dictionaryFolder = QString::fromLocal8Bit(overridden);
    return options;
}

bool writeOptions(const QByteArray &file, const Options &options)
{
    tavro::client::IniFile ini(library(), file);
    bool ok = ini.writeBool(kSection, "Check", options.check);
    // writeText runs even when writeBool failed; the result is false when either write failed.
    return ini.writeText(kSection, "Language", toLibraryName(options.languages.join(QLatin1Char(',')))) && ok;
}

}  // namespace scribo::spelling
