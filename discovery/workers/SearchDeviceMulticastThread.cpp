// SPDX-License-Identifier: MIT
#include "discovery/workers/SearchDeviceMulticastThread.h"

#include <algorithm>
#include <utility>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/SsdpMessageReader.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/LocalInterfaces.h"

namespace {

const boost::asio::ip::address_v4& GroupAddress() {
    static const boost::asio::ip::address_v4 group =
        boost::asio::ip::make_address_v4(kSsdpGroupAddress);
    return group;
}

}  // namespace

CSearchDeviceMulticastThread::CSearchDeviceMulticastThread()
    : searchSocket(std::make_unique<CGroupSearchSocket>(*this)) {}

CSearchDeviceMulticastThread::CSearchDeviceMulticastThread(OwnSocketOnly) {}

bool CSearchDeviceMulticastThread::CreateWorkThread() {
    // The search does not depend on hearing the group: its socket comes first, once.
    if (searchSocket && !searchSocketStarted.exchange(true)) {
        searchSocket->Start();
    }
    return CreateSocketAndThread({
        .createLogFormat = kCreateLogFormat,
        .shareAddress = true,
        .afterOpen =
            [this] {
                memberOf.clear();  // a new socket
                AlterMulticastGroupLocked(true);
            },
        .bindAddress = GroupListenAddress(GroupAddress().to_uint()),
        .retryOnFailure = true,
    });
}

void CSearchDeviceMulticastThread::Exit() {
    AlterMulticastGroup(false);
    CSearchDeviceThread::Exit();
    if (searchSocket && ClosedForGood()) {
        searchSocket->Exit();
    }
}

void CSearchDeviceMulticastThread::AlterMulticastGroup(bool join) {
    std::lock_guard lock(workerLock);
    AlterMulticastGroupLocked(join);
}

void CSearchDeviceMulticastThread::AlterMulticastGroupLocked(bool join) {
    std::vector<GroupInterface> interfaces;
    if (join) {
        interfaces = GroupInterfaces(ListLocalInterfaces().interfaces);
        if (interfaces.empty()) {
            interfaces.push_back({});  // the default interface
        }
        std::erase_if(interfaces, [this](const GroupInterface& i) { return IsMemberOn(i); });
    } else {
        interfaces = std::exchange(memberOf, {});
    }
    std::string changed;
    bool anyChanged = false;
    for (const GroupInterface& i : interfaces) {
        const std::error_code ec =
            AlterGroupMembership(socket, GroupAddress().to_uint(), join, i.address);
        if (ec) {
            WriteLog("SendThread %d : Alter Device Mulitcast Group Error : %s  \r\n", Port(),
                     ec.message().c_str());
            continue;
        }
        anyChanged = true;
        if (join) {
            memberOf.push_back(i);
        }
        if (!i.name.empty()) {
            changed += (changed.empty() ? "" : ", ") + i.name + " " + DottedIPv4(i.address);
        }
    }
    if (!anyChanged) {
        return;
    }
    WriteLog(join ? "SendThread %d : Add To Multicast Group Info "
                  : "SendThread %d : Leave To Multicast Group Info ",
             Port());
    if (!changed.empty()) {
        WriteLog("SendThread %d : Multicast Group Interfaces : %s  ", Port(), changed.c_str());
    }
}

bool CSearchDeviceMulticastThread::IsMemberOn(const GroupInterface& i) const {
    return std::any_of(memberOf.begin(), memberOf.end(), [&](const GroupInterface& m) {
        return m.name == i.name && m.address == i.address;
    });
}

void CSearchDeviceMulticastThread::SetAttachedNetworks(
    std::shared_ptr<const AttachedNetworks> attached) {
    if (!attached) {
        attached = std::make_shared<const AttachedNetworks>();
    }
    std::lock_guard lock(attachedLock);
    attachedNetworks.swap(attached);
}

std::shared_ptr<const AttachedNetworks> CSearchDeviceMulticastThread::AttachedNetworksNow() {
    std::lock_guard lock(attachedLock);
    return attachedNetworks;
}

int CSearchDeviceMulticastThread::SendSearch(const unsigned char* pdhcp) {
    if (searchSocket) {
        JoinNewInterfaces();
        return searchSocket->SendSearch(pdhcp);
    }
    SendSearchFromOwnSocket();
    return 0;
}

void CSearchDeviceMulticastThread::JoinNewInterfaces() {
    std::lock_guard lock(workerLock);
    if (socket != kNoSocket) {
        AlterMulticastGroupLocked(true);
    }
}

void CSearchDeviceMulticastThread::SendSearchFromOwnSocket() {
    static const boost::asio::ip::udp::endpoint destination(GroupAddress(), kSsdpPort);
    NoteSearch(nullptr);
    WriteLog("SendThread %d : Send Search Device Command  ", Port());
    boost::system::error_code ec;
    SendDatagram(kSsdpSearchText.data(), kSsdpSearchText.size(), destination, ec);
    if (ec) {
        WriteLog("SendThread %d : Send Search Device Error : %s   ", Port(), ec.message().c_str());
    }
}

void CSearchDeviceMulticastThread::SendDatagramNow(
    const void* data, std::size_t size, const boost::asio::ip::udp::endpoint& destination,
    boost::system::error_code& ec) {
    if (searchSocket) {
        searchSocket->SendDatagramNow(data, size, destination, ec);
    } else {
        CSearchDeviceThread::SendDatagramNow(data, size, destination, ec);
    }
}

CSearchDeviceThread::Outcome CSearchDeviceMulticastThread::LastOutcome() {
    if (!searchSocket) {
        return CSearchDeviceThread::LastOutcome();
    }
    Outcome outcome = searchSocket->LastOutcome();
    outcome.listenError = CSearchDeviceThread::LastOutcome().setUpError;
    outcome.searchPort = searchSocket->SearchPort();
    return outcome;
}

void CSearchDeviceMulticastThread::HandleReceive(const char* data, int nReceive,
                                                 const std::string& sender) {
    WriteLog("SendThread %d : Handle Mulitcast Recive Information  ", Port());
    DeviceRecord record;
    const std::shared_ptr<const AttachedNetworks> attached = AttachedNetworksNow();
    ReplySource source = SourceOf(sender);
    const SsdpMessageResult result =
        ReadSsdpMessage(data, nReceive > 0 ? static_cast<std::size_t>(nReceive) : 0, sender.c_str(),
                        *attached, record, &source.hostName);
    if (result != SsdpMessageResult::kDevice) {
        ReportReply(source,
                    result == SsdpMessageResult::kMalformed ? ReplyVerdict::kMalformed
                                                            : ReplyVerdict::kForeign,
                    record);
        return;
    }
    // A repeat clears lastDevice: identical messages in a row alternate.
    if (!TakeIfNewDevice(record, true)) {
        WriteLog(
            "SendThread %d : Handle Mulitcast Recive Information Fail : Old Device, type = %d ",
            Port(), record.nType);
        ReportReply(source, ReplyVerdict::kDuplicate, record);
        return;
    }
    WriteLog("SendThread %d : Handle Mulitcast Recive Information Success, type = %d ", Port(),
             record.nType);
    HandFoundDevice(record, source);
}
