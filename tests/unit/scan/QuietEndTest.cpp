// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>

#include "tools/scan/QuietEnd.h"

namespace {

using std::chrono::milliseconds;

const ScanClock::time_point kSearched(std::chrono::hours(24 * 365 * 50));

TEST(QuietEnd, QuietAfterTheLastNewDeviceButNotInTheFirstSecondWithoutAny) {
    const struct {
        const char* what;
        int lastArrival;  // ms after the search; -1: none yet
        int quiet;
        int deadline;
        int end;
    } cases[] = {
        {"devices within 100 ms", 100, 200, 10000, 300},
        {"a late device moves the end", 2500, 200, 10000, 2700},
        {"none yet: the first second", -1, 200, 10000, 1000},
        {"none yet, quiet longer than a second", -1, 1500, 10000, 1500},
        {"a device that came before the search (asked directly)", -300, 200, 10000, 200},
        {"the timeout bounds it", 100, 200, 250, 250},
        {"the timeout bounds the first second too", -1, 200, 400, 400},
    };
    for (const auto& c : cases) {
        const ScanClock::time_point arrival =
            c.lastArrival == -1 ? ScanClock::time_point{} : kSearched + milliseconds(c.lastArrival);
        EXPECT_EQ(QuietEnd(kSearched, arrival, milliseconds(c.quiet),
                           kSearched + milliseconds(c.deadline)),
                  kSearched + milliseconds(c.end))
            << c.what;
    }
}

}  // namespace
