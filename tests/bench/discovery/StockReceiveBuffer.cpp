// SPDX-License-Identifier: MIT
// Preloaded into a benchmark to give its sockets the receive buffer of a stock kernel, whose
// net.core.rmem_max (212992) caps SO_RCVBUF and which refuses SO_RCVBUFFORCE to a process
// without CAP_NET_ADMIN. rmem_max itself cannot be changed inside a network namespace.
#include <dlfcn.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kStockReceiveBufferMax = 212992;

using SetSockOpt = int (*)(int, int, int, const void*, socklen_t);

SetSockOpt RealSetSockOpt() {
    static const auto real = reinterpret_cast<SetSockOpt>(::dlsym(RTLD_NEXT, "setsockopt"));
    return real;
}

}  // namespace

extern "C" int setsockopt(int fd, int level, int name, const void* value, socklen_t size) {
    if (level == SOL_SOCKET && name == SO_RCVBUFFORCE) {
        errno = EPERM;
        return -1;
    }
    if (level == SOL_SOCKET && name == SO_RCVBUF && size == sizeof(int)) {
        int requested = 0;
        std::memcpy(&requested, value, sizeof requested);
        const int capped = std::min(requested, kStockReceiveBufferMax);
        return RealSetSockOpt()(fd, level, name, &capped, sizeof capped);
    }
    return RealSetSockOpt()(fd, level, name, value, size);
}
