// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <system_error>

// UDP over IPv4 as the search workers use it: open, configure, bind, send, receive in batches,
// wake a waiting receive, close. Handles and addresses are plain numbers, so that no system
// header reaches the callers; errors are the system's own codes.

// A socket of the system (a descriptor, or a SOCKET on Windows).
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// Address and port in host byte order.
struct Ipv4Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// A new UDP socket over IPv4, not inherited by programs started later; kNoSocket and ec on
// failure.
SocketHandle OpenUdpSocket(std::error_code& ec);
// Closes it; kNoSocket is no error.
void CloseUdpSocket(SocketHandle handle);
// A second handle of the same socket (so that a receive can wait on it while the first one is
// closed); kNoSocket and ec on failure.
SocketHandle DuplicateUdpSocket(SocketHandle handle, std::error_code& ec);
// Makes every receive waiting on any handle of the socket, or about to wait, return at once.
void WakeUdpReceivers(SocketHandle handle);

std::error_code AllowBroadcast(SocketHandle handle);
// Lets other sockets bind the same port when they ask for it too (SSDP programs share 1900).
std::error_code ShareAddress(SocketHandle handle);
// Joins (true) or leaves (false) a multicast group on the interface that holds
// interfaceAddress (0: the default interface).
std::error_code AlterGroupMembership(SocketHandle handle, std::uint32_t group, bool join,
                                     std::uint32_t interfaceAddress = 0);
// The interface that the socket's multicast datagrams leave through from now on: the one that
// holds interfaceAddress (0: the routing table's choice again).
std::error_code SetMulticastInterface(SocketHandle handle, std::uint32_t interfaceAddress);
std::error_code BindUdp(SocketHandle handle, Ipv4Endpoint local);
// The address a socket that listens to group binds: the group itself where the system then
// delivers only what is sent to the group (so that datagrams sent to this host's own port go
// to the programs bound there), else any address (Windows cannot bind a group).
std::uint32_t GroupListenAddress(std::uint32_t group);
// The local port the socket is bound to; 0 when it is not bound or the system cannot say.
std::uint16_t BoundPort(SocketHandle handle);

// The ports the system picks a free one from (inclusive), as it is set up.
struct PortRange {
    int first = 0;
    int last = 0;
};
PortRange FreePortRange();

// Asks for a receive buffer of bytes; with force, past the system's limit where the process
// has the privilege (else as far as the limit). Returns the size the system then holds (Linux
// reports twice the bytes it counts), 0 when it cannot say.
int SetReceiveBuffer(SocketHandle handle, int bytes, bool force);
// Asks for a send buffer of bytes (as far as the system's limit).
void SetSendBuffer(SocketHandle handle, int bytes);
// Asks the system to count the datagrams it dropped for want of room in the receive buffer
// and to report the count with each datagram (ReceiveBatch::dropCount); false where the
// system has no such count.
bool CountReceiveDrops(SocketHandle handle);
// The system's count of datagrams dropped on the socket so far; false where it cannot say.
bool ReadReceiveDrops(SocketHandle handle, std::uint32_t& count);

// One datagram; with wait false a full send buffer gives operation_would_block at once.
std::error_code SendUdp(SocketHandle handle, std::span<const std::byte> data, Ipv4Endpoint to,
                        bool wait = true);

// Datagrams to one destination in their order, as many per system call as the system takes,
// each waiting for room. Returns how many went out before the first that failed, with ec its
// failure (cleared when all went out).
std::size_t SendUdpBatch(SocketHandle handle, std::span<const std::span<const std::byte>> datagrams,
                         Ipv4Endpoint to, std::error_code& ec);

// One buffer of a batch: room for capacity bytes and a zero byte behind them.
struct DatagramSlot {
    char* buffer = nullptr;
    std::size_t capacity = 0;
    // Filled by ReceiveUdpBatch:
    std::size_t length = 0;  // the datagram's whole length, also when it did not fit (> capacity)
    Ipv4Endpoint sender;
};

struct ReceiveBatch {
    std::size_t count = 0;  // slots filled, in arrival order
    bool shutDown = false;  // the socket was woken or shut down: no datagram
    bool timedOut = false;  // nothing came within the time given
    // The system's drop count as the last datagram of the batch carried it (CountReceiveDrops).
    std::uint32_t dropCount = 0;
    bool dropCountKnown = false;
    std::error_code error;  // a failure of the receive itself
};

// Waits for one datagram (at most timeoutMs milliseconds unless that is negative), then takes
// what else is queued without waiting, up to slots.size(). Each filled slot holds
// min(length, capacity) bytes followed by a zero byte.
ReceiveBatch ReceiveUdpBatch(SocketHandle handle, std::span<DatagramSlot> slots,
                             int timeoutMs = -1);
