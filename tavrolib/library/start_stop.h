// The library's start and stop (LibraryStartStop in tavrolib/library.h)
// and the first of its steps on its own.
#pragma once

namespace tavro::library {

// Lets the higher layers register the services that the lower ones call
// (core/frame/hooks.h). The start does it first; tests of single modules of
// the compiled-in copy, which do not start the library, call it alone.
void provideServices();

}  // namespace tavro::library
