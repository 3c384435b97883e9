/*
 * Walks the getifaddrs list and keeps only IPv4 and IPv6 entries. Each address is formatted with
 * inet_ntop and given the prefix length counted from its netmask bits, and the list is freed once
 * the vector is built.
 */
#include "platform/interface_addresses.h"

#include "platform/system_text.h"

#include <arpa/inet.h>
#include <bit>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace tavro::platform {

namespace {

int prefixLength(const sockaddr *mask)
{
    // An entry without a netmask gets prefix 0.
    if (!mask)
        return 0;
    const auto *bytes = mask->sa_family == AF_INET
                            ? reinterpret_cast<const unsigned char *>(&reinterpret_cast<const sockaddr_in *>(mask)->sin_addr)
                            : reinterpret_cast<const unsigned char *>(&reinterpret_cast<const sockaddr_in6 *>(mask)->sin6_addr);
    const int length = mask->sa_family == AF_INET ? 4 : 16;
    int bits = 0;
    for (int i = 0; i < length; ++i)
        bits += std::popcount(static_cast<unsigned>(bytes[i]));
    return bits;
}

}  // namespace

std::vector<InterfaceAddress> interfaceAddresses()
{
    std::vector<InterfaceAddress> addresses;
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return addresses;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address or name, such as some link-level ones, are skipped.
        if (!entry->ifa_addr || !entry->ifa_name)
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        const void *raw = family == AF_INET
                              ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr)
                              : static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 *>(entry->ifa_addr)->sin6_addr);
        // An address that inet_ntop cannot format is skipped instead of reported empty.
        if (!::inet_ntop(family, raw, text, sizeof text))
            continue;
        addresses.push_back({fromSystem(entry->ifa_name), std::string(text) + "/" + std::to_string(prefixLength(entry->ifa_netmask)),
                             family == AF_INET6});
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace tavro::platform
