// SPDX-License-Identifier: MIT
#include "discovery/ExtraSearches.h"

#include <chrono>
#include <mutex>

#include <boost/asio/ip/address_v4.hpp>

#include "discovery/AddressTargets.h"
#include "discovery/DeviceHandOver.h"
#include "discovery/DeviceSightings.h"
#include "discovery/Log.h"
#include "discovery/RememberedDevices.h"
#include "discovery/SearchInterfaces.h"
#include "discovery/UnicastAsking.h"
#include "platform/system/PrivateFile.h"

namespace {

struct ExtraSearchState {
    std::vector<std::uint32_t> asked;
    std::string rememberedPath;
    bool pathChosen = false;
    std::vector<std::uint32_t> remembered;
};

// Touched by the user-interface thread only; never destroyed, like the workers it names.
ExtraSearchState& State() {
    static ExtraSearchState& state = *new ExtraSearchState;
    return state;
}

CUnicastAsker& Asker() {
    static CUnicastAsker& asker = *new CUnicastAsker;
    return asker;
}

const std::string& RememberedPath() {
    ExtraSearchState& state = State();
    if (!state.pathChosen) {
        state.rememberedPath = RememberedDevicesPath();
        state.pathChosen = true;
    }
    return state.rememberedPath;
}

}  // namespace

void SetAskedAddresses(std::vector<std::uint32_t> addresses) {
    State().asked = std::move(addresses);
}

void SetAskingRate(double datagramsPerSecond) {
    Asker().SetRate(datagramsPerSecond);
}

void SetRememberedDevicesPath(const std::string& path) {
    State().rememberedPath = path;
    State().pathChosen = true;
}

bool ForgetRememberedDevices() {
    CDeviceSightings::GetInstance().Forget();
    State().remembered.clear();
    const std::string& path = RememberedPath();
    return path.empty() || RemovePrivateFile(path);
}

void WaitForUnicastAsking() {
    Asker().Wait();
}

CUnicastAsker::Counters LastUnicastAsking() {
    return Asker().LastRound();
}

void StartExtraSearches() {
    const std::string& path = RememberedPath();
    if (path.empty()) {
        return;
    }
    bool damaged = false;
    const std::vector<RememberedDevice> devices = LoadRememberedDevices(path, damaged);
    if (damaged) {
        WriteLog("Remembered Devices File Ignored : %s  ", path.c_str());
    }
    CDeviceSightings::GetInstance().Remember(devices);
    for (const RememberedDevice& device : devices) {
        State().remembered.push_back(boost::asio::ip::make_address_v4(device.address).to_uint());
    }
}

void SendExtraSearches(const std::vector<WorkerEntry>& workers, const BroadcastDatagram& query) {
    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    std::vector<std::uint32_t> addresses = State().asked;
    // Remembered devices are asked through the interfaces the searches use only; addresses the
    // user named are asked wherever they are.
    const std::vector<std::uint32_t> remembered =
        RoutedThroughSearchedInterfaces(State().remembered);
    addresses.insert(addresses.end(), remembered.begin(), remembered.end());
    RemoveRepeatedAddresses(addresses);
    sightings.SetAskedAddresses(addresses);
    Asker().Start(std::move(addresses), workers, query);
}

void StopExtraSearches() {
    Asker().Stop();
    const std::string& path = RememberedPath();
    if (!path.empty() &&
        !SaveRememberedDevices(path, CDeviceSightings::GetInstance().Devices(),
                                               RememberedSeconds(std::chrono::system_clock::now()))) {
        WriteLog("Remembered Devices File Not Written : %s  ", path.c_str());
    }
}
