// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <thread>

// A lock for a few instructions at a time, such as appending a log line to the queue. Taking
// it is one atomic exchange and giving it back a plain store, where the unlock of a mutex (and
// of CShortLock, a mutex that spins first) is a second locked instruction that waits for the
// stores just made (the line's bytes) to reach the other cores. A holder that is held up
// (preempted) is waited for by yielding, never by sleeping in the kernel. Usable with
// std::lock_guard.
class CSpinLock {
public:
    void lock() {
        int spins = 0;
        while (held.exchange(true, std::memory_order_acquire)) {
            while (held.load(std::memory_order_relaxed)) {
                if (++spins > kSpinsBeforeYield) {
                    std::this_thread::yield();
                }
            }
        }
    }

    void unlock() { held.store(false, std::memory_order_release); }

private:
    static constexpr int kSpinsBeforeYield = 100;
    std::atomic<bool> held{false};
};
