// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>

// Spaces datagrams out at a steady rate. Datagrams that are due are let through together, so
// the pace holds at rates far above what a sleep per datagram could reach (and the sender wakes
// 200 times a second at most), yet never more than 5 milliseconds' worth leaves at once, and a
// sender that fell behind (a stall, a full send
// buffer) resumes at the pace instead of catching up in a burst.
class CDatagramPacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit CDatagramPacer(double datagramsPerSecond, Clock::time_point start = Clock::now());

    // How many datagrams may leave at now, after those already counted with Sent.
    std::int64_t Due(Clock::time_point now);
    void Sent(std::int64_t count);
    // When the next datagram is due.
    Clock::time_point NextDue() const { return Clock::time_point(Clock::duration(next)); }
    // When a whole burst is due: the time to sleep until, so that the sender wakes once per
    // burst rather than once per datagram.
    Clock::time_point NextWake() const;

    static constexpr double kDefaultRate = 2000.0;
    static constexpr double kMaxRate = 1000000.0;

private:
    using Nanoseconds = std::chrono::duration<double, std::nano>;

    Nanoseconds interval;
    std::int64_t burst;
    // When the next datagram is due, counted like the clock's time points.
    std::int64_t next;
};
