// SPDX-License-Identifier: MIT
#include "platform/system/LocalInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/system/CommandOutput.h"

namespace {

std::uint32_t HostOrder(const sockaddr* address) {
    if (address == nullptr || address->sa_family != AF_INET) {
        return 0;
    }
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

LocalInterface& InterfaceFor(std::vector<LocalInterface>& list, const ifaddrs& entry) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const LocalInterface& i) {
        return i.name == entry.ifa_name;
    });
    if (found != list.end()) {
        return *found;
    }
    LocalInterface& added = list.emplace_back();
    added.name = entry.ifa_name;
    added.index = if_nametoindex(entry.ifa_name);
    added.up = (entry.ifa_flags & IFF_UP) != 0;
    added.loopback = (entry.ifa_flags & IFF_LOOPBACK) != 0;
    added.broadcast = (entry.ifa_flags & IFF_BROADCAST) != 0;
    added.pointToPoint = (entry.ifa_flags & IFF_POINTOPOINT) != 0;
    return added;
}

}  // namespace

LocalInterfaceList ListLocalInterfaces() {
    LocalInterfaceList result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) {
            continue;
        }
        LocalInterface& owner = InterfaceFor(result.interfaces, *entry);
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
            owner.ipv4.push_back({HostOrder(entry->ifa_addr), HostOrder(entry->ifa_netmask)});
        }
    }
    freeifaddrs(list);
    std::stable_sort(
        result.interfaces.begin(), result.interfaces.end(),
        [](const LocalInterface& a, const LocalInterface& b) { return a.index < b.index; });
    return result;
}

std::uint32_t RouteSourceAddress(std::uint32_t destination) {
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (handle < 0) {
        return 0;
    }
    // Connecting a datagram socket only picks the route and the source address; a broadcast
    // destination needs the broadcast option for that too.
    const int on = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr.s_addr = htonl(destination);
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    std::uint32_t source = 0;
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&from), &fromSize) == 0) {
        source = ntohl(from.sin_addr.s_addr);
    }
    ::close(handle);
    return source;
}

int ReversePathFilter(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return 0;
    }
    const std::string text = ReadSystemText("/proc/sys/net/ipv4/conf/" + name + "/rp_filter");
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
