// SPDX-License-Identifier: MIT
#pragma once

#include "discovery/workers/SearchDeviceMulticastThread.h"

// The SSDP search once more, from a socket bound to one local IPv4 address and a port of its
// own; reads the replies that come back there. Joins no group, so announcements reach the SSDP
// worker instead. A taken port is retried on the following ones (at most 20 in its life).
class CSearchDeviceMultiCommandThead : public CSearchDeviceMulticastThread {
public:
    CSearchDeviceMultiCommandThead() : CSearchDeviceMulticastThread(OwnSocketOnly{}) {}

    bool CreateWorkThread() override;
    // The base steps, logged in the ordinary form; no group to leave.
    void Exit() override;
    SearchKind Kind() const override { return SearchKind::kInterface; }
};
