// SPDX-License-Identifier: MIT
#include "discovery/SearchDeviceMulticastThread.h"

#include "discovery/DeviceHandOver.h"
#include "discovery/Log.h"
#include "discovery/SearchInterfaces.h"
#include "discovery/SsdpMessageReader.h"
#include "discovery/SsdpProtocol.h"

namespace {

const boost::asio::ip::address_v4& GroupAddress() {
    static const boost::asio::ip::address_v4 group =
        boost::asio::ip::make_address_v4(kSsdpGroupAddress);
    return group;
}

}  // namespace

bool CSearchDeviceMulticastThread::CreateWorkThread() {
    return CreateSocketAndThread({
        .createLogFormat = kCreateLogFormat,
        .shareAddress = true,
        .afterOpen = [this] { AlterMulticastGroupLocked(true); },
        .retryOnFailure = true,
    });
}

void CSearchDeviceMulticastThread::Exit() {
    AlterMulticastGroup(false);
    CSearchDeviceThread::Exit();
}

void CSearchDeviceMulticastThread::AlterMulticastGroup(bool join) {
    std::lock_guard lock(workerLock);
    AlterMulticastGroupLocked(join);
}

void CSearchDeviceMulticastThread::AlterMulticastGroupLocked(bool join) {
    const std::error_code ec = AlterGroupMembership(socket, GroupAddress().to_uint(), join);
    if (ec) {
        WriteLog("SendThread %d : Alter Device Mulitcast Group Error : %s  \r\n", Port(),
                 ec.message().c_str());
    } else if (join) {
        WriteLog("SendThread %d : Add To Multicast Group Info ", Port());
    } else {
        WriteLog("SendThread %d : Leave To Multicast Group Info ", Port());
    }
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

int CSearchDeviceMulticastThread::SendSearch(const unsigned char* /*pdhcp*/) {
    static const boost::asio::ip::udp::endpoint destination(GroupAddress(), kSsdpPort);
    NoteSearch(nullptr);
    // Interfaces limited to ones the unbound socket's search would not leave through: the
    // per-address searches of the named interfaces send it instead.
    if (strIP.empty() && !SearchesRouteTo(destination.address().to_v4().to_uint())) {
        return 0;
    }
    WriteLog("SendThread %d : Send Search Device Command  ", Port());
    boost::system::error_code ec;
    SendDatagram(kSsdpSearchText.data(), kSsdpSearchText.size(), destination, ec);
    if (ec) {
        WriteLog("SendThread %d : Send Search Device Error : %s   ", Port(), ec.message().c_str());
    }
    return 0;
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
