// [Disks]: every block device of sysfs "block" except loop and RAM devices,
// with its size, whether it is removable and rotating, and its model. The
// file systems on them, with their free space, are in [Mounted File
// Systems].
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo::linux_facts {

void writeDisks(std::string &out, const SystemRoots &roots);

}  // namespace harvo::linux_facts
