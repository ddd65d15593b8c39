// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "discovery/log/SpinLock.h"
#include "discovery/workers/GroupSearchSocket.h"
#include "discovery/workers/SearchDeviceThread.h"
#include "discovery/workers/SearchInterfaces.h"

// Finds devices with SSDP on the private group: hears the devices' announcements on port 1900
// (joined on every interface with an IPv4 address) and sends the M-SEARCH whenever asked,
// from a socket of its own whose answers come back to it alone (CGroupSearchSocket).
class CSearchDeviceMulticastThread : public CSearchDeviceThread {
public:
    CSearchDeviceMulticastThread();
    ~CSearchDeviceMulticastThread() override = default;

    // The search socket the first time, then the socket that hears the group.
    bool CreateWorkThread() override;
    // Leaves the group, then the base steps; the search socket closes too unless the receive
    // loop sets its own socket up again.
    void Exit() override;
    int SendSearch(const unsigned char* pdhcp) override;
    void HandleReceive(const char* data, int nReceive, const std::string& sender) override;
    SearchKind Kind() const override { return SearchKind::kGroup; }
    void SetAttachedNetworks(std::shared_ptr<const AttachedNetworks> attached) override;
    // From the search socket, so that the answer comes back to it.
    void SendDatagramNow(const void* data, std::size_t size,
                         const boost::asio::ip::udp::endpoint& destination,
                         boost::system::error_code& ec) override;
    // The search socket's set-up and search; the group's socket's set-up as listenError.
    Outcome LastOutcome() override;

    // Joins (true) the group on every interface with an IPv4 address that it is no member on
    // yet (the default interface when they cannot be listed), or leaves (false) it on each;
    // never fails outward.
    void AlterMulticastGroup(bool join);

protected:
    // For the per-interface worker: it searches from its own socket and hears no group.
    struct OwnSocketOnly {};
    explicit CSearchDeviceMulticastThread(OwnSocketOnly);

    // AlterMulticastGroup with the worker lock already held (used inside the socket set-up).
    void AlterMulticastGroupLocked(bool join);
    // The M-SEARCH from this worker's own socket, where the routing table sends it.
    void SendSearchFromOwnSocket();
    // Before each search: the group on the interfaces that came since the last join, as the
    // coordinator gives new addresses their workers.
    void JoinNewInterfaces();
    bool IsMemberOn(const GroupInterface& i) const;  // under the worker lock

private:
    // Null in the per-interface worker. Lives as long as this worker: its detached receive
    // thread hands what it hears to this one.
    std::unique_ptr<CGroupSearchSocket> searchSocket;
    std::atomic<bool> searchSocketStarted{false};
    // The interfaces the socket that hears the group joined it on; under the worker lock.
    std::vector<GroupInterface> memberOf;

    std::shared_ptr<const AttachedNetworks> AttachedNetworksNow();

    // Set on the user-interface thread now and then, read for every message; none until the
    // coordinator sets them, and then LOCATION never names another host.
    CSpinLock attachedLock;
    std::shared_ptr<const AttachedNetworks> attachedNetworks =
        std::make_shared<const AttachedNetworks>();
};
