// SPDX-License-Identifier: MIT
// Runs discovery as the program does, sends one search and watches the registry fill while
// N simulated devices answer. Prints one line of key=value figures (milliseconds from the
// search) on standard error, since the log may echo to standard output: complete_ms (registry holds
// all N; -1 if never), last_reply_ms (last hand-over of any reply), found, handovers. Used by
// scan_burst.sh inside a test LAN only. While the burst comes it watches counters that the
// hand-over keeps, not copies of the registry: a copy of thousands of records every fraction
// of a millisecond would take the processor from the threads it measures (the window copies
// once a second); the registry is read once, at the end, for the figure.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "tests/bench/discovery/BurstArguments.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long> handOvers{0};
std::atomic<long> added{0};
std::atomic<Clock::rep> lastHandOver{0};

// The program's dispatcher, plus the time and count of every hand-over and of the entries it
// added (the registry starts empty and nobody says good-bye: its size).
ReplyVerdict CountingDispatch(const DeviceRecord& record, const ReplySource& source) {
    const ReplyVerdict verdict = DispatchFoundDevice(record, source);
    lastHandOver = Clock::now().time_since_epoch().count();
    ++handOvers;
    if (verdict == ReplyVerdict::kAdded) {
        ++added;
    }
    return verdict;
}

double MillisecondsSince(Clock::time_point start, Clock::rep ticks) {
    const Clock::time_point at{Clock::duration(ticks)};
    return std::chrono::duration<double, std::milli>(at - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    BurstArguments arguments;
    if (const int status = ReadBurstArguments(argc, argv, "discovery_scan_burst", arguments)) {
        return status;
    }
    const std::size_t expected = arguments.expected;
    const auto timeout = arguments.timeout;
    constexpr auto kQuiet = std::chrono::milliseconds(300);

    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    StartDiscovery();
    SetFoundDeviceHandler(CountingDispatch);
    // Let the receive threads reach their first wait, as during the dialog's start-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const Clock::time_point searchAt = Clock::now();
    SendSearchMessage();
    double completeMs = -1;
    // Until all are in, then until the replies have stopped coming for a while.
    while (Clock::now() - searchAt < timeout) {
        if (completeMs < 0 && static_cast<std::size_t>(added.load()) >= expected) {
            completeMs = std::chrono::duration<double, std::milli>(Clock::now() - searchAt).count();
        }
        const Clock::time_point last{Clock::duration(lastHandOver.load())};
        if (completeMs >= 0 && Clock::now() - last > kQuiet) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    StopDiscovery();
    const std::size_t found = registry.Snapshot().size();
    std::fprintf(stderr, "complete_ms=%.1f last_reply_ms=%.1f found=%zu handovers=%ld\n",
                 completeMs, MillisecondsSince(searchAt, lastHandOver.load()), found,
                 handOvers.load());
    std::fflush(stderr);
    // Detached receive threads may still be ending: no static destructors under them.
    std::_Exit(0);
}
