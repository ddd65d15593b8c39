// SPDX-License-Identifier: MIT
// lumisca-scan: one search of the local network from the command line, with the same
// discovery as the Lumisca program. Standard C++ only, so that it builds wherever discovery does.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "discovery/AddressSpec.h"
#include "discovery/DeviceRegistry.h"
#include "discovery/DirectedBroadcast.h"
#include "discovery/ExtraSearches.h"
#include "discovery/ReplyObserver.h"
#include "discovery/SearchCoordinator.h"
#include "discovery/SearchDiagnosis.h"
#include "platform/system/LocalInterfaces.h"
#include "platform/system/ProgramFile.h"
#include "platform/system/StandardStreams.h"
#include "tools/scan/DeviceBook.h"
#include "tools/scan/RegistryChanges.h"
#include "tools/scan/ScanFormat.h"
#include "tools/scan/ScanOptions.h"

namespace {

constexpr auto kWatchPeriod = std::chrono::milliseconds(100);

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

void Print(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

// What the registry holds now, as the scanner shows it.
std::vector<ScannedDevice> Listed(CDeviceBook& book) {
    return book.Sync(CDeviceRegistry::GetInstance().Snapshot(), ScanClock::now());
}

void PrintChanges(std::FILE* out, const std::vector<RegistryChange>& changes, bool json) {
    const ScanClock::time_point now = ScanClock::now();
    std::string lines;
    for (const RegistryChange& change : changes) {
        const char* name = ChangeName(change.kind);
        lines += json ? FormatChangeJson(name, now, change.device)
                      : FormatChangeLine(name, change.device) + '\n';
    }
    Print(out, lines);
}

void WatchRegistry(std::FILE* out, CDeviceBook& book, bool json) {
    CatchInterrupts();
    std::vector<ScannedDevice> shown;
    while (interrupted == 0) {
        std::vector<ScannedDevice> now = Listed(book);
        PrintChanges(out, CompareSnapshots(shown, now), json);
        shown = std::move(now);
        std::this_thread::sleep_for(kWatchPeriod);
    }
}

std::string Listing(const std::vector<ScannedDevice>& listed, const ScanOptions& options) {
    const std::vector<ScannedDevice> devices = options.byDevice ? GroupByIdentity(listed) : listed;
    return options.json ? FormatDeviceJson(devices) : FormatDeviceTable(devices);
}

// Every reply the registry took reaches the book, on the receive threads: who heard it, when,
// and the texts that a later reply of another kind would blank in the registry.
void ObserveReplies(CDeviceBook& book) {
    SetReplyObserver([&book](const ReplySource& source, ReplyVerdict verdict,
                             const DeviceRecord& record) {
        if (IsAccepted(verdict)) {
            book.NoteReply(record, {SearchKindName(source.kind), std::string(source.localAddress)},
                           ScanClock::now());
        }
    });
}

// Why a search is off, with the fix, also without the log.
void PrintSearchProblem(const std::string& line) {
    std::fprintf(stderr, "lumisca-scan: %s\n", line.c_str());
}

// After the searches: false, with the message, when not one of them went out.
bool AnySearchWentOut() {
    if (AnySearchSent(GetDiscoveryStatus())) {
        return true;
    }
    std::fprintf(stderr,
                 "lumisca-scan: no search could be sent, so no device can answer (the lines "
                 "above say why)\n");
    return false;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr,
                 "lumisca-scan: %s\n"
                 "Usage: lumisca-scan [OPTION]...\n"
                 "Try 'lumisca-scan --help' for more information.\n",
                 error.c_str());
    return 2;
}

// The addresses of every --address, each once; empty error on success.
std::string ReadAskedAddresses(const std::vector<std::string>& specs,
                               std::vector<std::uint32_t>& addresses) {
    for (const std::string& spec : specs) {
        if (std::string error = AddAddressSpec(spec, addresses); !error.empty()) {
            return "invalid --address: " + error;
        }
    }
    RemoveRepeatedAddresses(addresses);
    return {};
}

// One search with every datagram's verdict counted, then the report instead of the devices.
void Diagnose(std::FILE* out, double timeoutSeconds) {
    // Never freed: receive threads may still report while the process ends.
    auto* tally = new CReplyTally(ListLocalInterfaces().interfaces);
    SetReplyObserver(
        [tally](const ReplySource& source, ReplyVerdict verdict, const DeviceRecord& record) {
            tally->Observe(source, verdict, record);
        });
    StartDiscovery();
    SendSearchMessage();
    WaitForUnicastAsking();
    std::this_thread::sleep_for(std::chrono::duration<double>(timeoutSeconds));
    DiagnosisInput input;
    input.status = GetDiscoveryStatus();
    input.replies = tally->Totals();
    const CUnicastAsker::Counters asked = LastUnicastAsking();
    input.asking = {asked.addresses, asked.sent, asked.failed};
    input.devicesListed = CDeviceRegistry::GetInstance().Snapshot().size();
    StopDiscovery();
    input.facts = GatherHostFacts();
    input.directedBroadcasts = LocalDirectedBroadcastAddresses();
    input.checks = CheckHost(input.facts, AnswerPorts(input.status));
    Print(out, FormatDiagnosis(input));
}

int Forget() {
    if (!ForgetRememberedDevices()) {
        std::fprintf(stderr, "lumisca-scan: the remembered devices could not be forgotten\n");
        return 1;
    }
    std::fprintf(stderr, "lumisca-scan: the remembered devices are forgotten\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ScanOptionsResult parsed =
        ParseScanArguments(std::vector<std::string>(argv, argv + argc));
    if (!parsed.error.empty()) {
        return UsageError(parsed.error);
    }
    const ScanOptions& options = parsed.options;
    if (options.help) {
        Print(stdout, parsed.helpText);
        return 0;
    }
    if (options.version) {
        Print(stdout, VersionText());
        return 0;
    }

    if (options.forget) {
        return Forget();
    }
    std::vector<std::uint32_t> asked;
    if (const std::string error = ReadAskedAddresses(options.addresses, asked); !error.empty()) {
        return UsageError(error);
    }
    SetAskedAddresses(std::move(asked));
    SetAskingRate(options.rate);

    std::FILE* out = SplitResultFromStandardOutput();
    if (options.diagnose) {
        Diagnose(out, options.timeoutSeconds);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    CDeviceRegistry::GetInstance();
    CDeviceBook book(ListLocalInterfaces().interfaces);
    ObserveReplies(book);
    ReportSearchProblems(PrintSearchProblem, ProgramFilePath(argv[0]));
    StartDiscovery();
    SendSearchMessage();
    if (!AnySearchWentOut()) {
        StopDiscovery();
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (options.watch) {
        WatchRegistry(out, book, options.json);
    } else {
        WaitForUnicastAsking();
        std::this_thread::sleep_for(std::chrono::duration<double>(options.timeoutSeconds));
    }
    const std::vector<ScannedDevice> listed = Listed(book);
    StopDiscovery();
    // A watch in JSON is a stream of one object per line: no closing document.
    if (!(options.watch && options.json)) {
        Print(out, Listing(listed, options));
    }
    // The workers' receive threads are detached and may still be ending: leave without
    // running static destructors under them.
    std::fflush(nullptr);
    std::_Exit(0);
}
