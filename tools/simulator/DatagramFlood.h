// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "tools/simulator/SimulatorOptions.h"

struct FloodResult {
    long sent = 0;
    long errors = 0;
    double seconds = 0;
};

// Sends options.floodCount replies of the first device at options.floodRate per second to
// options.target from options.floodStartMs on (at once when 0), each with identity "<id>-<n>"
// so that no two in a row are repeats; result.seconds counts from that start.
// Broadcast replies unless options.sendKind is "ssdp". False with error when it cannot start.
bool RunDatagramFlood(const SimulatorOptions& options, FloodResult& result, std::string& error);
