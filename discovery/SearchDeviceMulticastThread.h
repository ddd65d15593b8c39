// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "discovery/SearchDeviceThread.h"
#include "discovery/SpinLock.h"

// Finds devices with SSDP on the private group: listens on port 1900 for announcements and
// replies, and sends the M-SEARCH whenever asked.
class CSearchDeviceMulticastThread : public CSearchDeviceThread {
public:
    CSearchDeviceMulticastThread() = default;
    ~CSearchDeviceMulticastThread() override = default;

    bool CreateWorkThread() override;
    // Leaves the group, then the base steps.
    void Exit() override;
    int SendSearch(const unsigned char* pdhcp) override;
    void HandleReceive(const char* data, int nReceive, const std::string& sender) override;
    SearchKind Kind() const override { return SearchKind::kGroup; }
    void SetAttachedNetworks(std::shared_ptr<const AttachedNetworks> attached) override;

    // Joins (true) or leaves (false) the group on the default interface; never fails outward.
    void AlterMulticastGroup(bool join);

protected:
    // AlterMulticastGroup with the worker lock already held (used inside the socket set-up).
    void AlterMulticastGroupLocked(bool join);

private:
    std::shared_ptr<const AttachedNetworks> AttachedNetworksNow();

    // Set on the user-interface thread now and then, read for every message; none until the
    // coordinator sets them, and then LOCATION never names another host.
    CSpinLock attachedLock;
    std::shared_ptr<const AttachedNetworks> attachedNetworks =
        std::make_shared<const AttachedNetworks>();
};
