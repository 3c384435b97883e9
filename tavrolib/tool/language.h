// The tools' door into the library (see tool/text.h): language text files.
#pragma once

#include "language/mls_format.h"  // reading and writing ".mls" text files
#include "language/state.h"       // the language module's settings
