// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "discovery/devices/DeviceSightings.h"
#include "discovery/protocol/AttachedNetworks.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/reach/RememberedDevices.h"
#include "discovery/reach/UnicastAsking.h"
#include "discovery/workers/WorkerEntry.h"

// The searches that ask single addresses directly, beside the three searches of the workers: by
// unicast, the addresses a user named and the devices remembered from earlier runs; and the
// remembered-devices file they keep. The scanner and the program share it through the coordinator.

// Settings, made before StartDiscovery.
void SetAskedAddresses(std::vector<std::uint32_t> addresses);
void SetAskingRate(double datagramsPerSecond);
// The remembered-devices file at path instead of the one in the user's cache folder (empty:
// remember nothing).
void SetRememberedDevicesPath(const std::string& path);

// Empties the remembered-devices file; false when it could not be removed.
bool ForgetRememberedDevices();

// Until every address of the present search has been asked.
void WaitForUnicastAsking();
// What the direct asking of the last search sent.
CUnicastAsker::Counters LastUnicastAsking();

// The file entries of this run's own answers (CDeviceSightings::OwnAnswers), each with the
// network it was heard on: those on one of attached, and those the user named that lie beyond
// them, with the network of routeSource(address), the local address the system sends to them
// from. The others are not remembered.
std::vector<RememberedDevice> EntriesToRemember(const std::vector<DeviceSighting>& own,
                                                const std::vector<std::uint32_t>& named,
                                                const AttachedNetworks& attached,
                                                std::uint32_t (*routeSource)(std::uint32_t));

// Hooks of the coordinator: at start (reads the file), after each set of searches (asks the
// addresses), at stop (ends the asking and writes the file).
void StartDirectSearches();
void SendDirectSearches(const std::vector<WorkerEntry>& workers, const BroadcastDatagram& query);
void StopDirectSearches();
