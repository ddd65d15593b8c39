// SPDX-License-Identifier: MIT
#include "discovery/workers/ReceiveQueue.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace {

// Datagrams taken by one system call at most.
constexpr std::size_t kBatch = 64;

}  // namespace

CReceiveQueue::CReceiveQueue(std::size_t datagrams, std::size_t size, std::size_t bytes)
    : size(size),
      receiving(kBatch * (size + 1)),
      batch(kBatch),
      storage(new char[std::max(bytes, 2 * (size + 1))]),
      storageBytes(std::max(bytes, 2 * (size + 1))),
      slots(std::bit_ceil(datagrams)),
      spans(slots.size()) {
    for (std::size_t i = 0; i < kBatch; ++i) {
        batch[i].buffer = receiving.data() + i * (size + 1);
        batch[i].capacity = size;
    }
}

std::size_t CReceiveQueue::Room() const {
    const std::size_t freeBytes =
        storageBytes - static_cast<std::size_t>(bytesIn - bytesOut.load());
    // A datagram never wraps: the bytes at the end that it does not fit into are skipped, at
    // most once a batch and fewer than a full size.
    const std::size_t fullSize = size + 1;
    const std::size_t fit = freeBytes > fullSize ? (freeBytes - fullSize) / fullSize : 0;
    return std::min<std::size_t>(slots.size() - Count(), fit);
}

ReceiveBatch CReceiveQueue::Fill(SocketHandle handle, int timeoutMs) {
    for (std::uint32_t seen = taken.load(); Room() == 0; seen = taken.load()) {
        taken.wait(seen);
    }
    ReceiveBatch total;
    total.timedOut = true;
    for (std::size_t room = Room(); room > 0; room = Room()) {
        const ReceiveBatch received =
            ReceiveUdpBatch(handle, std::span(batch).first(std::min(room, kBatch)), timeoutMs);
        if (received.count > 0) {
            Keep(received.count);
        }
        total.count += received.count;
        total.timedOut = total.timedOut && received.timedOut;
        if (received.dropCountKnown) {
            total.dropCount = received.dropCount;
            total.dropCountKnown = true;
        }
        if (received.count == 0) {
            total.shutDown = received.shutDown;
            total.error = received.error;
            break;
        }
        timeoutMs = 0;  // the first datagram is there: take the rest without waiting
    }
    if (total.count > 0) {
        total.timedOut = false;
    }
    return total;
}

void CReceiveQueue::Keep(std::size_t count) {
    std::uint32_t at = filled.load();
    for (std::size_t i = 0; i < count; ++i, ++at) {
        const DatagramSlot& received = batch[i];
        const std::size_t kept = std::min(received.length, size);
        std::size_t skipped = 0;
        if (writeAt + kept + 1 > storageBytes) {
            skipped = storageBytes - writeAt;
            writeAt = 0;
        }
        DatagramSlot& slot = slots[at % slots.size()];
        slot = received;
        slot.buffer = storage.get() + writeAt;
        slot.capacity = kept;
        std::memcpy(slot.buffer, received.buffer, kept);
        slot.buffer[kept] = '\0';
        spans[at % slots.size()] = static_cast<std::uint32_t>(skipped + kept + 1);
        writeAt += kept + 1;
        bytesIn += skipped + kept + 1;
    }
    // Published before the hand-over hears of it: the slots are its from here on.
    filled.store(at);
    news.fetch_add(1);
    news.notify_one();
}

void CReceiveQueue::Close() {
    closed = true;
    news.fetch_add(1);
    news.notify_one();
}

DatagramSlot* CReceiveQueue::Front() {
    for (std::uint32_t seen = news.load();; seen = news.load()) {
        // Looked at first: once closed, no fill comes after the look at the count.
        const bool ending = closed.load();
        if (!Empty()) {
            return &slots[taken.load() % slots.size()];
        }
        if (ending) {
            return nullptr;
        }
        news.wait(seen);
    }
}

void CReceiveQueue::PopFront() {
    bytesOut.fetch_add(spans[taken.load() % slots.size()]);
    taken.fetch_add(1);
    taken.notify_one();
}
