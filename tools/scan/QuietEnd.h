// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "tools/scan/ScannedDevice.h"

// When a one-shot scan with --quiet-ms ends: quiet after the later of the search and the
// latest new device, but while no device has answered not before the first second after the
// search (a device may take a moment), and never after the deadline (--timeout).
// lastArrival: the epoch while no device has answered.
ScanClock::time_point QuietEnd(ScanClock::time_point searched, ScanClock::time_point lastArrival,
                               std::chrono::milliseconds quiet, ScanClock::time_point deadline);
