// SPDX-License-Identifier: MIT
// The observer of scan_watch.sh: runs a program and stamps, with the kernel's clock, the first
// query it sends (a UDP datagram to port 68 or 1900 leaving through INTERFACE, seen by a packet
// socket) and every line it writes (its standard output is a packet-ordered local socket whose
// kernel stamps each write as it is made). After SECONDS it interrupts the program (SIGINT) and
// reads what is left. Prints "query NS" and then "NS LINE" for each line, NS in nanoseconds of
// the wall clock; lines of one write share its stamp. Then "reply NS": the first UDP datagram
// that came to the host (not multicast, not broadcast) after the query, the network's share of
// the figures. Needs CAP_NET_RAW; used inside a test LAN.
//   lumisca-line-clock INTERFACE SECONDS PROGRAM [ARGUMENTS...]
#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::int64_t StampOf(msghdr& message) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec stamp{};
            std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            return std::int64_t{stamp.tv_sec} * 1000000000 + stamp.tv_nsec;
        }
    }
    return 0;
}

// One datagram or write with its kernel stamp; its length, 0 at the end, -1 on failure.
ssize_t ReceiveStamped(int fd, char* buffer, std::size_t size, std::int64_t& stamp,
                       sockaddr_ll* link = nullptr) {
    iovec piece{buffer, size};
    alignas(cmsghdr) char control[256];
    msghdr message{};
    message.msg_name = link;
    message.msg_namelen = link != nullptr ? sizeof *link : 0;
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t length = ::recvmsg(fd, &message, MSG_DONTWAIT);
    stamp = length > 0 ? StampOf(message) : 0;
    return length;
}

// The UDP header of an IPv4 UDP datagram; false for any other packet.
bool ReadUdp(const char* packet, ssize_t length, udphdr& udp) {
    if (length < static_cast<ssize_t>(sizeof(iphdr) + sizeof(udphdr))) {
        return false;
    }
    iphdr ip{};
    std::memcpy(&ip, packet, sizeof ip);
    if (ip.version != 4 || ip.protocol != IPPROTO_UDP ||
        length < static_cast<ssize_t>(ip.ihl * 4 + sizeof(udphdr))) {
        return false;
    }
    std::memcpy(&udp, packet + ip.ihl * 4, sizeof udp);
    return true;
}

// A datagram to port 68 or 1900 leaving the host: a query or search.
bool IsQuery(const sockaddr_ll& from, const char* packet, ssize_t length) {
    udphdr udp{};
    return from.sll_pkttype == PACKET_OUTGOING && from.sll_protocol == htons(ETH_P_IP) &&
           ReadUdp(packet, length, udp) && (ntohs(udp.dest) == 68 || ntohs(udp.dest) == 1900);
}

// A UDP datagram sent to this host alone: an answer.
bool IsReply(const sockaddr_ll& from, const char* packet, ssize_t length) {
    udphdr udp{};
    return from.sll_pkttype == PACKET_HOST && from.sll_protocol == htons(ETH_P_IP) &&
           ReadUdp(packet, length, udp);
}

int Fail(const char* what) {
    std::fprintf(stderr, "lumisca-line-clock: %s: %s\n", what, std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INTERFACE SECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int on = 1;
    // Every protocol: the system shows outgoing packets only to such sockets.
    const int wire = ::socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_ALL));
    sockaddr_ll link{};
    link.sll_family = AF_PACKET;
    link.sll_protocol = htons(ETH_P_ALL);
    link.sll_ifindex = static_cast<int>(if_nametoindex(argv[1]));
    if (wire < 0 || link.sll_ifindex == 0 ||
        ::bind(wire, reinterpret_cast<sockaddr*>(&link), sizeof link) != 0 ||
        ::setsockopt(wire, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0) {
        return Fail("packet socket");
    }
    int lines[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, lines) != 0 ||
        ::setsockopt(lines[0], SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0) {
        return Fail("line socket");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(lines[1], STDOUT_FILENO);
        ::close(lines[0]);
        ::close(lines[1]);
        ::close(wire);
        ::execvp(argv[3], argv + 3);
        _exit(127);
    }
    ::close(lines[1]);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const double seconds = std::atof(argv[2]);
    std::int64_t query = 0, reply = 0;
    std::string pending;
    bool interrupted = false, ended = false;
    static char buffer[1 << 16];
    while (!ended) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const double elapsed =
            double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
        if (!interrupted && elapsed >= seconds) {
            ::kill(child, SIGINT);
            interrupted = true;
        }
        // The packets are no longer looked at once the reply is seen.
        pollfd waits[2] = {{reply == 0 ? wire : -1, POLLIN, 0}, {lines[0], POLLIN, 0}};
        ::poll(waits, 2, 20);
        std::int64_t stamp = 0;
        sockaddr_ll from{};
        for (ssize_t length; reply == 0 && (length = ReceiveStamped(wire, buffer, sizeof buffer,
                                                                    stamp, &from)) > 0;) {
            if (query == 0 && IsQuery(from, buffer, length)) {
                query = stamp;
            } else if (query != 0 && IsReply(from, buffer, length)) {
                reply = stamp;
            }
        }
        for (;;) {
            const ssize_t length = ReceiveStamped(lines[0], buffer, sizeof buffer, stamp);
            if (length <= 0) {
                // 0: the program closed its output; EAGAIN: nothing more for now.
                ended = length == 0 || (errno != EAGAIN && errno != EINTR);
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(length));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::printf("%lld %s\n", static_cast<long long>(stamp),
                            pending.substr(0, end).c_str());
                pending.erase(0, end + 1);
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::printf("query %lld\nreply %lld\n", static_cast<long long>(query),
                static_cast<long long>(reply));
    return 0;
}
