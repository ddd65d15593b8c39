// SPDX-License-Identifier: MIT
#include "tools/simulator/DatagramFlood.h"

#include <chrono>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "discovery/BroadcastProtocol.h"
#include "tools/simulator/DeviceMessages.h"
#include "tools/simulator/Target.h"

namespace ip = boost::asio::ip;

bool RunDatagramFlood(const SimulatorOptions& options, FloodResult& result, std::string& error) {
    ip::udp::endpoint to;
    if (!ParseTarget(options.target, to)) {
        error = "bad --to " + options.target;
        return false;
    }
    boost::asio::io_context io;
    ip::udp::socket socket(io);
    boost::system::error_code ec;
    const SimulatedDevice& device = options.devices.front();
    const bool ssdp = options.sendKind == "ssdp";
    socket.open(ip::udp::v4(), ec);
    if (!ec) {
        socket.bind({ip::make_address_v4(device.address, ec), 0}, ec);
    }
    if (ec) {
        error = "flood socket: " + ec.message();
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto interval = std::chrono::duration<double>(1.0 / double(options.floodRate));
    SimulatedDevice numbered = device;
    for (long n = 0; n < options.floodCount; ++n) {
        numbered.id = device.id + "-" + std::to_string(n);
        const std::string datagram =
            ssdp ? BuildSsdpReply(numbered, DeviceFault::kNone)
                 : BuildBroadcastAnswer(numbered, options.broadcastType, DeviceFault::kNone);
        const auto due = start + std::chrono::duration_cast<Clock::duration>(interval * double(n));
        if (Clock::now() < due) {
            std::this_thread::sleep_until(due);
        }
        socket.send_to(boost::asio::buffer(datagram), to, 0, ec);
        ++(ec ? result.errors : result.sent);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return true;
}
