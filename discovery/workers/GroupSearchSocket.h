// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>

#include "discovery/workers/SearchDeviceThread.h"

class CSearchDeviceMulticastThread;

// The group search's own socket, on a free port as SSDP clients send from. Port 1900 is shared
// with other SSDP programs, and the system hands a datagram sent to this host's port 1900 to
// one of the sockets bound there only: the answers to a search sent from it reach whichever
// socket the system prefers. Sent from here, they come back here alone.
//
// It sends the search out of every interface with an IPv4 address, once each, and hands what
// it hears to the group worker's reader (whose repeat check, log lines and hand-over it
// shares). It joins no group. The lines of its own receive loop carry the port it got; until
// it has one, and for its search, they carry the group worker's.
class CGroupSearchSocket : public CSearchDeviceThread {
public:
    explicit CGroupSearchSocket(CSearchDeviceMulticastThread& owner);

    // The first time on a free port; a restart binds that port again.
    bool CreateWorkThread() override;
    int SendSearch(const unsigned char* pdhcp) override;
    // The group worker's, which the answers go through.
    void ResetLastDevice() override;
    void HandleReceive(const char* data, int nReceive, const std::string& sender) override;
    SearchKind Kind() const override { return SearchKind::kGroup; }

    // Sets the socket up for the first time, named after the group worker.
    void Start();
    // The port it got; 0 before.
    int SearchPort() const { return hasOwnPort ? Port() : 0; }

private:
    CSearchDeviceMulticastThread& owner;
    std::atomic<bool> hasOwnPort{false};
};
