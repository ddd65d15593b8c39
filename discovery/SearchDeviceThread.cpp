// SPDX-License-Identifier: MIT
#include "discovery/SearchDeviceThread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include "discovery/Log.h"
#include "discovery/SearchPorts.h"

// Threads and the socket
// ----------------------
// The receive thread never waits on the socket object itself: under the worker lock it takes a
// duplicate of the descriptor and receives on that, without the lock. Exit (any thread) shuts
// the socket down under the lock, which makes a receive that waits, or one about to start, on
// any descriptor of that socket return 0 at once, and then closes the worker's descriptor. The
// duplicate stays open until Run is done with it, so its number can never be reused by another
// socket while Run still receives on it; Run closes it before a restart binds the port again.

namespace {

constexpr int kReceiveSize = 1024;
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
constexpr int kSendBufferBytes = 4 * 1024 * 1024;

// True on a receive thread while it sets its own socket up again (Exit, then CreateWorkThread).
thread_local bool restartingOwnSocket = false;

// The receive thread's duplicate of the socket's descriptor.
class ReceiveHandle {
public:
    explicit ReceiveHandle(int handle) : handle(handle) {}
    ReceiveHandle(const ReceiveHandle&) = delete;
    ReceiveHandle& operator=(const ReceiveHandle&) = delete;
    ~ReceiveHandle() { Close(); }
    int Get() const { return handle; }
    void Close() {
        if (handle >= 0) {
            ::close(handle);
            handle = -1;
        }
    }

private:
    int handle;
};

boost::system::error_code ToErrorCode(const std::system_error& error) {
    return {error.code().value(), boost::system::system_category()};
}

std::error_code ToStdError(const boost::system::error_code& ec) {
    return ec ? std::error_code(ec.value(), std::system_category()) : std::error_code();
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

CSearchDeviceThread::CSearchDeviceThread() : socket(ioContext) {
    InitDeviceRecord(lastDevice);
}

CSearchDeviceThread::~CSearchDeviceThread() {
    boost::system::error_code ignored;
    socket.close(ignored);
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
    boost::system::error_code ec;
    try {
        if (OpenAndBind(setUp, ec) && StartReceiveThread(ec)) {
            RecordSetUp({});
            return true;
        }
    } catch (const std::system_error& error) {
        ec = ToErrorCode(error);  // a lock that could not be taken
    } catch (const std::bad_alloc&) {
        ec = boost::system::errc::make_error_code(boost::system::errc::not_enough_memory);
    }
    {
        std::lock_guard lock(workerLock);
        boost::system::error_code ignored;
        socket.close(ignored);
    }
    RecordSetUp(ec);
    if (closedForGood) {
        return false;  // an Exit came first: stay closed, nothing to report
    }
    WriteLog(kCreateErrorLogFormat, Port(), ec.message().c_str());
    return setUp.retryOnFailure && bTestCreate && RetryCreate();
}

bool CSearchDeviceThread::OpenAndBind(const SocketSetUp& setUp, boost::system::error_code& ec) {
    namespace ip = boost::asio::ip;
    std::lock_guard lock(workerLock);
    if (closedForGood) {
        ec = boost::asio::error::operation_aborted;
        return false;
    }
    if (!OpenCloseOnExec(ec)) {
        return false;
    }
    // Room for the answers of many devices to one search, which arrive in one burst (the
    // kernel caps the size at its limit); a smaller buffer still works, so no failure.
    boost::system::error_code ignored;
    socket.set_option(boost::asio::socket_base::receive_buffer_size(kReceiveBufferBytes), ignored);
    // Datagrams asked of single addresses wait in the kernel while their link address is
    // looked up (up to 3 s for an address where nobody is): room for a few thousand of them.
    socket.set_option(boost::asio::socket_base::send_buffer_size(kSendBufferBytes), ignored);
    if (setUp.broadcast) {
        socket.set_option(boost::asio::socket_base::broadcast(true), ec);
        if (ec) {
            return false;
        }
    }
    if (setUp.shareAddress) {
        socket.set_option(boost::asio::socket_base::reuse_address(true), ec);
        if (ec) {
            return false;
        }
    }
    if (setUp.afterOpen) {
        setUp.afterOpen();
    }
    ip::address_v4 address = ip::address_v4::any();
    if (setUp.bindToLocalAddress && !strIP.empty()) {
        address = ip::make_address_v4(strIP, ec);
        if (ec) {
            return false;
        }
    }
    // Port 0 would bind any free port: the log lines would then name the wrong one.
    if (Port() <= 0 || Port() > kLastPort) {
        ec = boost::asio::error::invalid_argument;
        return false;
    }
    socket.bind(ip::udp::endpoint(address, static_cast<unsigned short>(Port())), ec);
    return !ec;
}

// Opened close-on-exec in one step: a program started meanwhile (the device actions start
// some) must not keep the port bound after this worker has closed it.
bool CSearchDeviceThread::OpenCloseOnExec(boost::system::error_code& ec) {
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (handle < 0) {
        ec.assign(errno, boost::system::system_category());
        return false;
    }
    socket.assign(boost::asio::ip::udp::v4(), handle, ec);
    if (ec) {
        ::close(handle);
        return false;
    }
    return true;
}

bool CSearchDeviceThread::StartReceiveThread(boost::system::error_code& ec) {
    try {
        std::thread([this] { Run(); }).detach();
        return true;
    } catch (const std::system_error& error) {
        ec = ToErrorCode(error);
    } catch (const std::bad_alloc&) {
        ec = boost::system::errc::make_error_code(boost::system::errc::not_enough_memory);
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
    if (socket.is_open()) {
        // Closing alone would leave a receive on the other thread waiting.
        ::shutdown(socket.native_handle(), SHUT_RDWR);
    }
    boost::system::error_code ignored;
    socket.close(ignored);
}

void CSearchDeviceThread::SendDatagram(const void* data, std::size_t size,
                                       const boost::asio::ip::udp::endpoint& destination,
                                       boost::system::error_code& ec) {
    std::lock_guard lock(workerLock);
    if (!socket.is_open()) {
        ec = boost::asio::error::bad_descriptor;
        outcome.sendError = ToStdError(ec);
        outcome.sent = false;
        return;
    }
    socket.send_to(boost::asio::buffer(data, size), destination, 0, ec);
    outcome.sendError = ToStdError(ec);
    outcome.sent = !ec;
}

void CSearchDeviceThread::RecordSetUp(const boost::system::error_code& ec) {
    std::lock_guard lock(workerLock);
    outcome.setUpError = ToStdError(ec);
}

CSearchDeviceThread::Outcome CSearchDeviceThread::LastOutcome() {
    std::lock_guard lock(workerLock);
    return outcome;
}

void CSearchDeviceThread::SendDatagramNow(const void* data, std::size_t size,
                                          const boost::asio::ip::udp::endpoint& destination,
                                          boost::system::error_code& ec) {
    std::lock_guard lock(workerLock);
    if (!socket.is_open()) {
        ec = boost::asio::error::bad_descriptor;
        return;
    }
    // Not through Asio: its blocking send waits for room itself, here under the worker lock.
    const ssize_t sent = ::sendto(socket.native_handle(), data, size, MSG_DONTWAIT,
                                  destination.data(), destination.size());
    ec = sent < 0 ? boost::system::error_code(errno, boost::system::system_category())
                  : boost::system::error_code();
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

int CSearchDeviceThread::DuplicateReceiveHandle() {
    std::lock_guard lock(workerLock);
    if (!socket.is_open()) {
        return -1;
    }
    return ::fcntl(socket.native_handle(), F_DUPFD_CLOEXEC, 0);
}

CSearchDeviceThread::Received CSearchDeviceThread::ReceiveOne(int handle, char* buffer,
                                                              std::string& sender) {
    if (handle < 0) {
        return {};
    }
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    // MSG_TRUNC: the result is the datagram's whole length, so one that did not fit shows.
    const ssize_t received = ::recvfrom(handle, buffer, kReceiveSize, MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &fromSize);
    // A socket shut down under the wait also gives 0, but without a sender.
    const bool datagram = received > 0 || (received == 0 && fromSize > 0);
    if (!datagram) {
        return {};
    }
    if (received == 0 || received > kReceiveSize) {
        return {.dropped = true};
    }
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    sender.assign(text);
    return {.nReceive = static_cast<int>(received)};
}

int CSearchDeviceThread::Run() {
    try {
        WriteLog("SendThread %d : Begin Search Device Work Thread  ", Port());
        ReceiveHandle handle(DuplicateReceiveHandle());
        char buffer[kReceiveSize + 1];
        std::string sender;
        while (!bExitSock) {
            WriteLog("SendThread %d : Wait Reciver Socket Protocol Info  ", Port());
            std::memset(buffer, 0, sizeof buffer);
            const Received received = ReceiveOne(handle.Get(), buffer, sender);
            const int nReceive = received.nReceive;
            WriteLog("SendThread %d : Reciver Socket Protocol Info, nReceive = %d  ", Port(),
                     nReceive);
            if (nReceive > 0) {
                WriteLog("SendThread %d : Recive Socket Protocol IP : %s, nLen : %d  ", Port(),
                         sender.c_str(), nReceive);
                HandleReceive(buffer, nReceive, sender);
                continue;
            }
            if (bExitSock) {
                break;
            }
            WriteLog(
                "SendThread %d : Reciver Socket Protocol Null Info, bExitSock = %d, bRetartSock "
                "= %d  ",
                Port(), 0, bRetartSock ? 1 : 0);
            if (received.dropped) {
                // Setting the socket up again would throw away every reply queued behind it.
                continue;
            }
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
