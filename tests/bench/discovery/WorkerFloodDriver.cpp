// SPDX-License-Identifier: MIT
// The driver of worker_flood.sh, run in the program host of a test LAN: one worker (broadcast
// on port 67 or SSDP on 1900) receives floods of distinct replies from lumisca-devsim in every
// device host of the LAN at once, each host sending its share of the rate. In each run it
// finds, log off and then log on, the highest of the given rates at which the worker loses
// nothing, by halving the range of rates left (loss grows with the rate); then it prints each
// mode's median and the ratio log on / log off against the goal. Every datagram goes the
// program's whole way: the hand-over, the registry and the sightings.
//   discovery_worker_flood broadcast|ssdp COUNT RUNS LOG RATE...
// LOG is the file the log writes while on. The table goes to standard error: the log echoes
// to standard output. The run fails when a flood falls short of its rate (its loss would
// describe the senders) and when a mode's lossless rate lies outside the rates given (exit 1),
// and when the goal is missed (exit 3).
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

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/log/Log.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "tests/net/TestLan.h"

namespace {

// A flood below this share of its rate fails the run.
constexpr double kRateReachedShare = 0.95;
// Time for every sender host to start before the flood begins.
constexpr auto kStartDelay = std::chrono::milliseconds(500);
constexpr double kGoal = 0.5;

std::atomic<long> handedOver{0};

// The program's dispatcher (the registry, and through the verdict the sightings), counted.
ReplyVerdict CountHandOver(const DeviceRecord& record, const ReplySource& source) {
    const ReplyVerdict verdict = DispatchFoundDevice(record, source);
    ++handedOver;
    return verdict;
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

struct Setup {
    std::string kind;
    long count = 0;
    std::string target;
    std::string logPath;
};

struct FloodResult {
    double sent = 0;
    double seconds = 0;  // from the common start to the end of the slowest sender
    long handed = 0;

    double SentRate() const { return sent / seconds; }
    bool Lossless() const { return double(handed) >= sent; }
};

// COUNT distinct replies at RATE in all, a share from every device host, starting together.
FloodResult Flood(const Setup& setup, long rate) {
    const int hosts = testlan::DeviceHostCount();
    const auto start = std::chrono::system_clock::now() + kStartDelay;
    const long long startMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch()).count();
    std::vector<std::unique_ptr<testlan::Simulator>> senders;
    std::vector<std::string> reports;
    handedOver = 0;
    for (int host = 1; host <= hosts; ++host) {
        reports.push_back("/tmp/lumisca-flood-" + std::to_string(::getpid()) + "-" +
                          std::to_string(host) + ".out");
        senders.push_back(std::make_unique<testlan::Simulator>(
            host, std::vector<std::string>{
                      "--device",
                      "address=" + testlan::DeviceAddress(host) + " id=flood" +
                          std::to_string(host) + " host=nas vendor=KAVEM",
                      "--flood", std::to_string(setup.count / hosts), "--rate",
                      std::to_string(rate / hosts), "--flood-start", std::to_string(startMs),
                      "--send", setup.kind, "--to", setup.target, "--counters", reports.back()}));
    }
    FloodResult result;
    for (std::size_t i = 0; i < senders.size(); ++i) {
        senders[i]->Wait(std::chrono::seconds(300));
        result.sent += FloodValue(reports[i], "flood_sent");
        result.seconds = std::max(result.seconds, FloodValue(reports[i], "flood_seconds"));
        std::remove(reports[i].c_str());
    }
    result.handed = WaitForQuiet();
    FlushLog();
    return result;
}

// Ends the run with a message.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "discovery_worker_flood: %s\n", why.c_str());
    std::exit(1);
}

const char* ModeName(bool logOn) {
    return logOn ? "on" : "off";
}

// One flood and its row; fails the run when the senders fell short of the rate.
bool FloodIsLossless(const Setup& setup, int run, bool logOn, long rate) {
    const FloodResult flood = Flood(setup, rate);
    if (flood.sent <= 0 || flood.seconds <= 0) {
        Fail("no flood report from the senders");
    }
    std::fprintf(stderr, "%3d %-4s %-9s %10ld %12.0f %12.0f %10.0f %10ld %8.3f\n", run,
                 ModeName(logOn), setup.kind.c_str(), rate, flood.SentRate(),
                 double(flood.handed) / flood.seconds, flood.sent, flood.handed,
                 100.0 * (flood.sent - double(flood.handed)) / flood.sent);
    if (flood.SentRate() < kRateReachedShare * double(rate)) {
        Fail("the senders reached " + std::to_string(long(flood.SentRate())) + " of the " +
             std::to_string(rate) +
             " datagrams a second asked for: the loss would describe them, not the worker; "
             "add sender hosts (worker_flood.sh --senders N)");
    }
    return flood.Lossless();
}

// The highest of rates (ascending) at which the worker lost nothing; fails the run when it
// lost even at the lowest or nothing at the highest, whose lossless rate is then unknown.
long FindLosslessRate(const Setup& setup, int run, bool logOn, const std::vector<long>& rates) {
    SetLogFilePath(logOn ? setup.logPath.c_str() : nullptr);
    int lossless = -1;                           // highest index known lossless
    int lossy = static_cast<int>(rates.size());  // lowest index known lossy
    while (lossy - lossless > 1) {
        const int middle = (lossless + lossy) / 2;
        if (FloodIsLossless(setup, run, logOn, rates[static_cast<std::size_t>(middle)])) {
            lossless = middle;
        } else {
            lossy = middle;
        }
    }
    SetLogFilePath(nullptr);
    const std::string mode = std::string("log ") + ModeName(logOn);
    if (lossless < 0) {
        Fail(mode + " lost datagrams even at " + std::to_string(rates.front()) +
             " a second, the lowest rate given: give lower rates");
    }
    if (lossless == static_cast<int>(rates.size()) - 1) {
        Fail(mode + " lost nothing even at " + std::to_string(rates.back()) +
             " a second, the highest rate given: its lossless rate is not known; give higher "
             "rates (and senders that reach them)");
    }
    return rates[static_cast<std::size_t>(lossless)];
}

double Median(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? double(values[middle])
                                  : (double(values[middle - 1]) + double(values[middle])) / 2;
}

void PrintRates(bool logOn, const std::vector<long>& rates) {
    std::fprintf(stderr, "lossless rate, log %-3s:", ModeName(logOn));
    for (const long rate : rates) {
        std::fprintf(stderr, " %ld", rate);
    }
    std::fprintf(stderr, "  median %.0f a second\n", Median(rates));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s broadcast|ssdp COUNT RUNS LOG RATE...\n", argv[0]);
        return 2;
    }
    if (const std::string why = testlan::WhyNotInTestLan(); !why.empty()) {
        Fail(why);
    }
    Setup setup;
    setup.kind = argv[1];
    setup.count = std::strtol(argv[2], nullptr, 10);
    setup.logPath = argv[4];
    const int runs = std::atoi(argv[3]);
    std::vector<long> rates;
    for (int i = 5; i < argc; ++i) {
        rates.push_back(std::strtol(argv[i], nullptr, 10));
    }
    std::sort(rates.begin(), rates.end());
    const bool ssdp = setup.kind == "ssdp";
    const int port = ssdp ? 1900 : 67;
    CDeviceRegistry::GetInstance();
    SetFoundDeviceHandler(CountHandOver);
    // Owned for the rest of the process, like the coordinator's workers.
    CSearchDeviceThread* worker =
        ssdp ? static_cast<CSearchDeviceThread*>(new CSearchDeviceMulticastThread)
             : new CSearchDeviceBroadcastThread;
    worker->Init("", port, false);
    // The SSDP worker reads replies on its group search's own port.
    const int replyPort = ssdp ? worker->LastOutcome().searchPort : port;
    setup.target = testlan::ProgramAddress() + ":" + std::to_string(replyPort);
    std::fprintf(stderr, "%3s %-4s %-9s %10s %12s %12s %10s %10s %8s\n", "run", "log", "kind",
                 "rate", "sent/s", "handed/s", "sent", "handed", "lost%");
    std::vector<long> lossless[2];
    for (int run = 1; run <= runs; ++run) {
        for (const bool logOn : {false, true}) {
            lossless[logOn].push_back(FindLosslessRate(setup, run, logOn, rates));
        }
    }
    worker->Exit();
    PrintRates(false, lossless[0]);
    PrintRates(true, lossless[1]);
    const double ratio = Median(lossless[1]) / Median(lossless[0]);
    std::fprintf(stderr, "log on / log off: %.2f (goal >= %.2f, medians of %d runs): %s\n", ratio,
                 kGoal, runs, ratio >= kGoal ? "met" : "MISSED");
    return ratio >= kGoal ? 0 : 3;
}
