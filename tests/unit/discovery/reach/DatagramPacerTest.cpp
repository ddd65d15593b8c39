// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "discovery/reach/DatagramPacer.h"

namespace {

using Clock = CDatagramPacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Sends whatever is due at each step of a simulated clock; the number sent after duration.
std::int64_t SendFor(CDatagramPacer& pacer, Clock::time_point start, milliseconds duration,
                     microseconds step) {
    std::int64_t total = 0;
    for (Clock::time_point now = start; now < start + duration; now += step) {
        const std::int64_t due = pacer.Due(now);
        pacer.Sent(due);
        total += due;
    }
    return total;
}

TEST(DatagramPacer, HoldsTheRateWhetherAskedOftenOrSeldom) {
    struct Case {
        double rate;
        microseconds step;
        std::int64_t expected;  // in one second
    };
    for (const Case& c : {Case{2000, microseconds(10), 2000}, Case{2000, microseconds(700), 2000},
                          Case{50000, microseconds(5), 50000},
                          Case{50000, microseconds(1000), 50000}, Case{10, microseconds(50), 10}}) {
        const Clock::time_point start{};
        CDatagramPacer pacer(c.rate, start);
        const std::int64_t sent = SendFor(pacer, start, milliseconds(1000), c.step);
        EXPECT_NEAR(sent, c.expected, c.expected / 100 + 1)
            << "rate " << c.rate << ", step " << c.step.count() << " us";
    }
}

TEST(DatagramPacer, NeverLetsMoreThanFiveMillisecondsWorthGoAtOnce) {
    const Clock::time_point start{};
    CDatagramPacer pacer(50000, start);
    EXPECT_EQ(pacer.Due(start), 1);
    pacer.Sent(1);
    // Asked again only 20 ms later: not the 1000 that were due by then.
    EXPECT_EQ(pacer.Due(start + milliseconds(20)), 250);
}

TEST(DatagramPacer, AfterAStallResumesAtThePaceWithoutCatchingUp) {
    const Clock::time_point start{};
    CDatagramPacer pacer(1000, start);
    pacer.Sent(pacer.Due(start));
    // A second without sending (a full send buffer), then the next second at the pace.
    const Clock::time_point later = start + milliseconds(1000);
    const std::int64_t sent = SendFor(pacer, later, milliseconds(1000), microseconds(100));
    EXPECT_NEAR(sent, 1000, 11);
    EXPECT_GE(pacer.NextDue(), later + milliseconds(990));
}

TEST(DatagramPacer, ASenderWakingAtNextWakeSendsWholeBurstsAtThePace) {
    const Clock::time_point start{};
    CDatagramPacer pacer(2000, start);
    Clock::time_point now = start;
    std::int64_t total = 0;
    int wakes = 0;
    while (now < start + milliseconds(1000)) {
        const std::int64_t due = pacer.Due(now);
        pacer.Sent(due);
        total += due;
        ++wakes;
        now = std::max(now, pacer.NextWake());
        if (pacer.Due(now) == 0) {
            now += microseconds(1);
        }
    }
    EXPECT_NEAR(total, 2000, 21);
    EXPECT_LE(wakes, 210);  // about one per 5 ms burst, not one per datagram
    EXPECT_GE(wakes, 190);
}

TEST(DatagramPacer, NextDueIsOneIntervalAfterTheLastSent) {
    const Clock::time_point start{};
    CDatagramPacer pacer(2000, start);
    pacer.Sent(pacer.Due(start));
    EXPECT_EQ(pacer.Due(start + microseconds(499)), 0);
    EXPECT_EQ(pacer.NextDue(), start + microseconds(500));
    EXPECT_EQ(pacer.Due(start + microseconds(500)), 1);
}

}  // namespace
