// SPDX-License-Identifier: MIT
#include "discovery/workers/SearchDeviceThread.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "discovery/devices/DeviceRegistry.h"
#include "discovery/log/Log.h"
#include "discovery/workers/ReceiveQueue.h"
#include "discovery/workers/SearchPorts.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/Port67Socket.h"
#include "platform/system/ThreadTurns.h"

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

// Datagrams taken from the socket and not yet handled, at most: one answer from every device
// the registry may hold, the most one search can bring to one worker; and their room, for
// answers of up to 384 bytes each (a broadcast reply has 148, an SSDP reply about 300).
constexpr std::size_t kQueueSlots = CDeviceRegistry::kMaxDevices;
constexpr std::size_t kQueueBytes = kQueueSlots * 384;
// How long a search waits at most for a receive thread that is still starting.
constexpr auto kReceiveStartWait = std::chrono::milliseconds(200);
// True on a receive thread while it sends a search again.
thread_local bool repeatingSearch = false;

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

// The hand-over thread of one socket's receive loop; it ends once the queue is closed and
// drained, also when the receive loop leaves by an exception.
class HandOverThread {
public:
    template <typename Work>
    HandOverThread(CReceiveQueue& queue, Work work) : queue(queue), thread(std::move(work)) {}
    HandOverThread(const HandOverThread&) = delete;
    HandOverThread& operator=(const HandOverThread&) = delete;
    ~HandOverThread() {
        queue.Close();
        thread.join();
    }

private:
    CReceiveQueue& queue;
    std::thread thread;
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
    receiving = false;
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
    socket = setUp.port67 ? OpenPort67Socket(ec) : OpenUdpSocket(ec);
    if (ec) {
        return false;
    }
    // Room for the answers of many devices to one search, which arrive in one burst: forced
    // past the system's limit where the process may; a smaller buffer still works (drops are
    // counted and the search repeated), so no failure.
    WriteLog("SendThread %d : Receive Buffer Size : %d  ", Port(),
             SetReceiveBuffer(socket, kReceiveBufferBytes, true));
    CountReceiveDrops(socket);
    // Datagrams asked of single addresses wait in the kernel while their link address is
    // looked up (up to 3 s for an address where nobody is): room for a few thousand of them.
    SetSendBuffer(socket, kSendBufferBytes);
    if (setUp.port67) {
        return true;  // configured and bound already
    }
    if (setUp.shareAddress && (ec = ShareAddress(socket))) {
        return false;
    }
    if (setUp.afterOpen) {
        setUp.afterOpen();
    }
    Ipv4Endpoint local{setUp.bindAddress, 0};
    if (setUp.bindToLocalAddress && !strIP.empty()) {
        const std::optional<std::uint32_t> address = ParseDottedQuad(strIP);
        if (!address) {
            ec = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        local.address = *address;
    }
    // Port 0 binds any free port: unless one is asked for, the log lines would then name the
    // wrong one.
    const int port = setUp.bindPort >= 0 ? setUp.bindPort : Port();
    if (port < 0 || port > kLastPort || (port == 0 && setUp.bindPort != 0)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    local.port = static_cast<std::uint16_t>(port);
    ec = BindUdp(socket, local);
    if (!ec && port == 0) {
        nPort = BoundPort(socket);
    }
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

void CSearchDeviceThread::SendDatagramThrough(std::uint32_t interfaceAddress, const void* data,
                                              std::size_t size,
                                              const boost::asio::ip::udp::endpoint& destination,
                                              boost::system::error_code& ec) {
    std::lock_guard lock(workerLock);
    std::error_code sent = socket == kNoSocket
                               ? std::make_error_code(std::errc::bad_file_descriptor)
                               : SetMulticastInterface(socket, interfaceAddress);
    if (!sent) {
        sent = SendLocked(data, size, ToEndpoint(destination), true);
    }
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

void CSearchDeviceThread::SetAttachedNetworks(
    std::shared_ptr<const AttachedNetworks> /*attached*/) {}

void CSearchDeviceThread::NoteSearch(const unsigned char* pdhcp) {
    if (!repeatingSearch) {
        WaitUntilReceiving();
    }
    overflowWatch.SearchSent(std::chrono::steady_clock::now(), pdhcp, repeatingSearch);
}

void CSearchDeviceThread::WatchDrops(const ReceiveBatch& batch, SocketHandle handle, bool quiet) {
    std::uint32_t count = batch.dropCount;
    if (batch.dropCountKnown || (quiet && ReadReceiveDrops(handle, count))) {
        if (const std::uint32_t dropped = overflowWatch.CountDrops(count); dropped > 0) {
            WriteLog("SendThread %d : Receive Buffer Overflow, Dropped : %u  ", Port(), dropped);
        }
    }
    // Repeat only once the queue has drained.
    const int repeat = quiet ? overflowWatch.RepeatDue(std::chrono::steady_clock::now()) : 0;
    if (repeat > 0 && !bExitSock) {
        RepeatSearch(repeat);
    }
}

void CSearchDeviceThread::RepeatSearch(int repeat) {
    WriteLog("SendThread %d : Repeat Search After Overflow, Repeat : %d  ", Port(), repeat);
    BroadcastDatagram query{};
    const bool hasQuery = overflowWatch.Query(query);
    repeatingSearch = true;
    ResetLastDevice();
    SendSearch(hasQuery ? query.data() : nullptr);
    repeatingSearch = false;
}

// A search sent before the receive thread first takes from the socket would meet a buffer
// that fills within a millisecond of a burst while the thread is still starting.
void CSearchDeviceThread::WaitUntilReceiving() {
    const auto end = std::chrono::steady_clock::now() + kReceiveStartWait;
    while (!receiving && LastOutcome().setUpError.value() == 0 && !bExitSock &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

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

// The hand-over thread: every datagram the receive thread queued, in arrival order, with the
// log lines of the receive loop around it, until the queue is closed and drained. After an
// Exit what is left is thrown away; after a failure in the handling nothing more is handled.
// It asks for a smaller share of the processor than the receive thread's: what waits in the
// queue can wait, what waits in the system's buffer is lost once the buffer is full.
void CSearchDeviceThread::HandQueued(CReceiveQueue& queue) {
    AskForShortTurns();
    AskForSmallerShare();
    std::string sender;
    // A thread's first allocation sets up its own arena of the allocator (a fresh mapping):
    // done here, before the first datagram, rather than on the way of the first device.
    sender.reserve(64);
    bool failed = false;
    WriteLog("SendThread %d : Wait Reciver Socket Protocol Info  ", Port());
    while (DatagramSlot* slot = queue.Front()) {
        if (!failed && !closedForGood) {
            try {
                HandleDatagram(*slot, sender);
                WriteLog("SendThread %d : Wait Reciver Socket Protocol Info  ", Port());
            } catch (...) {
                failed = true;
                handOverFailed = true;
                WriteLog("SendThread %d : Create Socket Protocolt Server Error : %s  ", Port(),
                         DescribeCurrentException().c_str());
            }
        }
        queue.PopFront();
    }
}

// Takes datagrams from the socket into the queue until the loop is told to end, an exit wakes
// the wait, or the socket itself fails (or is shut down under the wait). The thread waits in
// the system between batches and, with its short turns and the larger share that the threads
// working through its queue leave it, runs as soon as datagrams come, also on a processor it
// shares with them. (A thread that looked again and again instead would keep a processor that
// the hand-over may need, and one that gave it up in between would get it back only at the end
// of the other's turn, when a stock buffer holds a millisecond and a half of a burst.)
CSearchDeviceThread::ReceiveEnd CSearchDeviceThread::ReceiveIntoQueue(SocketHandle handle,
                                                                      CReceiveQueue& queue) {
    receiving = true;
    while (!bExitSock && !handOverFailed) {
        const ReceiveBatch batch =
            queue.Fill(handle, overflowWatch.WaitTimeout(std::chrono::steady_clock::now()));
        // Quiet: nothing came for a while and the hand-over has caught up.
        WatchDrops(batch, handle, batch.timedOut && queue.Empty());
        if (batch.count == 0 && !batch.timedOut) {
            return bExitSock ? ReceiveEnd::kWoken : ReceiveEnd::kFailed;
        }
    }
    return ReceiveEnd::kTold;
}

int CSearchDeviceThread::Run() {
    try {
        // A datagram that comes while the machine is busy wakes this thread at once.
        AskForShortTurns();
        WriteLog("SendThread %d : Begin Search Device Work Thread  ", Port());
        ReceiveHandle handle(DuplicateReceiveHandle());
        overflowWatch.NewSocket();
        handOverFailed = false;
        ReceiveEnd end = ReceiveEnd::kTold;
        {
            CReceiveQueue queue(kQueueSlots, kReceiveSize, kQueueBytes);
            HandOverThread handOver(queue, [this, &queue] { HandQueued(queue); });
            end = ReceiveIntoQueue(handle.Get(), queue);
        }  // the hand-over has handled what came before the end
        if (handOverFailed) {
            return 0;  // the hand-over logged why; this worker receives no more
        }
        if (end != ReceiveEnd::kTold) {
            WriteLog("SendThread %d : Reciver Socket Protocol Info, nReceive = %d  ", Port(), 0);
        }
        if (end == ReceiveEnd::kFailed) {
            // Set up again on the same port.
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
