// SPDX-License-Identifier: MIT
#include "discovery/workers/GroupSearchSocket.h"

#include "discovery/log/Log.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/LocalInterfaces.h"

namespace {

const boost::asio::ip::udp::endpoint& GroupDestination() {
    static const boost::asio::ip::udp::endpoint destination(
        boost::asio::ip::make_address_v4(kSsdpGroupAddress), kSsdpPort);
    return destination;
}

}  // namespace

CGroupSearchSocket::CGroupSearchSocket(CSearchDeviceMulticastThread& owner) : owner(owner) {}

void CGroupSearchSocket::Start() {
    nPort = owner.Port();
    if (CreateWorkThread()) {
        WriteLog("SendThread %d : Group Search Socket Port : %d  ", owner.Port(), Port());
    }
}

bool CGroupSearchSocket::CreateWorkThread() {
    const bool created = CreateSocketAndThread({
        .createLogFormat = "SendThread %d : Create Group Search Socket  ",
        .bindPort = hasOwnPort ? Port() : 0,
    });
    hasOwnPort = hasOwnPort || created;
    return created;
}

int CGroupSearchSocket::SendSearch(const unsigned char* /*pdhcp*/) {
    NoteSearch(nullptr);
    const LocalInterfaceList local = ListLocalInterfaces();
    const std::vector<GroupInterface> interfaces = GroupInterfaces(local.interfaces);
    // Limited to named interfaces of which none can take it: nothing to send.
    if (interfaces.empty() && !SearchesEveryInterface()) {
        return 0;
    }
    const int port = owner.Port();
    WriteLog("SendThread %d : Send Search Device Command  ", port);
    bool anySent = false;
    boost::system::error_code lastError;
    const auto send = [&](std::uint32_t through) {
        boost::system::error_code ec;
        SendDatagramThrough(through, kSsdpSearchText.data(), kSsdpSearchText.size(),
                            GroupDestination(), ec);
        if (!ec) {
            anySent = true;
        } else {
            lastError = ec;
            WriteLog("SendThread %d : Send Search Device Error : %s   ", port,
                     ec.message().c_str());
        }
    };
    // Without a list of the interfaces, where the routing table sends it.
    if (interfaces.empty()) {
        send(0);
    }
    for (const GroupInterface& i : interfaces) {
        WriteLog("SendThread %d : Send Search Device Command Through %s %s  ", port, i.name.c_str(),
                 DottedIPv4(i.address).c_str());
        send(i.address);
    }
    std::lock_guard lock(workerLock);
    outcome.sent = anySent;
    // Out of any interface is out; the last failure says why not when none took it.
    outcome.sendError =
        anySent ? std::error_code() : std::error_code(lastError.value(), std::system_category());
    return 0;
}

void CGroupSearchSocket::ResetLastDevice() {
    owner.ResetLastDevice();
}

void CGroupSearchSocket::HandleReceive(const char* data, int nReceive, const std::string& sender) {
    owner.HandleReceive(data, nReceive, sender);
}
