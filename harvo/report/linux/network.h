// [Network Interfaces]: every interface of sysfs "class/net" with its link
// state, hardware address, speed, kernel driver and its IPv4 and IPv6
// addresses.
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo::linux_facts {

void writeNetwork(std::string &out, const SystemRoots &roots);

}  // namespace harvo::linux_facts
