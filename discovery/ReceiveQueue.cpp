// SPDX-License-Identifier: MIT
#include "discovery/ReceiveQueue.h"

#include <algorithm>
#include <span>

CReceiveQueue::CReceiveQueue(std::size_t capacity, std::size_t size)
    : storage(new char[capacity * (size + 1)]), slots(capacity) {
    for (std::size_t i = 0; i < capacity; ++i) {
        slots[i].buffer = storage.get() + i * (size + 1);
        slots[i].capacity = size;
    }
}

ReceiveBatch CReceiveQueue::Fill(SocketHandle handle, int timeoutMs) {
    ReceiveBatch total;
    total.timedOut = true;
    while (!Full()) {
        // The free slots up to the ring's end; the rest, behind the wrap, in the next pass.
        const std::size_t tail = (head + count) % slots.size();
        const std::size_t room = std::min(slots.size() - count, slots.size() - tail);
        const ReceiveBatch batch =
            ReceiveUdpBatch(handle, std::span(slots).subspan(tail, room), timeoutMs);
        count += batch.count;
        total.count += batch.count;
        total.timedOut = total.timedOut && batch.timedOut;
        if (batch.dropCountKnown) {
            total.dropCount = batch.dropCount;
            total.dropCountKnown = true;
        }
        if (batch.count == 0) {
            total.shutDown = batch.shutDown;
            total.error = batch.error;
            break;
        }
        timeoutMs = 0;  // the first datagram is there: take the rest without waiting
    }
    if (total.count > 0) {
        total.timedOut = false;
    }
    return total;
}

void CReceiveQueue::PopFront() {
    head = (head + 1) % slots.size();
    --count;
}
