// The tools' door into the library (see tool/text.h): the site settings a
// technician sets once for the practice, under the users' own.
#pragma once

#include "core/ini/site.h"  // siteValue, layeredText, layeredNumber
