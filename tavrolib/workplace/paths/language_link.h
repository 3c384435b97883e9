// What the path system reads of the language module.
#pragma once

namespace tavro::languagelink {

// The current language letter (C07_GetJazyk).
char currentLanguageLetter();

}  // namespace tavro::languagelink
