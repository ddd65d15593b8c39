// SPDX-License-Identifier: MIT
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include "platform/system/LocalAddressOrder.h"
#include "platform/system/LocalAddresses.h"

namespace {

bool IsUsableIPv4(const ifaddrs& entry) {
    return entry.ifa_addr != nullptr && entry.ifa_addr->sa_family == AF_INET &&
           (entry.ifa_flags & IFF_UP) != 0 && (entry.ifa_flags & IFF_LOOPBACK) == 0;
}

InterfaceAddress Describe(const ifaddrs& entry) {
    const in_addr address = reinterpret_cast<const sockaddr_in*>(entry.ifa_addr)->sin_addr;
    return {if_nametoindex(entry.ifa_name), ntohl(address.s_addr)};
}

}  // namespace

LocalAddressList ListLocalIPv4Addresses() {
    LocalAddressList result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    std::vector<InterfaceAddress> found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (IsUsableIPv4(*entry)) {
            found.push_back(Describe(*entry));
        }
    }
    freeifaddrs(list);
    result.addresses = OrderLocalAddresses(std::move(found));
    return result;
}
