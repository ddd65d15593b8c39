// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>

// A mutex for sections of a microsecond or two that several receive threads enter in a burst:
// one that finds it taken tries again for about as long before it sleeps, which spares both
// sides the kernel's wait and wake-up, several times the section itself.
class CShortLock {
public:
    void lock() {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (mutex.try_lock()) {
                return;
            }
            Relax();
        }
        mutex.lock();
    }
    bool try_lock() { return mutex.try_lock(); }
    void unlock() { mutex.unlock(); }

private:
    static constexpr int kAttempts = 256;
    static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::mutex mutex;
};
