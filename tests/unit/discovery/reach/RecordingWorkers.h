// SPDX-License-Identifier: MIT
// Search workers that keep what they are given to send instead of sending it (no socket is
// opened), so that the direct asking is seen without the network.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"

struct RecordedDatagram {
    std::string bytes;
    std::uint32_t address;  // host byte order
    unsigned short port;
    bool operator==(const RecordedDatagram&) const = default;
};

// busy: how many sends in a row find the send buffer full first; refused: every send fails.
template <typename Worker>
class CRecording : public Worker {
public:
    void SendDatagramNow(const void* data, std::size_t size,
                         const boost::asio::ip::udp::endpoint& destination,
                         boost::system::error_code& ec) override {
        std::lock_guard guard(lock);
        ec = {};
        if (busy > 0) {
            --busy;
            ec = boost::asio::error::would_block;
        } else if (refused) {
            ec = boost::asio::error::network_unreachable;
        } else {
            sent.push_back({std::string(static_cast<const char*>(data), size),
                            destination.address().to_v4().to_uint(), destination.port()});
        }
    }

    std::vector<RecordedDatagram> Sent() {
        std::lock_guard guard(lock);
        return sent;
    }
    void Busy(int times) {
        std::lock_guard guard(lock);
        busy = times;
    }
    void Refuse() {
        std::lock_guard guard(lock);
        refused = true;
    }

private:
    std::mutex lock;
    std::vector<RecordedDatagram> sent;
    int busy = 0;
    bool refused = false;
};

using CRecordingBroadcast = CRecording<CSearchDeviceBroadcastThread>;
using CRecordingGroup = CRecording<CSearchDeviceMulticastThread>;
