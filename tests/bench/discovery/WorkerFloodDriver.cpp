// SPDX-License-Identifier: MIT
// The driver of worker_flood.sh, run in the program host of a test LAN: one worker (broadcast
// on port 67 or SSDP on 1900) receives floods of distinct replies from lumisca-devsim in
// host dev1, at each given rate; prints what was sent, handed over and lost.
//   discovery_worker_flood broadcast|ssdp COUNT RATE...
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "discovery/DeviceHandOver.h"
#include "discovery/SearchDeviceBroadcastThread.h"
#include "discovery/SearchDeviceMulticastThread.h"
#include "tests/net/TestLan.h"

namespace {

std::atomic<long> handedOver{0};

void CountHandOver(const DeviceRecord& /*record*/, int /*port*/) {
    ++handedOver;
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
    const int port = ssdp ? 1900 : 67;
    SetFoundDeviceHandler(CountHandOver);
    // Owned for the rest of the process, like the coordinator's workers.
    CSearchDeviceThread* worker =
        ssdp ? static_cast<CSearchDeviceThread*>(new CSearchDeviceMulticastThread)
             : new CSearchDeviceBroadcastThread;
    worker->Init("", port, false);
    const std::string target = testlan::ProgramAddress() + ":" + std::to_string(port);
    const std::string output = "/tmp/lumisca-flood-" + std::to_string(::getpid()) + ".out";
    std::printf("%-8s %10s %12s %12s %10s %10s %8s\n", "kind", "rate", "sent/s", "handed/s", "sent",
                "handed", "lost%");
    for (int i = 3; i < argc; ++i) {
        const std::string rate = argv[i];
        handedOver = 0;
        {
            testlan::Simulator flood(
                1, {"--device",
                    "address=" + testlan::DeviceAddress(1) + " id=flood host=nas vendor=KAVEM",
                    "--flood", argv[2], "--rate", rate, "--send", kind, "--to", target,
                    "--counters", output});
            flood.Wait(std::chrono::seconds(120));
        }
        const long handed = WaitForQuiet();
        const double sent = FloodValue(output, "flood_sent");
        const double seconds = FloodValue(output, "flood_seconds");
        if (sent <= 0 || seconds <= 0) {
            std::fprintf(stderr, "discovery_worker_flood: no flood report\n");
            return 1;
        }
        std::printf("%-8s %10s %12.0f %12.0f %10.0f %10ld %8.3f\n", kind.c_str(), rate.c_str(),
                    sent / seconds, double(handed) / seconds, sent, handed,
                    100.0 * (sent - double(handed)) / sent);
        std::fflush(stdout);
    }
    std::remove(output.c_str());
    worker->Exit();
    return 0;
}
