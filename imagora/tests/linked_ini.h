// The library's INI functions for tests of single parts: linked into the
// test, where the program binds them from the loaded library.
#pragma once

#include "libraries.h"

namespace imagora::test {

inline const IniFunctions linkedIni{&::C15_IniOpen, &::C15_IniReadWrite, &::C15_IniClose};

}  // namespace imagora::test
