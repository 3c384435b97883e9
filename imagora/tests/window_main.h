// What the window tests with the real libraries share: the functions bound
// from the program's folder and the private root they run in, both set up
// by window_main.cpp before any test runs.
#pragma once

#include "libraries.h"
#include "support/temp_root.h"

namespace imagora {

extern Api api;
extern tavro::test::TempRoot *root;

}  // namespace imagora
