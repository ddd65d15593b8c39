// SPDX-License-Identifier: MIT
#include "platform/system/Sockets.h"

#include <fcntl.h>
#include <linux/sock_diag.h>
#include <netinet/udp.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/system/SocketCalls.h"

std::error_code socket_calls::LastError() {
    return {errno, std::system_category()};
}

using namespace socket_calls;

namespace {

// The largest payload of one UDP datagram over IPv4.
constexpr std::size_t kMaxUdpPayload = 65507;

// The drop count a datagram carries in its control data (SO_RXQ_OVFL), if any.
bool ReadDropCount(msghdr& header, std::uint32_t& count) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL) {
            std::memcpy(&count, CMSG_DATA(c), sizeof count);
            return true;
        }
    }
    return false;
}

// The datagrams from the first on that have its size, as many as one segmented send takes.
std::span<const std::span<const std::byte>> EqualRun(
    std::span<const std::span<const std::byte>> datagrams) {
    const std::size_t size = datagrams.front().size();
    const std::size_t most =
        std::min(kMaxBatch, size == 0 ? 1 : std::max<std::size_t>(1, kMaxUdpPayload / size));
    std::size_t count = 1;
    while (count < std::min(most, datagrams.size()) && datagrams[count].size() == size) {
        ++count;
    }
    return datagrams.first(count);
}

// Datagrams of one size as one send that the system parts again for the receiver (UDP_SEGMENT),
// so that they cross the network stack once; false when it cannot (too large, not supported).
bool SendSegmented(int fd, sockaddr_in& address, std::span<const std::span<const std::byte>> run) {
    std::array<iovec, kMaxBatch> pieces{};
    for (std::size_t i = 0; i < run.size(); ++i) {
        pieces[i] = {const_cast<std::byte*>(run[i].data()), run[i].size()};
    }
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(std::uint16_t))> control{};
    msghdr header{};
    header.msg_name = &address;
    header.msg_namelen = sizeof address;
    header.msg_iov = pieces.data();
    header.msg_iovlen = run.size();
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    cmsghdr* segment = CMSG_FIRSTHDR(&header);
    segment->cmsg_level = SOL_UDP;
    segment->cmsg_type = UDP_SEGMENT;
    segment->cmsg_len = CMSG_LEN(sizeof(std::uint16_t));
    const auto size = static_cast<std::uint16_t>(run.front().size());
    std::memcpy(CMSG_DATA(segment), &size, sizeof size);
    ssize_t sent = -1;
    do {
        sent = ::sendmsg(fd, &header, 0);
    } while (sent < 0 && errno == EINTR);
    return sent >= 0;
}

// Datagrams one by one, many per call (sendmmsg); how many went out before the first failure.
std::size_t SendEach(int fd, sockaddr_in& address,
                     std::span<const std::span<const std::byte>> datagrams, std::error_code& ec) {
    std::array<mmsghdr, kMaxBatch> headers{};
    std::array<iovec, kMaxBatch> pieces{};
    std::size_t done = 0;
    while (done < datagrams.size()) {
        const std::size_t count = std::min(datagrams.size() - done, kMaxBatch);
        for (std::size_t i = 0; i < count; ++i) {
            const std::span<const std::byte> datagram = datagrams[done + i];
            pieces[i] = {const_cast<std::byte*>(datagram.data()), datagram.size()};
            headers[i].msg_hdr = {};
            headers[i].msg_hdr.msg_name = &address;
            headers[i].msg_hdr.msg_namelen = sizeof address;
            headers[i].msg_hdr.msg_iov = &pieces[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
        // A failure after the first datagram ends the call early; the next call reports it.
        const int sent = ::sendmmsg(fd, headers.data(), static_cast<unsigned>(count), 0);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0) {
            ec = LastError();
            break;
        }
        done += static_cast<std::size_t>(sent);
    }
    return done;
}

}  // namespace

SocketHandle OpenUdpSocket(std::error_code& ec) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    ec = fd < 0 ? LastError() : std::error_code();
    return fd < 0 ? kNoSocket : fd;
}

void CloseUdpSocket(SocketHandle handle) {
    if (handle != kNoSocket) {
        ::close(Native(handle));
    }
}

SocketHandle DuplicateUdpSocket(SocketHandle handle, std::error_code& ec) {
    const int fd = ::fcntl(Native(handle), F_DUPFD_CLOEXEC, 0);
    ec = fd < 0 ? LastError() : std::error_code();
    return fd < 0 ? kNoSocket : fd;
}

void WakeUdpReceivers(SocketHandle handle) {
    // Closing alone would leave a receive on another handle of the socket waiting.
    ::shutdown(Native(handle), SHUT_RDWR);
}

std::uint32_t GroupListenAddress(std::uint32_t group) {
    return group;
}

PortRange FreePortRange() {
    PortRange range{32768, 60999};  // Linux's default
    std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
    PortRange read;
    if (in >> read.first >> read.last && read.first > 0 && read.first <= read.last &&
        read.last <= 65535) {
        range = read;
    }
    return range;
}

int SetReceiveBuffer(SocketHandle handle, int bytes, bool force) {
    // SO_RCVBUFFORCE needs CAP_NET_ADMIN; without it SO_RCVBUF caps at net.core.rmem_max.
    if (!force || SetOption(handle, SOL_SOCKET, SO_RCVBUFFORCE, bytes)) {
        SetOption(handle, SOL_SOCKET, SO_RCVBUF, bytes);
    }
    return IntOption(handle, SOL_SOCKET, SO_RCVBUF);
}

bool CountReceiveDrops(SocketHandle handle) {
    return !SetOption(handle, SOL_SOCKET, SO_RXQ_OVFL, 1);
}

bool ReadReceiveDrops(SocketHandle handle, std::uint32_t& count) {
    std::array<std::uint32_t, SK_MEMINFO_VARS> info{};
    socklen_t size = sizeof info;
    if (::getsockopt(Native(handle), SOL_SOCKET, SO_MEMINFO, info.data(), &size) != 0 ||
        size <= SK_MEMINFO_DROPS * sizeof(std::uint32_t)) {
        return false;
    }
    count = info[SK_MEMINFO_DROPS];
    return true;
}

std::error_code SendUdp(SocketHandle handle, std::span<const std::byte> data, Ipv4Endpoint to,
                        bool wait) {
    const sockaddr_in address = ToSockaddr(to);
    const ssize_t sent = ::sendto(Native(handle), data.data(), data.size(), wait ? 0 : MSG_DONTWAIT,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent < 0 ? LastError() : std::error_code();
}

std::size_t SendUdpBatch(SocketHandle handle, std::span<const std::span<const std::byte>> datagrams,
                         Ipv4Endpoint to, std::error_code& ec) {
    sockaddr_in address = ToSockaddr(to);
    ec.clear();
    std::size_t done = 0;
    while (done < datagrams.size() && !ec) {
        const std::span<const std::span<const std::byte>> run = EqualRun(datagrams.subspan(done));
        if (run.size() > 1 && SendSegmented(Native(handle), address, run)) {
            done += run.size();
        } else {
            done += SendEach(Native(handle), address, run, ec);
        }
    }
    return done;
}

ReceiveBatch ReceiveUdpBatch(SocketHandle handle, std::span<DatagramSlot> slots, int timeoutMs) {
    ReceiveBatch batch;
    if (timeoutMs > 0) {
        pollfd wait = {Native(handle), POLLIN, 0};
        int ready = -1;
        do {
            ready = ::poll(&wait, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            batch.timedOut = true;
            return batch;
        }
    }
    const std::size_t count = std::min(slots.size(), kMaxBatch);
    std::array<mmsghdr, kMaxBatch> headers{};
    std::array<iovec, kMaxBatch> pieces{};
    std::array<sockaddr_in, kMaxBatch> senders{};
    using Control = std::array<char, CMSG_SPACE(sizeof(std::uint32_t))>;
    std::array<Control, kMaxBatch> controls{};
    for (std::size_t i = 0; i < count; ++i) {
        pieces[i] = {slots[i].buffer, slots[i].capacity};
        msghdr& header = headers[i].msg_hdr;
        header.msg_name = &senders[i];
        header.msg_namelen = sizeof senders[i];
        header.msg_iov = &pieces[i];
        header.msg_iovlen = 1;
        header.msg_control = controls[i].data();
        header.msg_controllen = controls[i].size();
    }
    int received = -1;
    do {
        // MSG_TRUNC: each length is the datagram's whole length, so one that did not fit shows.
        received =
            ::recvmmsg(Native(handle), headers.data(), static_cast<unsigned>(count),
                       MSG_WAITFORONE | MSG_TRUNC | (timeoutMs == 0 ? MSG_DONTWAIT : 0), nullptr);
    } while (received < 0 && errno == EINTR);
    if (received < 0 && timeoutMs == 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        batch.timedOut = true;
        return batch;
    }
    if (received < 0) {
        batch.error = LastError();
        return batch;
    }
    for (int i = 0; i < received; ++i) {
        msghdr& header = headers[i].msg_hdr;
        // A socket shut down under the wait gives a datagram of no length and no sender.
        if (header.msg_namelen == 0) {
            batch.shutDown = batch.count == 0;
            break;
        }
        DatagramSlot& slot = slots[static_cast<std::size_t>(i)];
        slot.length = headers[i].msg_len;
        slot.buffer[std::min(slot.length, slot.capacity)] = '\0';
        slot.sender = FromSockaddr(senders[i]);
        batch.dropCountKnown = ReadDropCount(header, batch.dropCount) || batch.dropCountKnown;
        ++batch.count;
    }
    batch.shutDown = batch.shutDown || received == 0;
    return batch;
}
