// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One device the simulator plays: where it answers from and what it says about itself.
struct SimulatedDevice {
    std::string address;  // local IPv4 address in the simulator's namespace
    std::string id;
    std::string host;
    std::string vendor = "KAVEM";
    std::string product = "P1";
    std::string firmware = "2.1";  // OS version behind the firmware token of SERVER
    std::string extra;
    int webPort = 80;  // port of the LOCATION URL
    // The host of the LOCATION URL; empty: address. Another host's address plays a host that
    // names devices other than itself.
    std::string location;
};

// "key=value key=value ...": address, id, host, vendor, product, firmware, extra, port,
// location.
// False with error set for an unknown key, a pair without "=", or a device without address.
bool ParseDeviceLine(std::string_view line, SimulatedDevice& device, std::string& error);

// One device per line; blank lines and lines starting with '#' are skipped.
bool ReadDeviceFile(const std::string& path, std::vector<SimulatedDevice>& devices,
                    std::string& error);
