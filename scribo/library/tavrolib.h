// The functions of lib_tavrolib.so that the editor uses, bound by name from
// the copy the host has loaded (one library state per process); when the
// host has not loaded it, it is loaded by name. Texts and names of the C
// interface convert through the client kit, which asks this binding.
#pragma once

#include "tavrolib/c04_paths.h"
#include "tavrolib/c07_language.h"
#include "tavrolib/c16_errors.h"
#include "tavrolib/client.hpp"
#include "tavrolib/client_ini.hpp"

namespace scribo {

#define SCRIBO_TAVROLIB_FUNCTIONS(X)                                                                              \
    X(C16_ErrWatch) X(C07_TxInit) X(C07_TxInit3) X(C07_Tx2) X(C07_GetMaxIndex) X(C07_GetJazyk) X(C04_PS_GetFolderFile) \
    X(C04_GetApplicationPath)

struct Library : tavro::client::TextFunctions, tavro::client::IniFunctions {
    TAVRO_CLIENT_TABLE(SCRIBO_TAVROLIB_FUNCTIONS)
};

// The bound functions; null when the library or one of its names is
// missing (each missing one is named on stderr). Binding is tried again on
// the next call after a failure.
const Library *library();

using tavro::client::fromLibrary;
using tavro::client::fromLibraryName;
using tavro::client::libraryCodePage;
using tavro::client::toLibrary;
using tavro::client::toLibraryName;

}  // namespace scribo
