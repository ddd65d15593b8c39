// SPDX-License-Identifier: MIT
// lumisca-devsim: simulated devices for the test LAN. Never run it in the machine's own
// network namespace: it answers broadcasts and sends to the multicast group.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/simulator/DatagramFlood.h"
#include "tools/simulator/DeviceSimulator.h"
#include "tools/simulator/SimulatorOptions.h"

int main(int argc, char** argv) {
    SimulatorOptions options;
    bool help = false;
    std::string error;
    if (!ParseSimulatorOptions(argc, argv, options, help, error)) {
        std::cerr << "lumisca-devsim: " << error << "\n" << Usage();
        return 2;
    }
    if (help) {
        std::cout << Usage();
        return 0;
    }
    if (options.floodCount > 0) {
        FloodResult result;
        if (!RunDatagramFlood(options, result, error)) {
            std::cerr << "lumisca-devsim: " << error << "\n";
            return 1;
        }
        std::ostringstream report;
        report << "flood_sent=" << result.sent << "\nflood_errors=" << result.errors
               << "\nflood_seconds=" << result.seconds << "\n";
        if (options.countersPath.empty()) {
            std::cout << report.str();
        } else {
            std::ofstream(options.countersPath) << report.str();
        }
        return 0;
    }
    CDeviceSimulator simulator(options);
    if (!simulator.Start(error)) {
        std::cerr << "lumisca-devsim: " << error << "\n";
        return 1;
    }
    simulator.Run();
    std::cout << FormatCounters(simulator.Counters());
    return 0;
}
