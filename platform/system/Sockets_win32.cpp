// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/system/SocketCalls.h"
#include "platform/system/Sockets.h"

// Waking a receive
// ----------------
// Winsock has no shutdown that wakes a receive waiting on another handle of the socket, so
// every socket opened here has a wake-up of its own: a pair of loopback sockets. The receive
// waits in WSAPoll on both the socket and the wake-up's receiving end; WakeUdpReceivers marks
// the socket woken and sends one byte to that end. The byte stays queued, so a receive that
// starts after the wake returns at once too. All handles of one socket (the duplicates) share
// its wake-up, which lives until the last of them is closed.

namespace {

// SIO_UDP_CONNRESET, which the toolchain's headers do not name.
constexpr DWORD kUdpConnectionReset = _WSAIOW(IOC_VENDOR, 12);

// Winsock's error numbers, described by the system and compared with the portable conditions
// the callers test (a refused port, an address in use).
class WinsockCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "winsock"; }

    std::string message(int code) const override {
        char* text = nullptr;
        const DWORD length = FormatMessageA(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
        std::string message =
            length > 0 ? std::string(text, length) : "error " + std::to_string(code);
        LocalFree(text);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == '.' || message.back() == ' ')) {
            message.pop_back();
        }
        return message;
    }

    std::error_condition default_error_condition(int code) const noexcept override {
        struct Condition {
            int code;
            std::errc condition;
        };
        static constexpr Condition kConditions[] = {
            {WSAEACCES, std::errc::permission_denied},
            {WSAEADDRINUSE, std::errc::address_in_use},
            {WSAEADDRNOTAVAIL, std::errc::address_not_available},
            {WSAEAFNOSUPPORT, std::errc::address_family_not_supported},
            {WSAECONNRESET, std::errc::connection_reset},
            {WSAEHOSTUNREACH, std::errc::host_unreachable},
            {WSAEINTR, std::errc::interrupted},
            {WSAEINVAL, std::errc::invalid_argument},
            {WSAEMFILE, std::errc::too_many_files_open},
            {WSAEMSGSIZE, std::errc::message_size},
            {WSAENETDOWN, std::errc::network_down},
            {WSAENETUNREACH, std::errc::network_unreachable},
            {WSAENOBUFS, std::errc::no_buffer_space},
            {WSAENOTSOCK, std::errc::not_a_socket},
            {WSAEWOULDBLOCK, std::errc::operation_would_block},
        };
        for (const Condition& c : kConditions) {
            if (c.code == code) {
                return std::make_error_condition(c.condition);
            }
        }
        return {code, *this};
    }
};

const std::error_category& Winsock() {
    static const WinsockCategory category;
    return category;
}

}  // namespace

std::error_code socket_calls::LastError() {
    return {WSAGetLastError(), Winsock()};
}

using namespace socket_calls;

namespace {

// Winsock is started once, on first use, and left to the end of the process.
bool StartWinsock() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET NewUdpSocket() {
    return WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

// Without this, an ICMP "port unreachable" for an earlier send makes the next receive fail
// with WSAECONNRESET, and the worker would set its socket up again for nothing.
void IgnorePortUnreachable(SOCKET socket) {
    BOOL report = FALSE;
    DWORD returned = 0;
    WSAIoctl(socket, kUdpConnectionReset, &report, sizeof report, nullptr, 0, &returned, nullptr,
             nullptr);
}

class WakeUp {
public:
    WakeUp() {
        receiver = NewUdpSocket();
        sender = NewUdpSocket();
        sockaddr_in loopback = ToSockaddr({INADDR_LOOPBACK, 0});
        int size = sizeof loopback;
        if (receiver == INVALID_SOCKET || sender == INVALID_SOCKET ||
            ::bind(receiver, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) != 0 ||
            ::getsockname(receiver, reinterpret_cast<sockaddr*>(&loopback), &size) != 0 ||
            ::connect(sender, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) != 0) {
            Release();
        }
    }
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;
    ~WakeUp() { Release(); }

    bool Usable() const { return receiver != INVALID_SOCKET; }
    SOCKET Receiver() const { return receiver; }
    bool Woken() const { return woken.load(); }
    void Wake() {
        woken = true;
        const char byte = 1;
        ::send(sender, &byte, 1, 0);
    }

private:
    void Release() {
        for (SOCKET* s : {&receiver, &sender}) {
            if (*s != INVALID_SOCKET) {
                ::closesocket(*s);
                *s = INVALID_SOCKET;
            }
        }
    }

    SOCKET receiver = INVALID_SOCKET;
    SOCKET sender = INVALID_SOCKET;
    std::atomic<bool> woken{false};
};

// Every open handle with the wake-up of its socket.
std::mutex wakeUpsLock;
std::map<SocketHandle, std::shared_ptr<WakeUp>> wakeUps;

std::shared_ptr<WakeUp> WakeUpOf(SocketHandle handle) {
    std::lock_guard lock(wakeUpsLock);
    const auto found = wakeUps.find(handle);
    return found != wakeUps.end() ? found->second : nullptr;
}

// Waits (at most timeoutMs unless that is negative) until the socket or its wake-up has
// something; false (with ec) on a failure. ready false: the time ran out.
bool WaitReadable(SOCKET socket, const WakeUp& wakeUp, int timeoutMs, bool& ready, bool& woken,
                  std::error_code& ec) {
    std::array<WSAPOLLFD, 2> watched{};
    watched[0] = {socket, POLLRDNORM, 0};
    watched[1] = {wakeUp.Receiver(), POLLRDNORM, 0};
    const int result =
        WSAPoll(watched.data(), static_cast<ULONG>(watched.size()), timeoutMs < 0 ? -1 : timeoutMs);
    if (result == SOCKET_ERROR) {
        ec = LastError();
        return false;
    }
    woken = wakeUp.Woken() || watched[1].revents != 0;
    ready = result > 0;
    return true;
}

bool ReadableNow(SOCKET socket) {
    WSAPOLLFD watched{socket, POLLRDNORM, 0};
    return WSAPoll(&watched, 1, 0) == 1 && (watched.revents & POLLRDNORM) != 0;
}

// One datagram that is known to be waiting; false (with ec) on a failure of the receive.
bool ReceiveOne(SOCKET socket, DatagramSlot& slot, std::error_code& ec) {
    sockaddr_in from{};
    int fromSize = sizeof from;
    const int received = ::recvfrom(socket, slot.buffer, static_cast<int>(slot.capacity), 0,
                                    reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (received == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEMSGSIZE) {
            ec = LastError();
            return false;
        }
        // Winsock fills the buffer and drops the rest without telling its length: all that
        // is known is that it did not fit.
        slot.length = slot.capacity + 1;
    } else {
        slot.length = static_cast<std::size_t>(received);
    }
    slot.buffer[std::min(slot.length, slot.capacity)] = '\0';
    slot.sender = FromSockaddr(from);
    return true;
}

}  // namespace

SocketHandle OpenUdpSocket(std::error_code& ec) {
    if (!StartWinsock()) {
        ec = {WSASYSNOTREADY, Winsock()};
        return kNoSocket;
    }
    const SOCKET socket = NewUdpSocket();
    if (socket == INVALID_SOCKET) {
        ec = LastError();
        return kNoSocket;
    }
    auto wakeUp = std::make_shared<WakeUp>();
    if (!wakeUp->Usable()) {
        ec = LastError();
        ::closesocket(socket);
        return kNoSocket;
    }
    IgnorePortUnreachable(socket);
    const auto handle = static_cast<SocketHandle>(socket);
    std::lock_guard lock(wakeUpsLock);
    wakeUps[handle] = std::move(wakeUp);
    ec.clear();
    return handle;
}

void CloseUdpSocket(SocketHandle handle) {
    if (handle == kNoSocket) {
        return;
    }
    // Under the lock, so that a new socket given the same number finds no stale wake-up.
    std::lock_guard lock(wakeUpsLock);
    wakeUps.erase(handle);
    ::closesocket(Native(handle));
}

SocketHandle DuplicateUdpSocket(SocketHandle handle, std::error_code& ec) {
    WSAPROTOCOL_INFOW info{};
    if (WSADuplicateSocketW(Native(handle), GetCurrentProcessId(), &info) != 0) {
        ec = LastError();
        return kNoSocket;
    }
    const SOCKET copy = WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO,
                                   &info, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (copy == INVALID_SOCKET) {
        ec = LastError();
        return kNoSocket;
    }
    const auto copyHandle = static_cast<SocketHandle>(copy);
    std::lock_guard lock(wakeUpsLock);
    wakeUps[copyHandle] = wakeUps[handle];
    ec.clear();
    return copyHandle;
}

void WakeUdpReceivers(SocketHandle handle) {
    if (const std::shared_ptr<WakeUp> wakeUp = WakeUpOf(handle)) {
        wakeUp->Wake();
    }
}

// Windows refuses to bind a multicast address.
std::uint32_t GroupListenAddress(std::uint32_t /*group*/) {
    return 0;
}

// Windows' dynamic ports, as it is set up out of the box.
PortRange FreePortRange() {
    return {49152, 65535};
}

// Windows has no forced size beyond a limit: the size asked for is the size given.
int SetReceiveBuffer(SocketHandle handle, int bytes, bool /*force*/) {
    SetOption(handle, SOL_SOCKET, SO_RCVBUF, bytes);
    return IntOption(handle, SOL_SOCKET, SO_RCVBUF);
}

// Winsock keeps no count of the datagrams it dropped.
bool CountReceiveDrops(SocketHandle /*handle*/) {
    return false;
}

bool ReadReceiveDrops(SocketHandle /*handle*/, std::uint32_t& /*count*/) {
    return false;
}

std::error_code SendUdp(SocketHandle handle, std::span<const std::byte> data, Ipv4Endpoint to,
                        bool wait) {
    // The socket itself stays blocking (its receive waits): a send that must not wait asks
    // first whether there is room.
    if (!wait) {
        WSAPOLLFD watched{Native(handle), POLLWRNORM, 0};
        if (WSAPoll(&watched, 1, 0) == 0) {
            return std::make_error_code(std::errc::operation_would_block);
        }
    }
    const sockaddr_in address = ToSockaddr(to);
    const int sent = ::sendto(Native(handle), reinterpret_cast<const char*>(data.data()),
                              static_cast<int>(data.size()), 0,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent == SOCKET_ERROR ? LastError() : std::error_code();
}

std::size_t SendUdpBatch(SocketHandle handle, std::span<const std::span<const std::byte>> datagrams,
                         Ipv4Endpoint to, std::error_code& ec) {
    // Winsock has no call for many datagrams at once.
    ec.clear();
    std::size_t done = 0;
    while (done < datagrams.size() && !(ec = SendUdp(handle, datagrams[done], to, true))) {
        ++done;
    }
    return done;
}

ReceiveBatch ReceiveUdpBatch(SocketHandle handle, std::span<DatagramSlot> slots, int timeoutMs) {
    ReceiveBatch batch;
    const std::shared_ptr<WakeUp> wakeUp = WakeUpOf(handle);
    if (!wakeUp) {
        batch.error = {WSAENOTSOCK, Winsock()};
        return batch;
    }
    bool ready = false;
    bool woken = false;
    if (!WaitReadable(Native(handle), *wakeUp, timeoutMs, ready, woken, batch.error)) {
        return batch;
    }
    if (woken) {
        batch.shutDown = true;
        return batch;
    }
    if (!ready) {
        batch.timedOut = true;
        return batch;
    }
    const std::size_t count = std::min(slots.size(), kMaxBatch);
    while (batch.count < count && (batch.count == 0 || ReadableNow(Native(handle)))) {
        if (!ReceiveOne(Native(handle), slots[batch.count], batch.error)) {
            // What came before the failure is handed on; the failure shows at the next call.
            if (batch.count > 0) {
                batch.error.clear();
            }
            break;
        }
        ++batch.count;
    }
    return batch;
}
