// SPDX-License-Identifier: MIT
#include "discovery/reach/NeighbourLookUp.h"

#include <algorithm>
#include <system_error>

#include "platform/system/Neighbours.h"

CNeighbourLookUp::CNeighbourLookUp() {
    available = ReadKnownNeighbours(known);
    lastRead = Clock::now();
}

CNeighbourLookUp::~CNeighbourLookUp() {
    CloseUdpSocket(socket);
}

bool CNeighbourLookUp::Start(std::uint32_t address) {
    // Twice at most: once more on a fresh socket when this one's buffer is full.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        if (socket == kNoSocket && (socket = OpenUdpSocket(ec)) == kNoSocket) {
            return false;
        }
        ec = SendUdp(socket, {}, {address, kDiscardPort}, false);
        if (!ec) {
            return true;
        }
        CloseUdpSocket(socket);
        socket = kNoSocket;
        if (ec != std::errc::operation_would_block &&
            ec != std::errc::resource_unavailable_try_again) {
            return false;
        }
    }
    return false;
}

void CNeighbourLookUp::Refresh(Clock::time_point now) {
    if (!available || now - lastRead < interval) {
        return;
    }
    available = ReadKnownNeighbours(known);
    lastRead = Clock::now();
    interval = std::clamp<Clock::duration>(8 * (lastRead - now), kRefresh, kLongestRefresh);
}
