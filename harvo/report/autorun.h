// What starts with the session: the files of the user's and the system's
// autostart folders, and the values of the registry store's Run keys of the
// machine and of the user.
#pragma once

#include "output/writer.h"

namespace harvo {

void writeAutorunFiles(ReportWriter &writer);
void writeAutorunRegistry(ReportWriter &writer);

}  // namespace harvo
