// SPDX-License-Identifier: MIT
// The peer of scan_burst.sh: as little as a program can do to hear a burst of replies. It
// binds port 67 with the receive buffer a process gets without privilege, broadcasts the
// query once and takes the replies with recvmmsg, 64 a call, keeping only their senders; then
// prints the figures of discovery_scan_burst (complete_ms, last_reply_ms, found: distinct
// senders) on standard error. Used inside a test LAN only.
//   discovery_bare_receiver EXPECTED_DEVICES TIMEOUT_MS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "tests/bench/discovery/BurstArguments.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 64;
constexpr int kSize = 1024;
constexpr int kQuietMs = 300;
// What SO_RCVBUF gives a process without privilege on a stock kernel (net.core.rmem_max).
constexpr int kStockReceiveBuffer = 212992;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    BurstArguments arguments;
    if (const int status = ReadBurstArguments(argc, argv, "discovery_bare_receiver", arguments)) {
        return status;
    }
    const std::size_t expected = arguments.expected;
    const auto timeout = arguments.timeout;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kStockReceiveBuffer, sizeof kStockReceiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kBroadcastLocalPort);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("discovery_bare_receiver: port 67");
        return 1;
    }
    static char buffers[kBatch][kSize];
    mmsghdr headers[kBatch] = {};
    iovec pieces[kBatch] = {};
    sockaddr_in senders[kBatch] = {};
    std::vector<std::uint32_t> heard;
    heard.reserve(expected * 2);

    const BroadcastDatagram query = BuildBroadcastQuery();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kBroadcastDevicePort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const Clock::time_point searchAt = Clock::now();
    ::sendto(fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    Clock::time_point last = searchAt;
    while (Clock::now() - searchAt < timeout) {
        pollfd wait = {fd, POLLIN, 0};
        if (::poll(&wait, 1, kQuietMs) <= 0) {
            if (!heard.empty()) {
                break;  // quiet: the burst is over
            }
            continue;
        }
        for (int i = 0; i < kBatch; ++i) {
            pieces[i] = {buffers[i], kSize};
            headers[i].msg_hdr = {};
            headers[i].msg_hdr.msg_name = &senders[i];
            headers[i].msg_hdr.msg_namelen = sizeof senders[i];
            headers[i].msg_hdr.msg_iov = &pieces[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
        const int received = ::recvmmsg(fd, headers, kBatch, MSG_DONTWAIT, nullptr);
        for (int i = 0; i < received; ++i) {
            if (headers[i].msg_len == kBroadcastDatagramSize &&
                static_cast<unsigned char>(buffers[i][0]) == kBroadcastReplyByte) {
                heard.push_back(senders[i].sin_addr.s_addr);
            }
        }
        if (received > 0) {
            last = Clock::now();
        }
    }
    std::sort(heard.begin(), heard.end());
    const std::size_t found =
        static_cast<std::size_t>(std::unique(heard.begin(), heard.end()) - heard.begin());
    std::fprintf(stderr, "complete_ms=%.1f last_reply_ms=%.1f found=%zu handovers=%zu\n",
                 found >= expected ? Ms(last - searchAt) : -1.0, Ms(last - searchAt), found,
                 heard.size());
    ::close(fd);
    return 0;
}
