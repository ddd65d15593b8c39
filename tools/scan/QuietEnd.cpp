// SPDX-License-Identifier: MIT
#include "tools/scan/QuietEnd.h"

#include <algorithm>

namespace {

constexpr auto kFirstWait = std::chrono::seconds(1);

}  // namespace

ScanClock::time_point QuietEnd(ScanClock::time_point searched, ScanClock::time_point lastArrival,
                               std::chrono::milliseconds quiet, ScanClock::time_point deadline) {
    const bool heard = lastArrival != ScanClock::time_point{};
    const ScanClock::time_point end = heard ? std::max(searched, lastArrival) + quiet
                                            : std::max(searched + quiet, searched + kFirstWait);
    return std::min(end, deadline);
}
