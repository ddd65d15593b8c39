// SPDX-License-Identifier: MIT
// lumisca-port67: binds the broadcast search's UDP socket to port 67 (shared with programs
// that allow it, broadcast allowed), hands it to the program that started it on descriptor 3
// and ends. It is the one program of Lumisca that holds a privilege (cap_net_bind_service, a
// file capability), so it does one thing: it takes no argument, reads nothing of its
// environment and no file, and links nothing but the C library.
#include <sys/socket.h>
#include <unistd.h>

#include "platform/system/Port67Socket.h"
#include "platform/system/SocketPassing.h"

namespace {

constexpr int kChannel = 3;

// Descriptor 3 must be the local socket pair end that the program passed.
bool IsChannel(int fd) {
    int domain = 0;
    int type = 0;
    socklen_t size = sizeof domain;
    if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX) {
        return false;
    }
    size = sizeof type;
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_SEQPACKET;
}

}  // namespace

int main(int argc, char** /*argv*/) {
    if (argc != 1 || !IsChannel(kChannel)) {
        return 2;
    }
    // Nothing else the starting program left open stays open here.
    ::close_range(kChannel + 1, ~0U, 0);
    std::error_code ec;
    const SocketHandle socket = BindPort67Socket(ec);
    const bool passed = !PassSocket(kChannel, socket, ec.value());
    return passed && !ec ? 0 : 1;
}
