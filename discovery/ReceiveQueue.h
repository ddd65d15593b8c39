// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/system/Sockets.h"

// The datagrams a receive thread has taken from its socket and not yet handled, in arrival
// order. Taking everything queued before handling the next few keeps the system's receive
// buffer nearly empty, so that a burst of replies fits even where the system caps the buffer
// (the handling, with its log lines, is far slower than taking).
class CReceiveQueue {
public:
    // capacity datagrams of up to size bytes each (and a zero byte behind them).
    CReceiveQueue(std::size_t capacity, std::size_t size);

    bool Empty() const { return count == 0; }
    bool Full() const { return count == slots.size(); }

    // Takes what the socket holds into the free slots: waits up to timeoutMs (negative: for
    // ever) for the first datagram, then takes without waiting. The batch says what came.
    ReceiveBatch Fill(SocketHandle handle, int timeoutMs);

    // The oldest datagram; only when not Empty.
    DatagramSlot& Front() { return slots[head]; }
    void PopFront();

private:
    std::unique_ptr<char[]> storage;  // left uninitialised: pages are touched only by bursts
    std::vector<DatagramSlot> slots;
    std::size_t head = 0;
    std::size_t count = 0;
};
