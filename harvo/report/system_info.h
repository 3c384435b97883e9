// The system-information export at the end of the report: what a service
// centre needs to know of this system beyond the computer block, read from
// the system's own sources under `roots`:
//
//   [System Summary]          the system's name (the library's), the kernel
//                             (procfs "sys/kernel"), the distribution
//                             (os-release), the computer, firmware,
//                             processors and memory
//   [PCI Devices]             report/linux/pci_devices.h
//   [USB Devices]             report/linux/usb_devices.h
//   [Graphics]                report/linux/graphics.h
//   [Network Interfaces]      report/linux/network.h
//   [Disks]                   report/linux/disks.h
//   [Mounted File Systems]    procfs "self/mounts" with the size and free
//                             space of each; file systems without blocks
//                             (procfs, sysfs and the like) are left out,
//                             and a point mounted more than once shows once,
//                             with the mount on top
//   [Libraries]               report/linux/libraries.h
//   [Suite Services]          running processes whose program lies in the
//                             suite's folder, with the program's version,
//                             and the system's service units whose name
//                             begins with "tavro"
//   [Journal Errors ...]      report/linux/journal.h
//
// The text is UTF-8, as the sources are, with CR LF line ends; a value that
// cannot be read leaves its line out or shows "?", a source that is not
// there says so. Every section is bounded in size.
#pragma once

#include "report/machine_files.h"

#include <string>

namespace harvo {

std::string systemInformation(const SystemRoots &roots, const std::string &suiteFolder);

}  // namespace harvo
