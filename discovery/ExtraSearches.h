// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "discovery/BroadcastProtocol.h"
#include "discovery/DeviceRecord.h"
#include "discovery/ReplyObserver.h"
#include "discovery/SearchCoordinator.h"
#include "discovery/UnicastAsking.h"

// What each search does besides the three searches of the workers: it also asks, by unicast,
// the addresses a user named and the devices remembered from earlier runs, and it keeps the
// remembered-devices file. The scanner and the program share it through the coordinator.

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

// Hooks of the coordinator: at start (reads the file), after each set of searches (asks the
// addresses), at stop (ends the asking and writes the file).
void StartExtraSearches();
void SendExtraSearches(const std::vector<WorkerEntry>& workers, const BroadcastDatagram& query);
void StopExtraSearches();
