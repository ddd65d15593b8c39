// SPDX-License-Identifier: MIT
#include "discovery/reach/DirectSearches.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceSightings.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/AttachedNetworks.h"
#include "discovery/reach/AddressTargets.h"
#include "discovery/reach/RememberedDevices.h"
#include "discovery/reach/UnicastAsking.h"
#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/LocalInterfaces.h"

namespace {

struct DirectSearchState {
    std::vector<std::uint32_t> asked;
    std::string rememberedPath;
    bool pathChosen = false;
    std::vector<RememberedDevice> remembered;
};

// Touched by the user-interface thread only; never destroyed, like the workers it names.
DirectSearchState& State() {
    static DirectSearchState& state = *new DirectSearchState;
    return state;
}

CUnicastAsker& Asker() {
    static CUnicastAsker& asker = *new CUnicastAsker;
    return asker;
}

const std::string& RememberedPath() {
    DirectSearchState& state = State();
    if (!state.pathChosen) {
        state.rememberedPath = RememberedDevicesPath();
        state.pathChosen = true;
    }
    return state.rememberedPath;
}

AttachedNetworks AttachedNetworksNow() {
    return AttachedNetworksOf(ListLocalInterfaces().interfaces);
}

// The remembered devices to ask now: those on a network this host is on again.
std::vector<std::uint32_t> ReachableRemembered(const std::vector<RememberedDevice>& remembered) {
    const AttachedNetworks attached = AttachedNetworksNow();
    std::vector<std::uint32_t> addresses;
    for (const RememberedDevice& device : remembered) {
        if (IsRememberedDeviceReachable(device, attached)) {
            addresses.push_back(device.address);
        }
    }
    return addresses;
}

}  // namespace

std::vector<RememberedDevice> EntriesToRemember(const std::vector<DeviceSighting>& own,
                                                const std::vector<std::uint32_t>& named,
                                                const AttachedNetworks& attached,
                                                std::uint32_t (*routeSource)(std::uint32_t)) {
    std::vector<std::uint32_t> sorted = named;
    std::sort(sorted.begin(), sorted.end());
    std::vector<RememberedDevice> devices;
    for (const DeviceSighting& sighting : own) {
        RememberedDevice device = RememberedFromSighting(sighting);
        const bool byUser = std::binary_search(sorted.begin(), sorted.end(), device.address);
        device.network = RememberedNetwork(device.address, attached, byUser,
                                           byUser ? routeSource(device.address) : 0);
        if (!device.network.empty()) {
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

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
    return path.empty() || ForgetRememberedDevicesFile(
                               path, RememberedMilliseconds(std::chrono::system_clock::now()));
}

void WaitForUnicastAsking() {
    Asker().Wait();
}

CUnicastAsker::Counters LastUnicastAsking() {
    return Asker().LastRound();
}

void StartDirectSearches() {
    const std::string& path = RememberedPath();
    if (path.empty()) {
        return;
    }
    bool damaged = false;
    RememberedFile file = LoadRememberedDevices(path, damaged);
    if (damaged) {
        WriteLog("Remembered Devices File Ignored : %s  ", path.c_str());
    }
    std::vector<DeviceSighting> remembered;
    for (const RememberedDevice& device : file.devices) {
        remembered.push_back(SightingOfRemembered(device));
    }
    CDeviceSightings::GetInstance().Remember(remembered);
    State().remembered = std::move(file.devices);
}

void SendDirectSearches(const std::vector<WorkerEntry>& workers, const BroadcastDatagram& query) {
    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    std::vector<std::uint32_t> addresses = State().asked;
    // Remembered devices are asked through the interfaces the searches use only; addresses the
    // user named are asked wherever they are.
    const std::vector<std::uint32_t> remembered =
        RoutedThroughSearchedInterfaces(ReachableRemembered(State().remembered));
    addresses.insert(addresses.end(), remembered.begin(), remembered.end());
    RemoveRepeatedAddresses(addresses);
    sightings.SetAskedAddresses(addresses);
    Asker().Start(std::move(addresses), workers, query);
}

void StopDirectSearches() {
    Asker().Stop();
    const std::string& path = RememberedPath();
    if (path.empty()) {
        return;
    }
    const std::vector<RememberedDevice> heard =
        EntriesToRemember(CDeviceSightings::GetInstance().OwnAnswers(), State().asked,
                          AttachedNetworksNow(), RouteSourceAddress);
    if (!MergeRememberedDevices(path, heard, RememberedSeconds(std::chrono::system_clock::now()))) {
        WriteLog("Remembered Devices File Not Written : %s  ", path.c_str());
    }
}
