// SPDX-License-Identifier: MIT
#include "discovery/workers/SearchDeviceBroadcastThread.h"

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/BroadcastReplyReader.h"
#include "discovery/workers/DirectedBroadcast.h"
#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/Ipv4Text.h"

namespace {

const boost::asio::ip::udp::endpoint& QueryDestination() {
    static const boost::asio::ip::udp::endpoint destination(
        boost::asio::ip::address_v4::broadcast(), kBroadcastDevicePort);
    return destination;
}

}  // namespace

bool CSearchDeviceBroadcastThread::CreateWorkThread() {
    return CreateSocketAndThread({
        .createLogFormat = "SendThread %d : Create Search Device Work Thread ",
        .port67 = true,
    });
}

int CSearchDeviceBroadcastThread::SendSearch(const unsigned char* pdhcp) {
    NoteSearch(pdhcp);
    // Interfaces limited to ones the limited broadcast would not leave through: their own
    // broadcast addresses only.
    if (!SearchesRouteTo(QueryDestination().address().to_v4().to_uint())) {
        if (pdhcp != nullptr) {
            SendDirectedBroadcasts(pdhcp);
        }
        return 0;
    }
    WriteLog("SendThread %d : Send Broadcast Search Command  ", Port());
    boost::system::error_code ec = boost::asio::error::invalid_argument;
    if (pdhcp != nullptr) {
        SendDatagram(pdhcp, kBroadcastDatagramSize, QueryDestination(), ec);
    }
    if (ec) {
        WriteLog("SendThread %d : Send Broadcast Search Error : %s   ", Port(),
                 ec.message().c_str());
    }
    if (pdhcp != nullptr) {
        SendDirectedBroadcasts(pdhcp);
    }
    return 0;
}

// The limited broadcast leaves through the default route's interface only; each local
// network's own broadcast address reaches the others too.
void CSearchDeviceBroadcastThread::SendDirectedBroadcasts(const unsigned char* pdhcp) {
    for (const std::uint32_t address : LocalDirectedBroadcastAddresses()) {
        WriteLog("SendThread %d : Send Broadcast Search Command To %s  ", Port(),
                 DottedIPv4(address).c_str());
        boost::system::error_code ec;
        SendDatagram(pdhcp, kBroadcastDatagramSize,
                     {boost::asio::ip::address_v4(address), kBroadcastDevicePort}, ec);
        if (ec) {
            WriteLog("SendThread %d : Send Broadcast Search Error : %s   ", Port(),
                     ec.message().c_str());
        }
    }
}

void CSearchDeviceBroadcastThread::HandleReceive(const char* data, int nReceive,
                                                 const std::string& sender) {
    DeviceRecord record;
    ReplySource source = SourceOf(sender);
    const BroadcastReplyResult result =
        ReadBroadcastReply(reinterpret_cast<const unsigned char*>(data),
                           nReceive > 0 ? static_cast<std::size_t>(nReceive) : 0, sender.c_str(),
                           record, &source.hostName);
    if (result == BroadcastReplyResult::kWrongSize) {
        ReportReply(source, ReplyVerdict::kForeign, record);
        return;
    }
    WriteLog("SendThread %d : Handle Broadcast Recive Information  ", Port());
    if (result == BroadcastReplyResult::kNotDevice) {
        WriteLog("SendThread %d : Recive IP : %s is not Device ", Port(), sender.c_str());
        ReportReply(source, ReplyVerdict::kForeign, record);
        return;
    }
    // A repeat keeps lastDevice: the same device is handed over once per search.
    if (!TakeIfNewDevice(record, false)) {
        WriteLog("SendThread %d : Handle Broadcast Recive Information Fail ", Port());
        ReportReply(source, ReplyVerdict::kDuplicate, record);
        return;
    }
    WriteLog("SendThread %d : Handle Broadcast Recive Information Success ", Port());
    HandFoundDevice(record, source);
}
