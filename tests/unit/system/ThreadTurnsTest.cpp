// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

#include "platform/system/ThreadTurns.h"

namespace {

struct Attributes {
    std::uint32_t size, policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime, deadline, period;
};

Attributes Read() {
    Attributes attributes{};
    EXPECT_EQ(::syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0), 0);
    return attributes;
}

// On a thread of its own, so that the test's other threads keep their turns.
TEST(ThreadTurns, ShortTurnsKeepTheNiceness) {
    std::thread([] {
        const int tid = static_cast<int>(::syscall(SYS_gettid));
        // Nicer than the process: any user may ask for that.
        ASSERT_EQ(::setpriority(PRIO_PROCESS, tid, 7), 0);
        ASSERT_TRUE(AskForShortTurns());
        const Attributes after = Read();
        EXPECT_EQ(after.policy, static_cast<std::uint32_t>(SCHED_OTHER));
        EXPECT_EQ(after.nice, 7);
        if (after.runtime == 0) {
            GTEST_SKIP() << "this kernel keeps no turn length of its own for a thread";
        }
        EXPECT_EQ(after.runtime, 100'000u);
    }).join();
}

// The hand-over's way: short turns, then the smaller share; a thread it starts inherits both.
TEST(ThreadTurns, ASmallerShareKeepsTheShortTurns) {
    std::thread([] {
        const bool shortTurns = AskForShortTurns();
        ASSERT_TRUE(AskForSmallerShare());
        const Attributes after = Read();
        EXPECT_EQ(after.policy, static_cast<std::uint32_t>(SCHED_OTHER));
        EXPECT_EQ(after.nice, kSmallerShareNice);
        if (shortTurns && after.runtime != 0) {
            EXPECT_EQ(after.runtime, 100'000u);
        }
        std::thread([] { EXPECT_EQ(Read().nice, kSmallerShareNice); }).join();
    }).join();
}

TEST(ThreadTurns, ASmallerShareKeepsAHigherNiceness) {
    std::thread([] {
        const int tid = static_cast<int>(::syscall(SYS_gettid));
        ASSERT_EQ(::setpriority(PRIO_PROCESS, tid, kSmallerShareNice + 5), 0);
        ASSERT_TRUE(AskForSmallerShare());
        EXPECT_EQ(Read().nice, kSmallerShareNice + 5);
    }).join();
}

TEST(ThreadTurns, AThreadOfAnotherPolicyIsLeftAlone) {
    std::thread([] {
        const sched_param none{};
        ASSERT_EQ(::sched_setscheduler(0, SCHED_BATCH, &none), 0);
        EXPECT_FALSE(AskForShortTurns());
        EXPECT_FALSE(AskForSmallerShare());
        const Attributes after = Read();
        EXPECT_EQ(after.policy, static_cast<std::uint32_t>(SCHED_BATCH));
        EXPECT_EQ(after.nice, 0);
    }).join();
}

}  // namespace
