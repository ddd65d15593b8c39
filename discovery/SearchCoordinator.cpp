// SPDX-License-Identifier: MIT
#include "discovery/SearchCoordinator.h"

#include <algorithm>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/AttachedNetworks.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/reach/DirectSearches.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMultiCommandThead.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "discovery/workers/SearchInterfaces.h"
#include "discovery/workers/SearchPorts.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/LocalAddresses.h"
#include "platform/system/LocalInterfaces.h"
#include "platform/system/Port67Socket.h"
#include "platform/system/UdpPortHolders.h"

namespace {

// Touched only by the user-interface thread. Like its workers, the list is never destroyed:
// detached receive threads may still run on the workers while the process exits.
std::vector<WorkerEntry>& workerList = *new std::vector<WorkerEntry>;
// 0 once the ports are used up: further addresses then get no worker.
int nextCommandPort = kFirstCommandPort;

// The last look at the local addresses, for the status.
struct AddressLook {
    std::vector<std::string> addresses;
    std::string error;
};
AddressLook& lastAddressLook = *new AddressLook;

struct ProblemReport {
    SearchProblemReport report = nullptr;
    std::vector<std::string> reported;  // the lines that held at the last report
};
ProblemReport& problemReport = *new ProblemReport;

void AddWorker(const std::string& key, CSearchDeviceThread* worker, int port, bool testCreate) {
    worker->Init(key, port, testCreate);
    workerList.push_back({key, worker});
}

void ReportNewProblems() {
    if (problemReport.report == nullptr) {
        return;
    }
    std::vector<std::string> lines = DescribeSearchProblems(GetDiscoveryStatus());
    for (const std::string& line : lines) {
        const auto& seen = problemReport.reported;
        if (std::find(seen.begin(), seen.end(), line) == seen.end()) {
            problemReport.report(line);
        }
    }
    problemReport.reported = std::move(lines);
}

// What the readers check the addresses a datagram names against: the networks of now.
void ShareAttachedNetworks() {
    const auto attached = std::make_shared<const AttachedNetworks>(
        AttachedNetworksOf(ListLocalInterfaces().interfaces));
    for (const WorkerEntry& entry : workerList) {
        entry.pWorker->SetAttachedNetworks(attached);
    }
}

bool HasWorkerFor(const std::string& address) {
    return std::any_of(workerList.begin(), workerList.end(),
                       [&](const WorkerEntry& entry) { return entry.strKey == address; });
}

}  // namespace

void StartDiscovery() {
    ConfigureLogFromEnvironment();
    SetFoundDeviceHandler(DispatchFoundDevice);
    AddWorker("", new CSearchDeviceBroadcastThread, kBroadcastLocalPort, false);
    AddWorker("", new CSearchDeviceMulticastThread, kSsdpPort, false);
    AddInterfaceWorkers();
    ShareAttachedNetworks();
    StartDirectSearches();
    ReportNewProblems();
}

void SendSearchMessage() {
    WriteLog("SendMessage : pdhcp is NULL ");
    const BroadcastDatagram query = BuildBroadcastQuery();
    AddInterfaceWorkers();
    ShareAttachedNetworks();
    for (const WorkerEntry& entry : workerList) {
        entry.pWorker->ResetLastDevice();
        entry.pWorker->SendSearch(query.data());
    }
    SendDirectSearches(workerList, query);
    ReportNewProblems();
}

void StopDiscovery() {
    StopDirectSearches();
    for (const WorkerEntry& entry : workerList) {
        entry.pWorker->Exit();
    }
    WriteLogExit();
}

void AddInterfaceWorkers() {
    std::vector<std::string> addresses;
    GetLocalIPv4Addresses(addresses);
    for (const std::string& address : addresses) {
        if (HasWorkerFor(address) || nextCommandPort == 0) {
            continue;
        }
        // Retries on following ports stay inside the worker: the next address still gets
        // the next step.
        AddWorker(address, new CSearchDeviceMultiCommandThead, nextCommandPort, true);
        nextCommandPort = FollowingPort(nextCommandPort, kCommandPortStep);
    }
}

void GetLocalIPv4Addresses(std::vector<std::string>& list) {
    list.clear();
    WriteLog("Get Current Local IP Info ");
    LocalAddressList found = ListLocalIPv4Addresses();
    if (!SearchesEveryInterface()) {
        found.addresses = SearchedAddresses(found.addresses, ListLocalInterfaces().interfaces);
    }
    // Text from here on: the workers' keys and their bind addresses.
    std::vector<std::string> texts;
    for (const std::uint32_t address : found.addresses) {
        texts.push_back(DottedIPv4(address));
    }
    lastAddressLook = {texts, found.error};
    if (!found.error.empty()) {
        WriteLog("Add To Mulitcast Group Error : %s   ", found.error.c_str());
        return;
    }
    for (std::string& text : texts) {
        WriteLog("Get Current Local IP, IP = %s  ", text.c_str());
        list.push_back(std::move(text));
    }
}

const std::vector<WorkerEntry>& GetWorkerList() {
    return workerList;
}

DiscoveryStatus GetDiscoveryStatus() {
    const std::vector<std::string>& present = lastAddressLook.addresses;
    DiscoveryStatus status;
    for (const WorkerEntry& entry : workerList) {
        const CSearchDeviceThread::Outcome outcome = entry.pWorker->LastOutcome();
        const SearchKind kind = entry.pWorker->Kind();
        const bool gone = kind == SearchKind::kInterface &&
                          std::find(present.begin(), present.end(), entry.strKey) == present.end();
        status.searches.push_back({.kind = kind,
                                   .address = entry.strKey,
                                   .port = entry.pWorker->Port(),
                                   .setUpError = outcome.setUpError,
                                   .sendError = outcome.sendError,
                                   .sent = outcome.sent,
                                   .addressGone = gone,
                                   .holders = {},
                                   .listenError = outcome.listenError,
                                   .searchPort = outcome.searchPort});
        if (outcome.setUpError == std::errc::address_in_use ||
            outcome.listenError == std::errc::address_in_use) {
            status.searches.back().holders =
                ListUdpPortHolders(static_cast<std::uint16_t>(entry.pWorker->Port()));
        }
    }
    status.port67Helper = FindPort67Helper();
    status.noLocalAddress = present.empty();
    status.addressError = lastAddressLook.error;
    return status;
}

void ReportSearchProblems(SearchProblemReport report) {
    problemReport = {report, {}};
}
