// SPDX-License-Identifier: MIT
#include "tools/simulator/SimulatedDevice.h"

#include <charconv>
#include <fstream>

namespace {

bool SetField(SimulatedDevice& device, std::string_view key, std::string_view value) {
    std::string* const texts[] = {&device.address, &device.id,      &device.host,
                                  &device.vendor,  &device.product, &device.firmware,
                                  &device.extra,   &device.location};
    constexpr std::string_view kKeys[] = {"address", "id",       "host",  "vendor",
                                          "product", "firmware", "extra", "location"};
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        if (key == kKeys[i]) {
            texts[i]->assign(value);
            return true;
        }
    }
    if (key == "port") {
        const auto [end, ec] =
            std::from_chars(value.data(), value.data() + value.size(), device.webPort);
        return ec == std::errc() && end == value.data() + value.size();
    }
    return false;
}

}  // namespace

bool ParseDeviceLine(std::string_view line, SimulatedDevice& device, std::string& error) {
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        const std::string_view pair = line.substr(0, line.find_first_of(" \t"));
        line.remove_prefix(pair.size());
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos ||
            !SetField(device, pair.substr(0, equals), pair.substr(equals + 1))) {
            error = "bad device item: " + std::string(pair);
            return false;
        }
    }
    if (device.address.empty()) {
        error = "device without address";
        return false;
    }
    return true;
}

bool ReadDeviceFile(const std::string& path, std::vector<SimulatedDevice>& devices,
                    std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') {
            continue;
        }
        SimulatedDevice device;
        if (!ParseDeviceLine(line, device, error)) {
            return false;
        }
        devices.push_back(device);
    }
    return true;
}
