// SPDX-License-Identifier: MIT
#include "platform/system/ThreadTurns.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// The system call's own record (the C library has no wrapper for it).
struct SchedulingAttributes {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;  // for a normal thread: the length of its turns, in nanoseconds
    std::uint64_t deadline;
    std::uint64_t period;
};

constexpr std::uint64_t kTurnNs = 100'000;  // the shortest the scheduler takes

// Read first, so that what is not changed stays as it is; a thread of another policy (batch,
// idle, real time) is left alone.
template <typename Change>
bool ChangeAttributes(Change change) {
    SchedulingAttributes attributes{};
    if (::syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0 ||
        attributes.policy != SCHED_OTHER) {
        return false;
    }
    attributes.size = sizeof attributes;
    attributes.flags = 0;
    change(attributes);
    return ::syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

}  // namespace

bool AskForShortTurns() {
    return ChangeAttributes([](SchedulingAttributes& attributes) { attributes.runtime = kTurnNs; });
}

bool AskForSmallerShare() {
    return ChangeAttributes([](SchedulingAttributes& attributes) {
        attributes.nice = std::max(attributes.nice, kSmallerShareNice);
    });
}
