// SPDX-License-Identifier: MIT
// Preloaded into a benchmark to give its sockets the buffers of a stock kernel, whose
// net.core.rmem_max and net.core.wmem_max (212992 each) cap SO_RCVBUF and SO_SNDBUF, and which
// refuses SO_RCVBUFFORCE and SO_SNDBUFFORCE to a process without CAP_NET_ADMIN. The limits
// themselves cannot be changed inside a network namespace.
#include <dlfcn.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kStockBufferMax = 212992;

using SetSockOpt = int (*)(int, int, int, const void*, socklen_t);

SetSockOpt RealSetSockOpt() {
    static const auto real = reinterpret_cast<SetSockOpt>(::dlsym(RTLD_NEXT, "setsockopt"));
    return real;
}

}  // namespace

extern "C" int setsockopt(int fd, int level, int name, const void* value, socklen_t size) {
    if (level == SOL_SOCKET && (name == SO_RCVBUFFORCE || name == SO_SNDBUFFORCE)) {
        errno = EPERM;
        return -1;
    }
    if (level == SOL_SOCKET && (name == SO_RCVBUF || name == SO_SNDBUF) && size == sizeof(int)) {
        int requested = 0;
        std::memcpy(&requested, value, sizeof requested);
        const int capped = std::min(requested, kStockBufferMax);
        return RealSetSockOpt()(fd, level, name, &capped, sizeof capped);
    }
    return RealSetSockOpt()(fd, level, name, value, size);
}
