// SPDX-License-Identifier: MIT
#include "platform/system/SocketPassing.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/system/SocketCalls.h"

using namespace socket_calls;

namespace {

// Room for more descriptors than the one expected, so that extra ones are seen and closed
// rather than cut off.
constexpr std::size_t kMostDescriptors = 4;

bool WaitReadable(int fd, int timeoutMs) {
    pollfd wait = {fd, POLLIN, 0};
    int ready = -1;
    do {
        ready = ::poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

std::vector<int> ReceivedDescriptors(msghdr& header) {
    std::vector<int> descriptors;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            descriptors.push_back(fd);
        }
    }
    return descriptors;
}

}  // namespace

std::error_code PassSocket(SocketHandle channel, SocketHandle socket, int error) {
    std::int32_t number = error;
    iovec piece = {&number, sizeof number};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
    msghdr header{};
    header.msg_iov = &piece;
    header.msg_iovlen = 1;
    if (socket != kNoSocket) {
        header.msg_control = control.data();
        header.msg_controllen = control.size();
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        const int fd = Native(socket);
        std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
    }
    ssize_t sent = -1;
    do {
        sent = ::sendmsg(Native(channel), &header, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? LastError() : std::error_code();
}

PassedSocket ReceivePassedSocket(SocketHandle channel, int timeoutMs) {
    PassedSocket passed;
    if (!WaitReadable(Native(channel), timeoutMs)) {
        return passed;
    }
    std::int32_t number = 0;
    iovec piece = {&number, sizeof number};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int) * kMostDescriptors)> control{};
    msghdr header{};
    header.msg_iov = &piece;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    ssize_t received = -1;
    do {
        received = ::recvmsg(Native(channel), &header, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        return passed;
    }
    const std::vector<int> descriptors = ReceivedDescriptors(header);
    const bool whole = received == static_cast<ssize_t>(sizeof number) &&
                       (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0;
    if (!whole || descriptors.size() != (number == 0 ? 1u : 0u)) {
        for (const int fd : descriptors) {
            ::close(fd);
        }
        return passed;
    }
    passed.answered = true;
    passed.error = number;
    passed.socket = descriptors.empty() ? kNoSocket : descriptors.front();
    return passed;
}
