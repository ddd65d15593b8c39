// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_set>

#include "platform/system/Sockets.h"

// Has the system look up the link address of on-link addresses without a search's datagram
// waiting for it: each lookup is started by an empty datagram to the discard port from a socket
// of this object's own, so that datagrams to addresses where nobody is (held by the system
// until their lookup fails, up to 3 s) fill that socket's send buffer and not a worker's; a full
// one is closed (its datagrams end with their lookups) and a fresh one opened. Then says which
// addresses the system has looked up. One thread only.
class CNeighbourLookUp {
public:
    using Clock = std::chrono::steady_clock;

    CNeighbourLookUp();
    CNeighbourLookUp(const CNeighbourLookUp&) = delete;
    CNeighbourLookUp& operator=(const CNeighbourLookUp&) = delete;
    ~CNeighbourLookUp();

    // False where the system does not say what it has looked up: then nothing is gained by
    // looking up first, and addresses are asked directly.
    bool Available() const { return available; }
    // Starts the lookup of address (host byte order); false when no datagram could go.
    bool Start(std::uint32_t address);
    // Whether the system holds address's link address, as of the last Refresh.
    bool Known(std::uint32_t address) const { return known.count(address) != 0; }
    // Reads the system's table again, at most every kRefresh, and less often while reading
    // it takes long (a large range leaves a failed lookup for every address where nobody is):
    // an eighth of the time at most goes to reading.
    void Refresh(Clock::time_point now);

    static constexpr auto kRefresh = std::chrono::milliseconds(20);
    static constexpr auto kLongestRefresh = std::chrono::milliseconds(500);
    static constexpr unsigned short kDiscardPort = 9;

private:
    bool available = false;
    SocketHandle socket = kNoSocket;
    std::unordered_set<std::uint32_t> known;
    Clock::time_point lastRead{};
    Clock::duration interval = kRefresh;
};
