// The addresses of this computer's network interfaces (getifaddrs): IPv4
// and IPv6, each with its prefix length.
#pragma once

#include <string>
#include <vector>

namespace tavro::platform {

struct InterfaceAddress {
    std::string interface;  // "eth0", in the library's code page
    std::string address;    // "192.168.1.20/24", "fe80::1/64"
    bool v6 = false;
};

// In the system's order; empty when they cannot be read.
std::vector<InterfaceAddress> interfaceAddresses();

}  // namespace tavro::platform
