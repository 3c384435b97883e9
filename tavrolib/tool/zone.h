// The tools' door into the library (see tool/text.h): the shared memory
// zone as a tool that shows it reads it.
#pragma once

#include "platform/shared_memory.h"  // attaching to an existing zone
#include "workplace/zone/layout.h"   // the zone's header layout
