// SPDX-License-Identifier: MIT
// lumisca-scan: one search of the local network from the command line, with the same
// discovery as the Lumisca program.
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "discovery/DeviceRegistry.h"
#include "discovery/SearchCoordinator.h"
#include "platform/LocalText.h"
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
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The discovery log echoes every line to standard output. Keep standard output for the
// result: the result goes to a copy of it, and the echo to standard error.
std::FILE* TakeResultOutput() {
    std::fflush(stdout);
    const int copy = dup(STDOUT_FILENO);
    if (copy < 0) {
        return stdout;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    std::FILE* result = fdopen(copy, "w");
    return result != nullptr ? result : stdout;
}

void Print(std::FILE* out, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
    std::fflush(out);
}

void WatchRegistry(std::FILE* out) {
    CatchInterrupts();
    std::vector<DeviceRecord> shown;
    while (interrupted == 0) {
        std::vector<DeviceRecord> now = CDeviceRegistry::GetInstance().Snapshot();
        for (const RegistryChange& change : CompareSnapshots(shown, now)) {
            const QString line = FormatChangeLine(ChangeName(change.kind), change.device);
            Print(out, WideToLocal(line + u'\n'));
        }
        shown = std::move(now);
        std::this_thread::sleep_for(kWatchPeriod);
    }
}

int UsageError(const QString& error) {
    std::fprintf(stderr,
                 "lumisca-scan: %s\n"
                 "Usage: lumisca-scan [--timeout SECONDS] [--json | --watch]\n"
                 "Try 'lumisca-scan --help' for more information.\n",
                 WideToLocal(error).constData());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lumisca-scan");
    const ScanOptionsResult parsed = ParseScanArguments(QCoreApplication::arguments());
    if (!parsed.error.isEmpty()) {
        return UsageError(parsed.error);
    }
    const ScanOptions& options = parsed.options;
    if (options.help) {
        Print(stdout, WideToLocal(parsed.helpText));
        return 0;
    }
    if (options.version) {
        Print(stdout, WideToLocal(VersionText()));
        return 0;
    }

    std::FILE* out = TakeResultOutput();
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    StartDiscovery();
    SendSearchMessage();
    if (options.watch) {
        WatchRegistry(out);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(options.timeoutSeconds));
    }
    const std::vector<DeviceRecord> devices = registry.Snapshot();
    StopDiscovery();
    Print(out, options.json ? FormatDeviceJson(devices) : WideToLocal(FormatDeviceTable(devices)));
    // The workers' receive threads are detached and may still be ending: leave without
    // running static destructors under them.
    std::fflush(nullptr);
    std::_Exit(0);
}
