// [USB Devices]: every device of sysfs "bus/usb/devices" (hubs included)
// with its vendor and product id, the kernel drivers of its interfaces,
// and its maker's and product's names as the device gives them.
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo::linux_facts {

void writeUsbDevices(std::string &out, const SystemRoots &roots);

}  // namespace harvo::linux_facts
