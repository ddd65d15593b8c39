// SPDX-License-Identifier: MIT
// The socket calls that read the same on every system; each system's file has the rest.
#include "platform/system/SocketCalls.h"

namespace socket_calls {

std::error_code Result(int status) {
    return status == 0 ? std::error_code() : LastError();
}

sockaddr_in ToSockaddr(Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

int IntOption(SocketHandle handle, int level, int name) {
    int value = 0;
    socklen_t size = sizeof value;
    return ::getsockopt(Native(handle), level, name, reinterpret_cast<char*>(&value), &size) == 0
               ? value
               : 0;
}

}  // namespace socket_calls

using namespace socket_calls;

std::error_code AllowBroadcast(SocketHandle handle) {
    return SetOption(handle, SOL_SOCKET, SO_BROADCAST, 1);
}

std::error_code ShareAddress(SocketHandle handle) {
    return SetOption(handle, SOL_SOCKET, SO_REUSEADDR, 1);
}

std::error_code AlterGroupMembership(SocketHandle handle, std::uint32_t group, bool join,
                                     std::uint32_t interfaceAddress) {
    ip_mreq request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(interfaceAddress);
    return SetOption(handle, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, request);
}

std::error_code SetMulticastInterface(SocketHandle handle, std::uint32_t interfaceAddress) {
    in_addr address{};
    address.s_addr = htonl(interfaceAddress);
    return SetOption(handle, IPPROTO_IP, IP_MULTICAST_IF, address);
}

std::error_code BindUdp(SocketHandle handle, Ipv4Endpoint local) {
    const sockaddr_in address = ToSockaddr(local);
    return Result(
        ::bind(Native(handle), reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

std::uint16_t BoundPort(SocketHandle handle) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(Native(handle), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    return FromSockaddr(address).port;
}

void SetSendBuffer(SocketHandle handle, int bytes) {
    SetOption(handle, SOL_SOCKET, SO_SNDBUF, bytes);
}
