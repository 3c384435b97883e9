// The language of a program's windows beyond its own text table.
//
// A program takes its texts from the library's language module; what Qt
// itself shows (the buttons of standard dialogs, the file, print and colour
// dialogs, context menus of input fields) and how dates and numbers are
// written follow the same language through these functions. The language is
// the library's letter (C Czech, E English, ...; see c07_language.h).
#pragma once

#include <QLocale>

namespace tavro::window_language {

// The locale of a language letter: C cs_CZ, D de_DE, E en_US, F fr_FR,
// G el_GR, H hu_HU, I it_IT, K sk_SK, L sl_SI, P pl_PL, R ru_RU, S es_ES,
// T pt_PT; any other letter is English.
QLocale localeOf(char letter);

// Makes `letter` the language of the application: the letter's locale
// becomes the default one (QLocale() formats dates and numbers in it) and
// Qt's own translations for it are installed, replacing those of an earlier
// call. Needs a QCoreApplication. Returns false when Qt has no translation
// for the language (English needs none); the locale is set all the same.
bool applyLanguage(char letter);

}  // namespace tavro::window_language
