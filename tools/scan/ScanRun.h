// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "tools/scan/DeviceBook.h"
#include "tools/scan/ScanOptions.h"
#include "tools/scan/WatchPrinter.h"

// One run of lumisca-scan once its arguments are read: discovery started, one search, the
// wait or the watch, the result on out. Lives until the process ends.
class CScanRun {
public:
    CScanRun(const ScanOptions& options, std::FILE* out);

    // Starts discovery and sends the search; false, after saying so on standard error, when
    // not one search went out (the direct asking counts as one).
    bool Search();
    // With --watch: until interrupted (SIGINT, SIGTERM), while every change of the list is
    // printed as it happens (from before the search on).
    void Watch();
    // Waits as the options say for the answers of a one-shot scan, or until interrupted
    // (SIGINT, SIGTERM).
    void Wait();
    // The signal that interrupted the run (SIGINT, SIGTERM), 0 when none did.
    int Interruption() const;
    // Stops discovery and prints the list (nothing after a watch in JSON, whose lines stand
    // alone); false when some of the result could not be written (errno says why).
    bool Finish();

private:
    // What the registry holds now, as the scanner shows it.
    std::vector<ScannedDevice> Listed();
    void StopWatching();

    const ScanOptions options;
    std::FILE* const out;
    CDeviceBook book;
    // With --watch, from before the search on.
    std::unique_ptr<CWatchPrinter> printer;
};
