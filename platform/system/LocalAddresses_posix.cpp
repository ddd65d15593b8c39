// SPDX-License-Identifier: MIT
#include "platform/system/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <tuple>

namespace {

struct FoundAddress {
    unsigned interfaceIndex;
    std::uint32_t address;  // host byte order, for a numeric sort
    std::string text;
};

bool IsUsableIPv4(const ifaddrs& entry) {
    return entry.ifa_addr != nullptr && entry.ifa_addr->sa_family == AF_INET &&
           (entry.ifa_flags & IFF_UP) != 0 && (entry.ifa_flags & IFF_LOOPBACK) == 0;
}

FoundAddress Describe(const ifaddrs& entry) {
    const in_addr address = reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return {if_nametoindex(entry.ifa_name), ntohl(address.s_addr), text};
}

}  // namespace

LocalAddressList ListLocalIPv4Addresses() {
    LocalAddressList result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    std::vector<FoundAddress> found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (IsUsableIPv4(*entry)) {
            found.push_back(Describe(*entry));
        }
    }
    freeifaddrs(list);

    const auto key = [](const FoundAddress& a) { return std::tie(a.interfaceIndex, a.address); };
    std::sort(found.begin(), found.end(),
              [&](const FoundAddress& a, const FoundAddress& b) { return key(a) < key(b); });
    for (const FoundAddress& a : found) {
        // An address held by two interfaces is one local address.
        if (std::find(result.addresses.begin(), result.addresses.end(), a.text) ==
            result.addresses.end()) {
            result.addresses.push_back(a.text);
        }
    }
    return result;
}
