// System facts that the library does not give, read from the kernel's own
// files: the firmware (sysfs "class/dmi/id"), the power supplies (sysfs
// "class/power_supply") and the processors' names (procfs "cpuinfo"). The
// roots are parameters, so any tree can stand in for the real one; a
// missing or odd entry reads as absent.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harvo {

struct SystemRoots {
    std::string sys = "/sys";
    std::string proc = "/proc";
    std::string etc = "/etc";
    std::string usr = "/usr";
    std::string run = "/run";  // udev's database under run/udev/data
};

// The first line of a small text file (at most 4096 bytes read), without
// trailing blanks; empty when it cannot be read.
std::string firstLineOf(const std::string &file);

// The firmware's vendor, version and date, each when known, in this order.
std::vector<std::string> firmwareTexts(const SystemRoots &roots);

// The maker and the product name of the computer, each possibly empty.
struct ProductInfo {
    std::string vendor;
    std::string product;
};
ProductInfo productInfo(const SystemRoots &roots);

// The parallel ports the kernel's parport driver knows ("parport0"), in
// procfs "sys/dev/parport"; nothing when the driver is not loaded.
std::optional<std::vector<std::string>> parallelPorts(const SystemRoots &roots);

// The value of `key` in a "KEY=value" file such as os-release, without
// the quotes around it; empty when missing.
std::string keyValueOf(const std::string &file, const std::string &key);

// The "model name" of each processor of cpuinfo, in order.
std::vector<std::string> processorNames(const SystemRoots &roots);

// The power supplies as the report needs them.
struct PowerFacts {
    bool known = false;  // the system lists its power supplies
    bool mainsOnline = false;
    bool hasBattery = false;
    bool charging = false;
    std::string level;            // "high", "low", "critical" or empty
    std::optional<int> percent;   // 0..100
    std::optional<int> minutesLeft;
};
PowerFacts powerFacts(const SystemRoots &roots);

}  // namespace harvo
