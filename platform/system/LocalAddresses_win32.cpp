// SPDX-License-Identifier: MIT
#include <winsock2.h>
#include <ws2tcpip.h>
// After Winsock, which it builds on.
#include <iphlpapi.h>

#include <vector>

#include <boost/system/error_code.hpp>

#include "platform/system/LocalAddressOrder.h"
#include "platform/system/LocalAddresses.h"

namespace {

constexpr ULONG kListFlags =
    GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
// The list can grow between the call that sizes the buffer and the one that fills it.
constexpr int kListAttempts = 3;

bool IsUsableAdapter(const IP_ADAPTER_ADDRESSES& adapter) {
    return adapter.OperStatus == IfOperStatusUp && adapter.IfType != IF_TYPE_SOFTWARE_LOOPBACK;
}

void CollectIPv4(const IP_ADAPTER_ADDRESSES& adapter, std::vector<InterfaceAddress>& found) {
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter.FirstUnicastAddress;
         unicast != nullptr; unicast = unicast->Next) {
        const sockaddr* address = unicast->Address.lpSockaddr;
        if (address != nullptr && address->sa_family == AF_INET) {
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
            found.push_back({adapter.IfIndex, ntohl(ipv4->sin_addr.s_addr)});
        }
    }
}

}  // namespace

LocalAddressList ListLocalIPv4Addresses() {
    LocalAddressList result;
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
        return result;  // no IPv4 interface at all
    }
    if (status != NO_ERROR) {
        result.error = boost::system::system_category().message(static_cast<int>(status));
        return result;
    }
    std::vector<InterfaceAddress> found;
    for (const auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
        if (IsUsableAdapter(*adapter)) {
            CollectIPv4(*adapter, found);
        }
    }
    result.addresses = OrderLocalAddresses(std::move(found));
    return result;
}
