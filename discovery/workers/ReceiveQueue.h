// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system/Sockets.h"

// The datagrams a worker's receive thread has taken from its socket and its hand-over thread
// has not yet handled, in arrival order: one thread fills, the other takes. The receive thread
// only takes, so the system's receive buffer stays empty while the hand-over works through a
// burst (the handling, with its log lines, is far slower than taking). Each datagram is kept
// in as many bytes as it has, so that the queue holds the answers of every device one search
// may bring without a full-sized buffer for each.
class CReceiveQueue {
public:
    // At most datagrams datagrams (rounded up to a power of two, so that the wrapping counts
    // index the ring) of up to size bytes each, in bytes of room in all (each datagram takes
    // its length and a zero byte; at least twice size + 1).
    CReceiveQueue(std::size_t datagrams, std::size_t size, std::size_t bytes);

    // Receive thread. Takes what the socket holds into the free room: waits up to timeoutMs
    // (negative: for ever) for the first datagram, then takes without waiting. When there is
    // no room for one more datagram of the full size it first waits until the hand-over frees
    // some. The batch says what came.
    ReceiveBatch Fill(SocketHandle handle, int timeoutMs);
    // Receive thread: nothing more comes; the hand-over's Front returns null once it has taken
    // what is queued.
    void Close();

    // Hand-over thread: the oldest datagram (buffer, length and sender as ReceiveUdpBatch gives
    // them), waiting until there is one; null once Closed and empty.
    DatagramSlot* Front();
    void PopFront();

    // Either thread: nothing is waiting to be handled.
    bool Empty() const { return filled.load() == taken.load(); }

private:
    std::uint32_t Count() const { return filled.load() - taken.load(); }
    // Datagrams that fit into the free room now, each as if of the full size.
    std::size_t Room() const;
    // Copies the batch's datagrams from the receive buffers into the room.
    void Keep(std::size_t count);

    const std::size_t size;
    std::vector<char> receiving;      // the receive buffers of one batch, size + 1 bytes each
    std::vector<DatagramSlot> batch;  // over receiving
    std::unique_ptr<char[]> storage;  // left uninitialised: pages are touched only by bursts
    const std::size_t storageBytes;
    std::size_t writeAt = 0;           // receive thread: where the next datagram goes
    std::vector<DatagramSlot> slots;   // the queued datagrams, over storage
    std::vector<std::uint32_t> spans;  // the bytes each took (with what was skipped before it)
    // Datagrams and bytes put in and taken out so far (wrapping): each written by one thread
    // only. The datagram counts are waited on by the other thread: 32 bits, the width the
    // system's wait takes without a table.
    std::atomic<std::uint32_t> filled{0};
    std::atomic<std::uint32_t> taken{0};
    std::uint64_t bytesIn = 0;  // receive thread
    std::atomic<std::uint64_t> bytesOut{0};
    // Raised at every fill and at Close: what the hand-over waits on when it has nothing.
    std::atomic<std::uint32_t> news{0};
    std::atomic<bool> closed{false};
};
