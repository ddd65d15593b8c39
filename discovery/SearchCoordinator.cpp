// SPDX-License-Identifier: MIT
#include "discovery/SearchCoordinator.h"

#include <algorithm>

#include "discovery/BroadcastProtocol.h"
#include "discovery/DeviceHandOver.h"
#include "discovery/ExtraSearches.h"
#include "discovery/Log.h"
#include "discovery/SearchDeviceBroadcastThread.h"
#include "discovery/SearchDeviceMultiCommandThead.h"
#include "discovery/SearchDeviceMulticastThread.h"
#include "discovery/SsdpProtocol.h"
#include "platform/system/LocalAddresses.h"

namespace {

constexpr int kFirstCommandPort = 1530;
constexpr int kCommandPortStep = 20;

// Touched only by the user-interface thread. Like its workers, the list is never destroyed:
// detached receive threads may still run on the workers while the process exits.
std::vector<WorkerEntry>& workerList = *new std::vector<WorkerEntry>;
int nextCommandPort = kFirstCommandPort;

void AddWorker(const std::string& key, CSearchDeviceThread* worker, int port, bool testCreate) {
    worker->Init(key, port, testCreate);
    workerList.push_back({key, worker});
}

bool HasWorkerFor(const std::string& address) {
    return std::any_of(workerList.begin(), workerList.end(),
                       [&](const WorkerEntry& entry) { return entry.strKey == address; });
}

}  // namespace

void StartDiscovery() {
    ConfigureLogFromEnvironment();
    SetFoundDeviceHandler(DispatchAndNoteFoundDevice);
    AddWorker("", new CSearchDeviceBroadcastThread, kBroadcastLocalPort, false);
    AddWorker("", new CSearchDeviceMulticastThread, kSsdpPort, false);
    AddInterfaceWorkers();
    StartExtraSearches();
}

void SendSearchMessage() {
    WriteLog("SendMessage : pdhcp is NULL ");
    const BroadcastDatagram query = BuildBroadcastQuery();
    AddInterfaceWorkers();
    for (const WorkerEntry& entry : workerList) {
        entry.pWorker->ResetLastDevice();
        entry.pWorker->SendSearch(query.data());
    }
    SendExtraSearches(workerList, query);
}

void StopDiscovery() {
    StopExtraSearches();
    for (const WorkerEntry& entry : workerList) {
        entry.pWorker->Exit();
    }
    WriteLogExit();
}

void AddInterfaceWorkers() {
    std::vector<std::string> addresses;
    GetLocalIPv4Addresses(addresses);
    for (const std::string& address : addresses) {
        if (HasWorkerFor(address)) {
            continue;
        }
        // Retries on following ports stay inside the worker: the next address still gets
        // the next step.
        AddWorker(address, new CSearchDeviceMultiCommandThead, nextCommandPort, true);
        nextCommandPort += kCommandPortStep;
    }
}

void GetLocalIPv4Addresses(std::vector<std::string>& list) {
    list.clear();
    WriteLog("Get Current Local IP Info ");
    LocalAddressList found = ListLocalIPv4Addresses();
    if (!found.error.empty()) {
        WriteLog("Add To Mulitcast Group Error : %s   ", found.error.c_str());
        return;
    }
    for (std::string& address : found.addresses) {
        WriteLog("Get Current Local IP, IP = %s  ", address.c_str());
        list.push_back(std::move(address));
    }
}

const std::vector<WorkerEntry>& GetWorkerList() {
    return workerList;
}
