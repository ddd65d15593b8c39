// SPDX-License-Identifier: MIT
#include "tools/scan/ScanRun.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/reach/DirectSearches.h"
#include "platform/system/LocalInterfaces.h"
#include "tools/scan/QuietEnd.h"
#include "tools/scan/ScanFormat.h"

namespace {

// How soon a watch notices Ctrl+C, or its end, when nothing else happens.
constexpr auto kInterruptLook = std::chrono::milliseconds(100);
constexpr auto kQuietLook = std::chrono::milliseconds(5);

// The signal that interrupted the run, 0 while none did. Lock-free, so that the signal handler
// may set it and the main thread read it.
std::atomic<int> interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnInterrupt(int signal) {
    interrupted = signal;
}

// Sleeps until when, or until a signal interrupts the run; false when one did.
bool SleepUntil(ScanClock::time_point when) {
    for (ScanClock::time_point now = ScanClock::now(); now < when && interrupted == 0;
         now = ScanClock::now()) {
        std::this_thread::sleep_until(std::min(when, now + kInterruptLook));
    }
    return interrupted == 0;
}

// Until every address of the search has been asked, or a signal interrupts the run.
bool WaitForAsking() {
    // Never freed: the waiter may outlive an interrupted run, which ends the process.
    auto* asked = new std::atomic<bool>(false);
    std::thread([asked] {
        WaitForUnicastAsking();
        *asked = true;
    }).detach();
    while (!*asked && interrupted == 0) {
        std::this_thread::sleep_for(kQuietLook);
    }
    return interrupted == 0;
}

void Print(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

// Why a search is off, with the fix, also without the log.
void PrintSearchProblem(const std::string& line) {
    std::fprintf(stderr, "lumisca-scan: %s\n", line.c_str());
}

}  // namespace

CScanRun::CScanRun(const ScanOptions& options, std::FILE* out)
    : options(options),
      out(out),
      book(CDeviceSightings::GetInstance(), ListLocalInterfaces().interfaces) {}

bool CScanRun::Search() {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    if (options.watch) {
        // Watching before the search goes out, so that the first answer is printed at once
        // rather than once every search has been sent. Every change is printed by the
        // hand-over thread that made it; who heard a device, when, and the texts that a later
        // reply of another kind would blank in the registry are in its sighting by then.
        printer = std::make_unique<CWatchPrinter>(
            registry, book, out, CWatchPrinter::Form{options.json, options.interfaces});
        printer->Start();
        SetReplyObserver(
            [this](const ReplySource&, ReplyVerdict verdict, const DeviceRecord& record) {
                if (IsAccepted(verdict) || verdict == ReplyVerdict::kRemoved) {
                    printer->Changed(RecordText(record.szIP));
                }
            });
    }
    ReportSearchProblems(PrintSearchProblem);
    // Ctrl+C ends the watch, and a one-shot scan's wait: what was found is printed either way.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    StartDiscovery();
    SendSearchMessage();
    if (AnySearchSent(GetDiscoveryStatus())) {
        return true;
    }
    // The direct asking (--address, the remembered devices) is a search of its own.
    if (!WaitForAsking() || LastUnicastAsking().sent > 0) {
        return true;
    }
    std::fprintf(stderr,
                 "lumisca-scan: no search could be sent, so no device can answer (the lines "
                 "above say why)\n");
    StopWatching();
    StopDiscovery();
    return false;
}

void CScanRun::Watch() {
    SleepUntil(ScanClock::time_point::max());
    StopWatching();
}

void CScanRun::StopWatching() {
    if (printer) {
        printer->Stop();
    }
}

void CScanRun::Wait() {
    if (!WaitForAsking()) {
        return;
    }
    const ScanClock::time_point searched = ScanClock::now();
    const auto deadline = searched + std::chrono::duration_cast<ScanClock::duration>(
                                         std::chrono::duration<double>(options.timeoutSeconds));
    if (options.quietMilliseconds == 0) {
        SleepUntil(deadline);
        return;
    }
    const std::chrono::milliseconds quiet(options.quietMilliseconds);
    // A new device moves the end later: look again at least every kQuietLook.
    for (ScanClock::time_point now = searched; interrupted == 0;) {
        const ScanClock::time_point end =
            QuietEnd(searched, CDeviceSightings::GetInstance().LastArrival(), quiet, deadline);
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_until(std::min(end, now + kQuietLook));
        now = ScanClock::now();
    }
}

int CScanRun::Interruption() const {
    return interrupted;
}

bool CScanRun::Finish() {
    std::vector<ScannedDevice> devices = Listed();
    StopDiscovery();
    if (options.watch && options.json) {
        return std::fflush(out) == 0 && std::ferror(out) == 0;
    }
    if (options.byDevice) {
        devices = GroupByIdentity(devices);
    }
    if (options.json) {
        WriteDeviceJson(devices, [this](std::string_view part) {
            std::fwrite(part.data(), 1, part.size(), out);
        });
        std::fflush(out);
    } else {
        Print(out, FormatDeviceTable(devices));
    }
    // The stream's error stays set from the first failed write on, the watch's lines too.
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

std::vector<ScannedDevice> CScanRun::Listed() {
    return OnInterfaces(book.Sync(CDeviceRegistry::GetInstance().Snapshot(), ScanClock::now()),
                        options.interfaces);
}
