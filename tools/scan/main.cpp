// SPDX-License-Identifier: MIT
// lumisca-scan: one search of the local network from the command line, with the same
// discovery as the Lumisca program. Standard C++ only, so that it builds wherever discovery does.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/diagnosis/SearchDiagnosis.h"
#include "discovery/log/Log.h"
#include "discovery/reach/AddressTargets.h"
#include "discovery/reach/DirectSearches.h"
#include "discovery/workers/DirectedBroadcast.h"
#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/LocalInterfaces.h"
#include "platform/system/StandardStreams.h"
#include "tools/scan/ScanOptions.h"
#include "tools/scan/ScanRun.h"
#include "tools/scan/ScanText.h"

namespace {

// False when text, or anything before it, could not be written (errno says why).
bool Print(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// A result that did not reach its file (a full disk, a closed pipe) fails the run.
int WriteFailed() {
    std::fprintf(stderr, "lumisca-scan: the result could not be written: %s\n",
                 std::strerror(errno));
    return 1;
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
std::string ReadAskedAddresses(const std::vector<std::string>& targets,
                               std::vector<std::uint32_t>& addresses) {
    for (const std::string& target : targets) {
        if (std::string error = AddAddressTarget(target, addresses); !error.empty()) {
            return "invalid --address: " + error;
        }
    }
    RemoveRepeatedAddresses(addresses);
    return {};
}

// Empty when every --interface names an interface that is up with an IPv4 address.
std::string CheckInterfaces(const std::vector<std::string>& names) {
    if (names.empty()) {
        return {};  // no look at the interfaces before the search is needed
    }
    const LocalInterfaceList local = ListLocalInterfaces();
    const std::vector<std::string> missing = UnsearchableInterfaces(names, local.interfaces);
    if (missing.empty()) {
        return {};
    }
    std::string usable;
    bool loopback = false;
    for (const LocalInterface& interface : local.interfaces) {
        if (UnsearchableInterfaces({interface.name}, local.interfaces).empty()) {
            usable += (usable.empty() ? "" : ", ") + PrintableText(interface.name);
        }
        loopback = loopback || (interface.loopback && interface.name == missing.front());
    }
    const std::string name = PrintableText(missing.front());
    return "invalid --interface: " + name +
           (loopback ? " is the loopback interface, which is never searched (no device answers "
                       "there)"
                     : " is not an interface of this machine that is up with an IPv4 address") +
           "; the interfaces that can be searched: " + (usable.empty() ? "none" : usable);
}

// One search with every datagram's verdict counted, then the report instead of the devices;
// false when the report could not be written.
bool Diagnose(std::FILE* out, double timeoutSeconds) {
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
    input.searchProblems = DescribeSearchProblems(input.status);
    input.replies = tally->Totals();
    const CUnicastAsker::Counters asked = LastUnicastAsking();
    input.asking = {asked.addresses, asked.sent, asked.failed};
    input.devicesListed = CDeviceRegistry::GetInstance().Snapshot().size();
    StopDiscovery();
    input.facts = GatherHostFacts();
    input.facts.groupSearchPort = GroupSearchPort(input.status);
    input.directedBroadcasts = LocalDirectedBroadcastAddresses();
    input.checks = CheckHost(input.facts, AnswerPorts(input.status));
    return Print(out, FormatDiagnosis(input));
}

int Forget() {
    if (!ForgetRememberedDevices()) {
        std::fprintf(stderr, "lumisca-scan: the remembered devices could not be forgotten\n");
        return 1;
    }
    std::fprintf(stderr, "lumisca-scan: the remembered devices are forgotten\n");
    return 0;
}

// Leaves without running static destructors: the workers' receive threads are detached and
// may still be ending.
[[noreturn]] void Leave(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    const ScanOptionsResult parsed =
        ParseScanArguments(std::vector<std::string>(argv, argv + argc));
    if (!parsed.error.empty()) {
        return UsageError(parsed.error);
    }
    const ScanOptions& options = parsed.options;
    if (options.help || options.version) {
        return Print(stdout, options.help ? parsed.helpText : VersionText()) ? 0 : WriteFailed();
    }
    if (options.forget) {
        return Forget();
    }
    std::vector<std::uint32_t> asked;
    if (const std::string error = ReadAskedAddresses(options.addresses, asked); !error.empty()) {
        return UsageError(error);
    }
    if (const std::string error = CheckInterfaces(options.interfaces); !error.empty()) {
        return UsageError(error);
    }
    SetAskedAddresses(std::move(asked));
    SetAskingRate(options.rate);
    SetSearchInterfaces(options.interfaces);
    SetLogEchoAlone(options.verbose);

    std::FILE* out = SplitResultFromStandardOutput();
    if (options.diagnose) {
        Leave(Diagnose(out, options.timeoutSeconds) ? 0 : WriteFailed());
    }
    CScanRun run(options, out);
    if (!run.Search()) {
        Leave(1);
    }
    if (options.watch) {
        run.Watch();
        Leave(run.Finish() ? 0 : WriteFailed());
    }
    run.Wait();
    if (!run.Finish()) {
        Leave(WriteFailed());
    }
    // Interrupted, a one-shot scan still prints what it found, and then ends as the signal
    // would have ended it.
    Leave(run.Interruption() == 0 ? 0 : 128 + run.Interruption());
}
