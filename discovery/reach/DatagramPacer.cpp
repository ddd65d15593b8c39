// SPDX-License-Identifier: MIT
#include "discovery/reach/DatagramPacer.h"

#include <algorithm>
#include <cmath>

CDatagramPacer::CDatagramPacer(double datagramsPerSecond, Clock::time_point start)
    : interval(std::chrono::seconds(1) / std::clamp(datagramsPerSecond, 1.0, kMaxRate)),
      burst(std::max<std::int64_t>(
          1, static_cast<std::int64_t>(std::chrono::milliseconds(5) / interval))),
      next(start.time_since_epoch().count()) {}

std::int64_t CDatagramPacer::Due(Clock::time_point now) {
    const double late = static_cast<double>(now.time_since_epoch().count() - next);
    if (late < 0) {
        return 0;
    }
    const auto due = static_cast<std::int64_t>(std::floor(late / interval.count())) + 1;
    if (due > burst) {
        // Fell behind: drop the backlog, as if the last burst had been due just now.
        next = now.time_since_epoch().count() -
               static_cast<std::int64_t>(static_cast<double>(burst - 1) * interval.count());
        return burst;
    }
    return due;
}

void CDatagramPacer::Sent(std::int64_t count) {
    next += static_cast<std::int64_t>(std::llround(static_cast<double>(count) * interval.count()));
}

CDatagramPacer::Clock::time_point CDatagramPacer::NextWake() const {
    return NextDue() + std::chrono::duration_cast<Clock::duration>(
                           Nanoseconds(static_cast<double>(burst - 1) * interval.count()));
}
