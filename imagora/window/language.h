// The language of the viewer's windows: its text table and Qt's own texts.
#pragma once

#include "libraries.h"

namespace imagora {

// Loads the viewer's text table in the library's current language (the
// user's locale, or the database program's language taken over at start)
// and makes that language the one of Qt's standard dialogs and of dates and
// numbers. A language the table does not hold reads as English, and so do
// Qt's texts then, so that no window mixes two languages. The table is the
// program's own file, beside it or installed (the editors load the same
// file again when they open). Returns the letter the windows speak ('C' or
// 'E').
char loadLanguage(const Api &api);

}  // namespace imagora
