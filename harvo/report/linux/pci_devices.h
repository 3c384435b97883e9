// [PCI Devices]: every device of sysfs "bus/pci/devices" with its address,
// vendor and device id, class, kernel driver, and the vendor and model
// names of udev's hardware database where udev keeps them.
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo::linux_facts {

void writePciDevices(std::string &out, const SystemRoots &roots);

}  // namespace harvo::linux_facts
