// SPDX-License-Identifier: MIT
#include "platform/system/Port67Socket.h"

// Windows lets any user bind port 67: no helper, no privilege.
Port67Helper FindPort67Helper() {
    return {};
}

SocketHandle OpenPort67Socket(std::error_code& ec) {
    return BindPort67Socket(ec);
}
