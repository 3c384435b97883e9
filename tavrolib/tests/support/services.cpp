// Tests of single modules of the compiled-in copy do not start the library;
// the services that higher layers provide to lower ones are registered
// before any test runs, as the library's start would.
#include "library/start_stop.h"

namespace {

const bool provided = (tavro::library::provideServices(), true);

}  // namespace
