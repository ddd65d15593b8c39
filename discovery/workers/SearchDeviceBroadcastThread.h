// SPDX-License-Identifier: MIT
#pragma once

#include "discovery/workers/SearchDeviceThread.h"

// Finds devices with the 148-byte query broadcast to 255.255.255.255:68 from port 67.
class CSearchDeviceBroadcastThread : public CSearchDeviceThread {
public:
    CSearchDeviceBroadcastThread() = default;
    ~CSearchDeviceBroadcastThread() override = default;

    bool CreateWorkThread() override;
    int SendSearch(const unsigned char* pdhcp) override;
    void HandleReceive(const char* data, int nReceive, const std::string& sender) override;
    SearchKind Kind() const override { return SearchKind::kBroadcast; }

private:
    void SendDirectedBroadcasts(const unsigned char* pdhcp);
};
