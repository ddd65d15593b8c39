// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include <boost/asio/ip/udp.hpp>
#include <boost/system/error_code.hpp>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/ReplyTypes.h"
#include "discovery/protocol/AttachedNetworks.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/workers/OverflowWatch.h"
#include "discovery/workers/ReceiveQueue.h"
#include "platform/system/Sockets.h"

// Base of the search workers: one UDP socket over IPv4 and one detached receive thread that
// only takes datagrams from it, and beside it a hand-over thread that gives each, in arrival
// order, to the kind's HandleReceive. The user-interface thread calls Init, SendSearch,
// ResetLastDevice and Exit; the receive thread runs Run and, after a receive failure (once the
// hand-over has handled what came before), Exit and CreateWorkThread to set the socket up
// again on the same port.
class CSearchDeviceThread {
public:
    CSearchDeviceThread();
    CSearchDeviceThread(const CSearchDeviceThread&) = delete;
    CSearchDeviceThread& operator=(const CSearchDeviceThread&) = delete;
    virtual ~CSearchDeviceThread();

    // Opens and binds the socket and starts the receive thread; true when it listens.
    virtual bool CreateWorkThread();
    virtual void Init(const std::string& strIP, int nPort, bool bTestCreate);
    // Ends the receive loop; a receive waiting on the socket returns at once.
    virtual void Exit();
    // pdhcp: the 148-byte broadcast query (only the broadcast kind sends it). Returns 0.
    virtual int SendSearch(const unsigned char* pdhcp);
    virtual void ResetLastDevice();
    // The receive loop, on the worker's own thread. Returns 0.
    virtual int Run();
    // data: nReceive bytes followed by at least one zero byte; sender: dotted IPv4 text.
    virtual void HandleReceive(const char* data, int nReceive, const std::string& sender);

    // The networks this host is attached to now, for the kinds whose readers take addresses
    // that a datagram names (SSDP's LOCATION); set by the coordinator at start and at every
    // search. The base ignores them.
    virtual void SetAttachedNetworks(std::shared_ptr<const AttachedNetworks> attached);

    int Port() const { return nPort.load(); }
    virtual SearchKind Kind() const = 0;

    // One datagram to destination from this worker's socket, so that the answer comes back to
    // this worker's reader; never waits for room in the send buffer (would_block then: the
    // caller paces and tries again). Used to ask single addresses besides the search.
    virtual void SendDatagramNow(const void* data, std::size_t size,
                                 const boost::asio::ip::udp::endpoint& destination,
                                 boost::system::error_code& ec);

    // Why the socket could not be set up (empty while it is), and what became of the last
    // search: sent, or why not. For the coordinator's status of its searches.
    struct Outcome {
        std::error_code setUpError;
        std::error_code sendError;
        bool sent = false;
        // The group worker's: why the socket that hears the group's announcements could not be
        // set up, and the port its search goes from and its answers come to (0: none).
        std::error_code listenError;
        int searchPort = 0;
    };
    virtual Outcome LastOutcome();

protected:
    // What distinguishes the kinds' socket set-up; everything else is shared.
    struct SocketSetUp {
        const char* createLogFormat = nullptr;  // the first log line, "%d" = nPort
        // The broadcast search's socket: bound to port 67, shared, broadcast allowed, by
        // OpenPort67Socket (through the helper where the port needs a privilege).
        bool port67 = false;
        // Share the port with other programs' SO_REUSEADDR listeners (SSDP on 1900).
        bool shareAddress = false;
        // Runs with the worker lock held between opening and binding (the group join).
        std::function<void()> afterOpen = {};
        bool bindToLocalAddress = false;  // bind to strIP when it is not empty
        std::uint32_t bindAddress = 0;    // else this address (0: any)
        // Bound instead of nPort; 0: a free one, which then becomes nPort (the log lines carry it).
        int bindPort = -1;
        bool retryOnFailure = false;      // RetryCreate when bTestCreate is true
    };

    // The steps of every CreateWorkThread form: log, clear the flags, open, configure, bind,
    // start the receive thread; on failure close, log the error and retry if asked to.
    bool CreateSocketAndThread(const SocketSetUp& setUp);
    // Starts Run on a new thread and detaches it; false (with ec) when no thread could start.
    bool StartReceiveThread(std::error_code& ec);
    // Bind retry on the following port, at most kMaxCreateRetries in the worker's life; true
    // when an attempt succeeded.
    bool RetryCreate();
    // Shuts the socket down (waking a waiting receive) and closes it, under the worker lock.
    void CloseSocket();
    // Sends one datagram under the worker lock; a closed socket gives bad_descriptor.
    void SendDatagram(const void* data, std::size_t size,
                      const boost::asio::ip::udp::endpoint& destination,
                      boost::system::error_code& ec);
    // SendDatagram out of the interface that holds interfaceAddress (for a multicast
    // destination; 0: the routing table's choice), under one hold of the lock.
    void SendDatagramThrough(std::uint32_t interfaceAddress, const void* data, std::size_t size,
                             const boost::asio::ip::udp::endpoint& destination,
                             boost::system::error_code& ec);
    // The repeat check of the hand-over: true when record differs from lastDevice, which then
    // becomes record. On a repeat, clearOnRepeat resets lastDevice (so repeats alternate).
    bool TakeIfNewDevice(const DeviceRecord& record, bool clearOnRepeat);
    // Where a datagram from sender came in: this worker's kind, local address and port.
    ReplySource SourceOf(const std::string& sender) const;
    // Each kind's SendSearch calls it first: keeps the query (pdhcp, may be null) for repeats
    // and starts watching the search's replies for drops.
    void NoteSearch(const unsigned char* pdhcp);
    // Keeps the set-up's result for LastOutcome (empty: set up).
    void RecordSetUp(const std::error_code& ec);
    // True once an Exit that was no restart of the receive loop's own has closed the worker.
    bool ClosedForGood() const { return closedForGood; }

    static constexpr int kMaxCreateRetries = 20;
    static constexpr const char* kCreateLogFormat =
        "SendThread %d : Create Search Device Work Thread   ";
    static constexpr const char* kCreateErrorLogFormat =
        "SendThread %d : Create Search Device Work Thread Error : %s   ";
    static constexpr const char* kExitLogFormat =
        "SendThread %d : Exit Search Device Tread , bExitSock : %d  ";

    DeviceRecord lastDevice;
    SocketHandle socket = kNoSocket;
    std::string strIP;
    // Atomic: a restart that cannot bind retries on the following ports from the receive
    // thread while the user-interface thread searches through the worker and logs its port.
    std::atomic<int> nPort{1530};
    int testCount = 0;
    std::atomic<bool> bExitSock{false};
    std::atomic<bool> bRetartSock{false};
    bool bTestCreate = false;
    // Guards lastDevice and the socket's opening, configuring, binding, sending and closing.
    // The waiting receive runs without it (on its own descriptor, see Run).
    std::mutex workerLock;
    Outcome outcome;  // under workerLock

private:
    bool OpenAndBind(const SocketSetUp& setUp, std::error_code& ec);
    // Under the worker lock; a closed socket gives bad_file_descriptor.
    std::error_code SendLocked(const void* data, std::size_t size, Ipv4Endpoint destination,
                               bool wait);
    // A duplicate of the socket's handle for the receive thread, or kNoSocket.
    SocketHandle DuplicateReceiveHandle();
    // How the receive loop ended: told to (bExitSock seen at its check), woken by an exit, or
    // by a failure of the socket.
    enum class ReceiveEnd { kTold, kWoken, kFailed };
    ReceiveEnd ReceiveIntoQueue(SocketHandle handle, CReceiveQueue& queue);
    void HandQueued(CReceiveQueue& queue);
    void WaitUntilReceiving();
    void HandleDatagram(DatagramSlot& slot, std::string& sender);
    void LogNullInfo();
    // Counts the drops a batch shows (or, when quiet, the socket's count) and, when the replies
    // of the last search overflowed, sends it again. quiet: the wait found nothing for a
    // while, and nothing is left to handle.
    void WatchDrops(const ReceiveBatch& batch, SocketHandle handle, bool quiet);
    void RepeatSearch(int repeat);

    COverflowWatch overflowWatch;
    // Set once the receive thread of the present socket takes from it; cleared by each set-up.
    std::atomic<bool> receiving{false};
    // Set by the hand-over thread when handling a datagram raised: receiving ends for good.
    std::atomic<bool> handOverFailed{false};

    // Set (under the worker lock) by an Exit that does not come from the receive loop's own
    // restart: the worker then stays closed, also if a restart was under way on the receive
    // thread. Init clears it.
    std::atomic<bool> closedForGood{false};
};
