// SPDX-License-Identifier: MIT
// When a worker repeats a search whose replies overflowed its buffer: drops since the search,
// within its reply window, at most twice per search, and never without drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discovery/workers/OverflowWatch.h"

namespace {

using Clock = COverflowWatch::Clock;
using std::chrono::milliseconds;

// One step of a scenario: a search (new or repeat) or the socket's drop count, then what a
// quiet moment at that time says.
struct Step {
    int atMs;
    enum { kSearch, kRepeatSent, kDrops, kNewSocket } what;
    unsigned drops;  // kDrops: the socket's count
    int repeatDue;   // what RepeatDue says right after the step
};

struct WatchCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const WatchCase& c, std::ostream* out) {
    *out << c.name;
}

class OverflowWatchRule : public ::testing::TestWithParam<WatchCase> {};

TEST_P(OverflowWatchRule, RepeatsOnlyAfterDropsWithinTheWindowAtMostTwice) {
    COverflowWatch watch;
    const Clock::time_point start = Clock::now();
    for (const Step& step : GetParam().steps) {
        const Clock::time_point now = start + milliseconds(step.atMs);
        switch (step.what) {
            case Step::kSearch:
                watch.SearchSent(now, nullptr, false);
                break;
            case Step::kRepeatSent:
                watch.SearchSent(now, nullptr, true);
                break;
            case Step::kDrops:
                watch.CountDrops(step.drops);
                break;
            case Step::kNewSocket:
                watch.NewSocket();
                break;
        }
        EXPECT_EQ(watch.RepeatDue(now), step.repeatDue) << "at " << step.atMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, OverflowWatchRule,
    ::testing::Values(
        WatchCase{"NoDropsNoRepeat", {{0, Step::kSearch, 0, 0}, {100, Step::kDrops, 0, 0}}},
        WatchCase{"DropsBeforeTheSearchDoNotCount",
                  {{0, Step::kDrops, 7, 0}, {10, Step::kSearch, 0, 0}, {100, Step::kDrops, 7, 0}}},
        WatchCase{"TwoRepeatsThenNoMore",
                  {{0, Step::kSearch, 0, 0},
                   {20, Step::kDrops, 50, 1},
                   {90, Step::kRepeatSent, 0, 0},
                   {120, Step::kDrops, 60, 2},
                   {200, Step::kRepeatSent, 0, 0},
                   {230, Step::kDrops, 70, 0}}},
        WatchCase{"OneRepeatEnoughWhenItsRepliesFit",
                  {{0, Step::kSearch, 0, 0},
                   {20, Step::kDrops, 50, 1},
                   {90, Step::kRepeatSent, 0, 0},
                   {150, Step::kDrops, 50, 0}}},
        WatchCase{"DropsAfterTheWindowDoNotCount",
                  {{0, Step::kSearch, 0, 0}, {4001, Step::kDrops, 9, 0}}},
        WatchCase{"ANewSearchStartsTheCountAgain",
                  {{0, Step::kSearch, 0, 0},
                   {20, Step::kDrops, 5, 1},
                   {90, Step::kRepeatSent, 0, 0},
                   {120, Step::kDrops, 6, 2},
                   {200, Step::kRepeatSent, 0, 0},
                   {5000, Step::kSearch, 0, 0},
                   {5020, Step::kDrops, 8, 1}}},
        WatchCase{"ANewSocketCountsFromZero",
                  {{0, Step::kSearch, 0, 0},
                   {10, Step::kDrops, 40, 1},
                   {20, Step::kNewSocket, 0, 0},
                   {30, Step::kRepeatSent, 0, 0},
                   {40, Step::kDrops, 3, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverflowWatch, WaitsBrieflyOnlyWithinTheReplyWindow) {
    COverflowWatch watch;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(watch.WaitTimeout(start), -1);
    watch.SearchSent(start, nullptr, false);
    EXPECT_EQ(watch.WaitTimeout(start + milliseconds(3999)), COverflowWatch::kQuietMs);
    EXPECT_EQ(watch.WaitTimeout(start + milliseconds(4000)), -1);
}

TEST(OverflowWatch, KeepsTheLastBroadcastQueryForTheRepeat) {
    COverflowWatch watch;
    BroadcastDatagram kept{};
    EXPECT_FALSE(watch.Query(kept));
    const BroadcastDatagram query = BuildBroadcastQuery();
    watch.SearchSent(Clock::now(), query.data(), false);
    watch.SearchSent(Clock::now(), nullptr, true);  // an SSDP search keeps it as it is
    ASSERT_TRUE(watch.Query(kept));
    EXPECT_EQ(kept, query);
}

}  // namespace
