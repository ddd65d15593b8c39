// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "discovery/log/SpinLock.h"

namespace {

// Threads that take turns under the lock never see each other half way: every increment of a
// plain counter counts, and a thread that holds the lock long (as a preempted one does) is
// waited for.
TEST(SpinLockTest, OneHolderAtATime) {
    CSpinLock lock;
    long counter = 0;
    bool inside = false;
    bool overlapped = false;
    constexpr int kThreads = 4;
    constexpr int kRounds = 200000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard held(lock);
                overlapped = overlapped || inside;
                inside = true;
                ++counter;
                if (t == 0 && i % 50000 == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                inside = false;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    EXPECT_FALSE(overlapped);
}

}  // namespace
