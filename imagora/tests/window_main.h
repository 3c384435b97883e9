// What the window tests with the real libraries share: the functions bound
// from the program's folder and the private root they run in, both set up
// by window_main.cpp before any test runs.
#pragma once

#include "libraries.h"
#include "support/temp_root.h"

namespace imagora {

extern Api api;
extern tavro::test::TempRoot *root;

// Chooses the library's language `letter` and loads the viewer's text table
// in it, with Qt's texts and formats; a window made afterwards speaks it.
// The table is the program's, copied beside the test as the test's own
// (imagora_tests_language in CMakeLists.txt). The tests start in English.
char useLanguage(char letter);

}  // namespace imagora
