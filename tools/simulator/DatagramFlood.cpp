// SPDX-License-Identifier: MIT
#include "tools/simulator/DatagramFlood.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/Sockets.h"
#include "tools/simulator/DeviceMessages.h"
#include "tools/simulator/Target.h"

namespace {

using Clock = std::chrono::steady_clock;

// Datagrams handed to the system at once: the pace is kept per batch, so that a high rate
// costs one clock reading and one system call per batch, not per datagram.
constexpr long kBatch = 64;
constexpr int kSendBufferBytes = 4 << 20;
constexpr auto kIdle = std::chrono::microseconds(100);

// Datagrams first to first + size - 1, each with identity "<id>-<n>".
void BuildBatch(const SimulatorOptions& options, long first, long size,
                std::vector<std::string>& datagrams) {
    const SimulatedDevice& device = options.devices.front();
    SimulatedDevice numbered = device;
    datagrams.resize(static_cast<std::size_t>(size));
    for (long i = 0; i < size; ++i) {
        numbered.id = device.id + "-" + std::to_string(first + i);
        datagrams[static_cast<std::size_t>(i)] =
            options.sendKind == "ssdp"
                ? BuildSsdpReply(numbered, DeviceFault::kNone)
                : BuildBroadcastAnswer(numbered, options.broadcastType, DeviceFault::kNone);
    }
}

// Sends every datagram, each that fails counted and passed over.
void SendBatch(SocketHandle socket, const std::vector<std::string>& datagrams, Ipv4Endpoint to,
               FloodResult& result) {
    std::vector<std::span<const std::byte>> pieces;
    for (const std::string& datagram : datagrams) {
        pieces.push_back(std::as_bytes(std::span(datagram.data(), datagram.size())));
    }
    std::span<const std::span<const std::byte>> left(pieces);
    while (!left.empty()) {
        std::error_code ec;
        const std::size_t sent = SendUdpBatch(socket, left, to, ec);
        result.sent += static_cast<long>(sent);
        left = left.subspan(sent);
        if (ec) {
            ++result.errors;
            left = left.subspan(1);
        }
    }
}

// The flood's start on the steady clock: options.floodStartMs on the wall clock, or now. A
// sender that starts late sends what is due at once, and its time counts from there.
Clock::time_point FloodStart(const SimulatorOptions& options) {
    const Clock::time_point now = Clock::now();
    if (options.floodStartMs <= 0) {
        return now;
    }
    const std::chrono::system_clock::time_point wall{
        std::chrono::milliseconds(options.floodStartMs)};
    return now +
           std::chrono::duration_cast<Clock::duration>(wall - std::chrono::system_clock::now());
}

}  // namespace

bool RunDatagramFlood(const SimulatorOptions& options, FloodResult& result, std::string& error) {
    boost::asio::ip::udp::endpoint target;
    if (!ParseTarget(options.target, target)) {
        error = "bad --to " + options.target;
        return false;
    }
    const std::optional<std::uint32_t> local = ParseDottedQuad(options.devices.front().address);
    if (!local) {
        error = "bad device address " + options.devices.front().address;
        return false;
    }
    std::error_code ec;
    const SocketHandle socket = OpenUdpSocket(ec);
    if (!ec) {
        ec = BindUdp(socket, {*local, 0});
    }
    if (ec) {
        CloseUdpSocket(socket);
        error = "flood socket: " + ec.message();
        return false;
    }
    SetSendBuffer(socket, kSendBufferBytes);
    const Ipv4Endpoint to{target.address().to_v4().to_uint(), target.port()};
    std::vector<std::string> datagrams;
    const Clock::time_point start = FloodStart(options);
    std::this_thread::sleep_until(start);
    long next = 0;
    while (next < options.floodCount) {
        // Datagram n is due n / rate seconds after the start.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const long due = std::min(options.floodCount,
                                  static_cast<long>(elapsed * double(options.floodRate)) + 1);
        if (due <= next) {
            std::this_thread::sleep_for(kIdle);
            continue;
        }
        const long size = std::min(kBatch, due - next);
        BuildBatch(options, next, size, datagrams);
        SendBatch(socket, datagrams, to, result);
        next += size;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    CloseUdpSocket(socket);
    return true;
}
