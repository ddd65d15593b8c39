// SPDX-License-Identifier: MIT
#include "discovery/SearchDeviceThread.h"

#include <array>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "discovery/Log.h"
#include "discovery/SearchPorts.h"
#include "platform/system/LocalAddressOrder.h"

// Threads and the socket
// ----------------------
// The receive thread never waits on the worker's handle itself: under the worker lock it takes
// a duplicate of the handle and receives on that, without the lock. Exit (any thread) wakes
// the socket's receivers under the lock, which makes a receive that waits, or one about to
// start, on any handle of that socket return at once, and then closes the worker's handle. The
// duplicate stays open until Run is done with it, so its number can never be reused by another
// socket while Run still receives on it; Run closes it before a restart binds the port again.

namespace {

constexpr int kReceiveSize = 1024;
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
constexpr int kSendBufferBytes = 4 * 1024 * 1024;

// True on a receive thread while it sets its own socket up again (Exit, then CreateWorkThread).
thread_local bool restartingOwnSocket = false;

// Datagrams taken from the socket in one receive.
constexpr std::size_t kBatchSize = 32;

// The receive thread's duplicate of the socket's handle.
class ReceiveHandle {
public:
    explicit ReceiveHandle(SocketHandle handle) : handle(handle) {}
    ReceiveHandle(const ReceiveHandle&) = delete;
    ReceiveHandle& operator=(const ReceiveHandle&) = delete;
    ~ReceiveHandle() { Close(); }
    SocketHandle Get() const { return handle; }
    void Close() {
        CloseUdpSocket(handle);
        handle = kNoSocket;
    }

private:
    SocketHandle handle;
};

// A batch's buffers, each of kReceiveSize bytes and the zero byte behind them.
class ReceiveSlots {
public:
    ReceiveSlots() : storage(kBatchSize * (kReceiveSize + 1)) {
        for (std::size_t i = 0; i < kBatchSize; ++i) {
            slots[i].buffer = storage.data() + i * (kReceiveSize + 1);
            slots[i].capacity = kReceiveSize;
        }
    }
    std::span<DatagramSlot> All() { return slots; }

private:
    std::vector<char> storage;
    std::array<DatagramSlot, kBatchSize> slots;
};

boost::system::error_code ToBoostError(const std::error_code& ec) {
    return ec ? boost::system::error_code(ec.value(), boost::system::system_category())
              : boost::system::error_code();
}

Ipv4Endpoint ToEndpoint(const boost::asio::ip::udp::endpoint& endpoint) {
    return {endpoint.address().to_v4().to_uint(), endpoint.port()};
}

// Inside a catch block: the description of what was thrown.
std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

CSearchDeviceThread::CSearchDeviceThread() {
    InitDeviceRecord(lastDevice);
}

CSearchDeviceThread::~CSearchDeviceThread() {
    CloseUdpSocket(socket);
}

void CSearchDeviceThread::Init(const std::string& strIP, int nPort, bool bTestCreate) {
    {
        std::lock_guard lock(workerLock);
        this->strIP = strIP;
        this->nPort = nPort;
        this->bTestCreate = bTestCreate;
        closedForGood = false;
    }
    WriteLog("SendThread %d : Init Search Device Work Thread Value, strIP : %s, nPort : %d  ",
             Port(), this->strIP.c_str(), Port());
    CreateWorkThread();
}

bool CSearchDeviceThread::CreateWorkThread() {
    return CreateSocketAndThread({.createLogFormat = kCreateLogFormat});
}

bool CSearchDeviceThread::CreateSocketAndThread(const SocketSetUp& setUp) {
    WriteLog(setUp.createLogFormat, Port());
    bExitSock = false;
    bRetartSock = false;
    std::error_code ec;
    try {
        if (OpenAndBind(setUp, ec) && StartReceiveThread(ec)) {
            RecordSetUp({});
            return true;
        }
    } catch (const std::system_error& error) {
        ec = error.code();  // a lock that could not be taken
    }
    {
        std::lock_guard lock(workerLock);
        CloseUdpSocket(socket);
        socket = kNoSocket;
    }
    RecordSetUp(ec);
    if (closedForGood) {
        return false;  // an Exit came first: stay closed, nothing to report
    }
    WriteLog(kCreateErrorLogFormat, Port(), ec.message().c_str());
    return setUp.retryOnFailure && bTestCreate && RetryCreate();
}

// Opened not inheritable: a program started meanwhile (the device actions start some) must not
// keep the port bound after this worker has closed it.
bool CSearchDeviceThread::OpenAndBind(const SocketSetUp& setUp, std::error_code& ec) {
    std::lock_guard lock(workerLock);
    if (closedForGood) {
        ec = std::make_error_code(std::errc::operation_canceled);
        return false;
    }
    socket = OpenUdpSocket(ec);
    if (ec) {
        return false;
    }
    // Room for the answers of many devices to one search, which arrive in one burst (the
    // kernel caps the size at its limit); a smaller buffer still works, so no failure.
    SetReceiveBuffer(socket, kReceiveBufferBytes, false);
    // Datagrams asked of single addresses wait in the kernel while their link address is
    // looked up (up to 3 s for an address where nobody is): room for a few thousand of them.
    SetSendBuffer(socket, kSendBufferBytes);
    if (setUp.broadcast && (ec = AllowBroadcast(socket))) {
        return false;
    }
    if (setUp.shareAddress && (ec = ShareAddress(socket))) {
        return false;
    }
    if (setUp.afterOpen) {
        setUp.afterOpen();
    }
    Ipv4Endpoint local;
    if (setUp.bindToLocalAddress && !strIP.empty() && !ParseDottedIPv4(strIP, local.address)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // Port 0 would bind any free port: the log lines would then name the wrong one.
    if (Port() <= 0 || Port() > kLastPort) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    local.port = static_cast<std::uint16_t>(Port());
    ec = BindUdp(socket, local);
    return !ec;
}

bool CSearchDeviceThread::StartReceiveThread(std::error_code& ec) {
    try {
        std::thread([this] { Run(); }).detach();
        return true;
    } catch (const std::system_error& error) {
        ec = error.code();
    } catch (const std::bad_alloc&) {
        ec = std::make_error_code(std::errc::not_enough_memory);
    }
    return false;
}

bool CSearchDeviceThread::RetryCreate() {
    WriteLog("SendThread %d : Handle Create Search Device Work Thread Error  ", Port());
    const int following = FollowingPort(Port(), 1);
    if (testCount >= kMaxCreateRetries || following == 0) {
        return false;
    }
    nPort = following;
    ++testCount;
    WriteLog("SendThread %d : Test Create Search Device Work Thread, testCount = %d, port = %d  ",
             Port(), testCount, Port());
    return CreateWorkThread();
}

void CSearchDeviceThread::Exit() {
    bExitSock = true;
    CloseSocket();
    WriteLogPrecise(kExitLogFormat, Port(), 1);
}

void CSearchDeviceThread::CloseSocket() {
    std::lock_guard lock(workerLock);
    if (!restartingOwnSocket) {
        // Also under the lock, so that a restart clearing the flag meanwhile cannot undo it.
        closedForGood = true;
        bExitSock = true;
    }
    if (socket != kNoSocket) {
        WakeUdpReceivers(socket);
    }
    CloseUdpSocket(socket);
    socket = kNoSocket;
}

void CSearchDeviceThread::SendDatagram(const void* data, std::size_t size,
                                       const boost::asio::ip::udp::endpoint& destination,
                                       boost::system::error_code& ec) {
    std::lock_guard lock(workerLock);
    const std::error_code sent = SendLocked(data, size, ToEndpoint(destination), true);
    outcome.sendError = sent;
    outcome.sent = !sent;
    ec = ToBoostError(sent);
}

void CSearchDeviceThread::SendDatagramNow(const void* data, std::size_t size,
                                          const boost::asio::ip::udp::endpoint& destination,
                                          boost::system::error_code& ec) {
    std::lock_guard lock(workerLock);
    ec = ToBoostError(SendLocked(data, size, ToEndpoint(destination), false));
}

std::error_code CSearchDeviceThread::SendLocked(const void* data, std::size_t size,
                                                Ipv4Endpoint destination, bool wait) {
    if (socket == kNoSocket) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    return SendUdp(socket, {static_cast<const std::byte*>(data), size}, destination, wait);
}

void CSearchDeviceThread::RecordSetUp(const std::error_code& ec) {
    std::lock_guard lock(workerLock);
    outcome.setUpError = ec;
}

CSearchDeviceThread::Outcome CSearchDeviceThread::LastOutcome() {
    std::lock_guard lock(workerLock);
    return outcome;
}

int CSearchDeviceThread::SendSearch(const unsigned char* /*pdhcp*/) {
    return 0;
}

void CSearchDeviceThread::ResetLastDevice() {
    std::lock_guard lock(workerLock);
    InitDeviceRecord(lastDevice);
}

bool CSearchDeviceThread::TakeIfNewDevice(const DeviceRecord& record, bool clearOnRepeat) {
    std::lock_guard lock(workerLock);
    if (!SameDevice(record, lastDevice)) {
        lastDevice = record;
        return true;
    }
    if (clearOnRepeat) {
        InitDeviceRecord(lastDevice);
    }
    return false;
}

ReplySource CSearchDeviceThread::SourceOf(const std::string& sender) const {
    return {.sender = sender, .kind = Kind(), .localAddress = strIP, .port = Port()};
}

void CSearchDeviceThread::HandleReceive(const char* /*data*/, int /*nReceive*/,
                                        const std::string& /*sender*/) {}

SocketHandle CSearchDeviceThread::DuplicateReceiveHandle() {
    std::lock_guard lock(workerLock);
    std::error_code ignored;
    return socket == kNoSocket ? kNoSocket : DuplicateUdpSocket(socket, ignored);
}

// One datagram of a batch, with the steps and log lines of a datagram received alone.
void CSearchDeviceThread::HandleDatagram(DatagramSlot& slot, std::string& sender) {
    const bool fits = slot.length > 0 && slot.length <= kReceiveSize;
    const int nReceive = fits ? static_cast<int>(slot.length) : 0;
    WriteLog("SendThread %d : Reciver Socket Protocol Info, nReceive = %d  ", Port(), nReceive);
    if (!fits) {
        // Dropped: setting the socket up again would throw away every reply queued behind it.
        LogNullInfo();
        return;
    }
    sender = DottedIPv4(slot.sender.address);
    WriteLog("SendThread %d : Recive Socket Protocol IP : %s, nLen : %d  ", Port(), sender.c_str(),
             nReceive);
    HandleReceive(slot.buffer, nReceive, sender);
}

void CSearchDeviceThread::LogNullInfo() {
    WriteLog(
        "SendThread %d : Reciver Socket Protocol Null Info, bExitSock = %d, bRetartSock = %d  ",
        Port(), 0, bRetartSock ? 1 : 0);
}

int CSearchDeviceThread::Run() {
    try {
        WriteLog("SendThread %d : Begin Search Device Work Thread  ", Port());
        ReceiveHandle handle(DuplicateReceiveHandle());
        ReceiveSlots slots;
        std::string sender;
        while (!bExitSock) {
            WriteLog("SendThread %d : Wait Reciver Socket Protocol Info  ", Port());
            // Without a handle (no socket) the receive fails at once.
            const ReceiveBatch batch = ReceiveUdpBatch(handle.Get(), slots.All());
            for (std::size_t i = 0; i < batch.count && !bExitSock; ++i) {
                if (i > 0) {
                    WriteLog("SendThread %d : Wait Reciver Socket Protocol Info  ", Port());
                }
                HandleDatagram(slots.All()[i], sender);
            }
            if (batch.count > 0) {
                continue;
            }
            WriteLog("SendThread %d : Reciver Socket Protocol Info, nReceive = %d  ", Port(), 0);
            if (bExitSock) {
                break;
            }
            // The socket itself failed (or was shut down under the wait): set it up again.
            LogNullInfo();
            bExitSock = true;
            bRetartSock = true;
        }
        // The port must be free again before the restart binds it.
        handle.Close();
        if (bRetartSock) {
            restartingOwnSocket = true;
            Exit();
            CreateWorkThread();
            restartingOwnSocket = false;
        }
        WriteLogPrecise("SendThread %d : Finish Search Device Work Thread  ", Port());
    } catch (...) {
        restartingOwnSocket = false;
        WriteLog("SendThread %d : Create Socket Protocolt Server Error : %s  ", Port(),
                 DescribeCurrentException().c_str());
    }
    return 0;
}
