// Application identity inside the library.
#pragma once

#include <string>

namespace tavro::identity {

// Remembers the folder where '@' instance markers are written (at start).
void setMarkerFolder(std::string folder);

}  // namespace tavro::identity
