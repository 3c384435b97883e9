// The language module's part in the library's start and stop
// (library/start_stop.cpp runs the steps in their order).
#pragma once

#include <string_view>

namespace tavro::lifecycle {

// Registers what the language module provides to the layers below it.
void provideLanguageServices();

void resetLanguageTables();
void freeLanguageTables();
void endHelp();
void importLanguagePlugin(std::string_view file);

}  // namespace tavro::lifecycle
