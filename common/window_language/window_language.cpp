/*
 * Maps the library's language letters to Qt locales and switches the running application to one.
 * The chosen locale becomes QLocale's default, and Qt's own qtbase translation for it is
 * installed. The installed translator lives in a single function-local owner, so a later call can
 * remove it before adding the next.
 */
#include "window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tavro::window_language {

namespace {

struct LetterLocale {
    char letter;
    QLocale::Language language;
    QLocale::Territory territory;
};

// Letters absent from this table, lowercase ones included, fall back to en_US in localeOf.
constexpr LetterLocale kLocales[] = {
    {'C', QLocale::Czech, QLocale::CzechRepublic},  {'D', QLocale::German, QLocale::Germany},
    {'E', QLocale::English, QLocale::UnitedStates}, {'F', QLocale::French, QLocale::France},
    {'G', QLocale::Greek, QLocale::Greece},         {'H', QLocale::Hungarian, QLocale::Hungary},
    {'I', QLocale::Italian, QLocale::Italy},        {'K', QLocale::Slovak, QLocale::Slovakia},
    {'L', QLocale::Slovenian, QLocale::Slovenia},   {'P', QLocale::Polish, QLocale::Poland},
    {'R', QLocale::Russian, QLocale::Russia},       {'S', QLocale::Spanish, QLocale::Spain},
    {'T', QLocale::Portuguese, QLocale::Portugal},
};

// The translator installed last; replaced when the language changes.
std::unique_ptr<QTranslator> &installedTranslator()
{
    // Qt keeps only a pointer to an installed translator, so this owner must remove it from the
    // application before freeing it.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

QLocale localeOf(char letter)
{
    for (const LetterLocale &entry : kLocales)
        if (entry.letter == letter)
            return QLocale(entry.language, entry.territory);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

bool applyLanguage(char letter)
{
    const QLocale locale = localeOf(letter);
    QLocale::setDefault(locale);
    std::unique_ptr<QTranslator> &current = installedTranslator();
    if (current) {
        // The old translator is removed before it is deleted. This happens even when switching to
        // English, which then runs on Qt's built-in texts.
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (locale.language() == QLocale::English)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // Searches Qt's translations folder for qtbase files matching the locale, for example
    // qtbase_cs for 'C'. On failure no translator stays installed, but the default locale has
    // already changed.
    if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

}  // namespace tavro::window_language
