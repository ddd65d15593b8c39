// SPDX-License-Identifier: MIT
#include <winsock2.h>
#include <ws2tcpip.h>
// After Winsock, which it builds on.
#include <iphlpapi.h>

#include <algorithm>
#include <vector>

#include <boost/system/error_code.hpp>

#include "platform/system/LocalInterfaces.h"
#include "platform/system/WideText.h"

namespace {

constexpr ULONG kListFlags =
    GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
// The list can grow between the call that sizes the buffer and the one that fills it.
constexpr int kListAttempts = 3;

std::uint32_t PrefixMask(unsigned length) {
    return length == 0 ? 0 : length >= 32 ? 0xFFFFFFFFu : ~((1u << (32 - length)) - 1);
}

LocalInterface Describe(const IP_ADAPTER_ADDRESSES& adapter) {
    LocalInterface described;
    // The name the user knows the interface by ("Ethernet"), not its identifier.
    described.name = adapter.FriendlyName != nullptr ? ToUtf8(adapter.FriendlyName) : "";
    described.index = adapter.IfIndex;
    described.up = adapter.OperStatus == IfOperStatusUp;
    described.loopback = adapter.IfType == IF_TYPE_SOFTWARE_LOOPBACK;
    described.pointToPoint = adapter.IfType == IF_TYPE_PPP || adapter.IfType == IF_TYPE_TUNNEL;
    described.broadcast = !described.loopback && !described.pointToPoint;
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter.FirstUnicastAddress;
         unicast != nullptr; unicast = unicast->Next) {
        const sockaddr* address = unicast->Address.lpSockaddr;
        if (address != nullptr && address->sa_family == AF_INET) {
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
            described.ipv4.push_back(
                {ntohl(ipv4->sin_addr.s_addr), PrefixMask(unicast->OnLinkPrefixLength)});
        }
    }
    return described;
}

}  // namespace

LocalInterfaceList ListLocalInterfaces() {
    LocalInterfaceList result;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG status = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < kListAttempts && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        status =
            GetAdaptersAddresses(AF_INET, kListFlags, nullptr,
                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (status == ERROR_NO_DATA) {
        return result;
    }
    if (status != NO_ERROR) {
        result.error = boost::system::system_category().message(static_cast<int>(status));
        return result;
    }
    for (const auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
        result.interfaces.push_back(Describe(*adapter));
    }
    std::stable_sort(
        result.interfaces.begin(), result.interfaces.end(),
        [](const LocalInterface& a, const LocalInterface& b) { return a.index < b.index; });
    return result;
}

std::uint32_t RouteSourceAddress(std::uint32_t destination) {
    // The system's routing table tells the interface; its first IPv4 address is the source.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination);
    DWORD interfaceIndex = 0;
    if (GetBestInterfaceEx(reinterpret_cast<sockaddr*>(&to), &interfaceIndex) != NO_ERROR) {
        return 0;
    }
    for (const LocalInterface& local : ListLocalInterfaces().interfaces) {
        if (local.index == interfaceIndex && !local.ipv4.empty()) {
            return local.ipv4.front().address;
        }
    }
    return 0;
}

int ReversePathFilter(const std::string&) {
    return 0;  // Windows filters no reverse path
}
