// SPDX-License-Identifier: MIT
#pragma once

// The system's socket headers and what reads the same on every system, for the systems' socket
// files and the calls they share (Sockets.cpp). Callers include Sockets.h, which no system
// header reaches.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstddef>
#include <system_error>

#include "platform/system/Sockets.h"

namespace socket_calls {

#ifdef _WIN32
using NativeSocket = SOCKET;
#else
using NativeSocket = int;
#endif

// The most datagrams one batch takes.
inline constexpr std::size_t kMaxBatch = 64;

inline NativeSocket Native(SocketHandle handle) {
    return static_cast<NativeSocket>(handle);
}

// The failure of the last socket call, in the system's own numbers (each system's file).
std::error_code LastError();
// 0 from a socket call is success, anything else LastError.
std::error_code Result(int status);

sockaddr_in ToSockaddr(Ipv4Endpoint endpoint);
Ipv4Endpoint FromSockaddr(const sockaddr_in& address);

template <typename Value>
std::error_code SetOption(SocketHandle handle, int level, int name, const Value& value) {
    // Winsock takes the value as char*, POSIX as void*: a char* serves both.
    return Result(::setsockopt(Native(handle), level, name, reinterpret_cast<const char*>(&value),
                               sizeof value));
}
// An option of the size of an int; 0 when the system cannot say.
int IntOption(SocketHandle handle, int level, int name);

}  // namespace socket_calls
