// SPDX-License-Identifier: MIT
// The driver of worker_flood.sh, run in the program host of a test LAN: one worker (broadcast
// on port 67 or SSDP on 1900) receives floods of distinct replies from lumisca-devsim, at each
// given rate; prints what was sent, handed over and lost. One sender reaches about 300 000
// datagrams a second, so a rate is shared by as many device hosts as it needs (up to the LAN's
// device hosts); a flood that falls short of its rate by more than 10 % fails the run, since
// its loss figure would describe the sender.
//   discovery_worker_flood broadcast|ssdp COUNT RATE...
// The table goes to standard error: with LUMISCA_LOG set, the log echoes to standard output.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "discovery/DeviceHandOver.h"
#include "discovery/Log.h"
#include "discovery/SearchDeviceBroadcastThread.h"
#include "discovery/SearchDeviceMulticastThread.h"
#include "tests/net/TestLan.h"

namespace {

std::atomic<long> handedOver{0};

ReplyVerdict CountHandOver(const DeviceRecord& /*record*/, const ReplySource& /*source*/) {
    ++handedOver;
    return ReplyVerdict::kIgnored;
}

// Waits until no hand-over came for a while.
long WaitForQuiet() {
    long last = -1;
    while (handedOver.load() != last) {
        last = handedOver.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return last;
}

// A value of the flood's report ("key=value" lines).
double FloodValue(const std::string& report, const std::string& key) {
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(key + "=")) {
            return std::atof(line.c_str() + key.size() + 1);
        }
    }
    return 0;
}

constexpr long kRatePerSender = 250000;
constexpr double kShortfallAllowed = 0.9;

struct FloodResult {
    double sent = 0;
    double seconds = 0;  // of the slowest sender
};

// COUNT distinct replies at RATE in all, from enough device hosts at once.
FloodResult Flood(const std::string& kind, long count, long rate, const std::string& target) {
    const int hosts = std::max(
        1, std::min(testlan::DeviceHostCount(), int((rate + kRatePerSender - 1) / kRatePerSender)));
    std::vector<std::unique_ptr<testlan::Simulator>> senders;
    std::vector<std::string> reports;
    for (int host = 1; host <= hosts; ++host) {
        reports.push_back("/tmp/lumisca-flood-" + std::to_string(::getpid()) + "-" +
                          std::to_string(host) + ".out");
        senders.push_back(std::make_unique<testlan::Simulator>(
            host, std::vector<std::string>{"--device",
                                           "address=" + testlan::DeviceAddress(host) + " id=flood" +
                                               std::to_string(host) + " host=nas vendor=KAVEM",
                                           "--flood", std::to_string(count / hosts), "--rate",
                                           std::to_string(rate / hosts), "--send", kind, "--to",
                                           target, "--counters", reports.back()}));
    }
    FloodResult result;
    for (std::size_t i = 0; i < senders.size(); ++i) {
        senders[i]->Wait(std::chrono::seconds(120));
        result.sent += FloodValue(reports[i], "flood_sent");
        result.seconds = std::max(result.seconds, FloodValue(reports[i], "flood_seconds"));
        std::remove(reports[i].c_str());
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s broadcast|ssdp COUNT RATE...\n", argv[0]);
        return 2;
    }
    if (const std::string why = testlan::WhyNotInTestLan(); !why.empty()) {
        std::fprintf(stderr, "discovery_worker_flood: %s\n", why.c_str());
        return 1;
    }
    const std::string kind = argv[1];
    const bool ssdp = kind == "ssdp";
    ConfigureLogFromEnvironment();
    const int port = ssdp ? 1900 : 67;
    SetFoundDeviceHandler(CountHandOver);
    // Owned for the rest of the process, like the coordinator's workers.
    CSearchDeviceThread* worker =
        ssdp ? static_cast<CSearchDeviceThread*>(new CSearchDeviceMulticastThread)
             : new CSearchDeviceBroadcastThread;
    worker->Init("", port, false);
    const std::string target = testlan::ProgramAddress() + ":" + std::to_string(port);
    std::fprintf(stderr, "%-8s %10s %12s %12s %10s %10s %8s\n", "kind", "rate", "sent/s",
                 "handed/s", "sent", "handed", "lost%");
    int shortFloods = 0;
    for (int i = 3; i < argc; ++i) {
        const long rate = std::strtol(argv[i], nullptr, 10);
        handedOver = 0;
        const FloodResult flood = Flood(kind, std::strtol(argv[2], nullptr, 10), rate, target);
        const long handed = WaitForQuiet();
        if (flood.sent <= 0 || flood.seconds <= 0) {
            std::fprintf(stderr, "discovery_worker_flood: no flood report\n");
            return 1;
        }
        const double sentRate = flood.sent / flood.seconds;
        std::fprintf(stderr, "%-8s %10ld %12.0f %12.0f %10.0f %10ld %8.3f%s\n", kind.c_str(), rate,
                     sentRate, double(handed) / flood.seconds, flood.sent, handed,
                     100.0 * (flood.sent - double(handed)) / flood.sent,
                     sentRate < kShortfallAllowed * double(rate) ? "  (sender short of rate)" : "");
        std::fflush(stderr);
        shortFloods += sentRate < kShortfallAllowed * double(rate) ? 1 : 0;
    }
    worker->Exit();
    if (shortFloods > 0) {
        std::fprintf(stderr,
                     "discovery_worker_flood: %d floods fell short of their rate; add device "
                     "hosts (worker_flood.sh --senders N)\n",
                     shortFloods);
        return 1;
    }
    return 0;
}
