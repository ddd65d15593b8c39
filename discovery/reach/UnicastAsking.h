// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/reach/DatagramPacer.h"
#include "discovery/reach/NeighbourLookUp.h"
#include "discovery/workers/WorkerEntry.h"

// Asks single addresses directly: the broadcast query to port 68 from the broadcast worker's
// socket and the M-SEARCH to port 1900 from the socket of the per-interface worker whose
// address the system sends from (else the SSDP worker's), so that each answer comes back to the
// same workers, readers, filter and registry as the search's own. Paced, on a thread of its
// own, so that a large range never floods the network nor holds up the caller. An on-link
// address whose link address the system has not looked up yet is looked up first
// (CNeighbourLookUp), and asked only once the system holds it.
class CUnicastAsker {
public:
    CUnicastAsker() = default;
    CUnicastAsker(const CUnicastAsker&) = delete;
    CUnicastAsker& operator=(const CUnicastAsker&) = delete;
    ~CUnicastAsker();

    // Datagrams per second, both kinds together.
    void SetRate(double datagramsPerSecond);
    // Asks every address (host byte order) once, after stopping a round still under way.
    // Runs on the user-interface thread; the workers outlive the asker.
    void Start(std::vector<std::uint32_t> addresses, const std::vector<WorkerEntry>& workers,
               const BroadcastDatagram& query);
    // Ends a round under way and waits for its thread.
    void Stop();
    // Waits until the present round has sent everything (but to addresses whose lookup has
    // gone unanswered for a while).
    void Wait();

    struct Counters {
        std::size_t addresses = 0;
        std::int64_t sent = 0;
        std::int64_t failed = 0;
    };
    Counters LastRound() const;

private:
    struct Plan;
    // An address whose link address is being looked up, and the worker that will ask it.
    struct Waiting {
        std::uint32_t address;
        CSearchDeviceThread* searcher;
        std::chrono::steady_clock::time_point since;
    };
    // Asks the waiting addresses that the system has looked up, and forgets those whose
    // lookup took too long; ask(address, searcher) sends the searches.
    template <typename Ask>
    void AskWaiting(std::vector<Waiting>& waiting, CNeighbourLookUp& lookUp, const Ask& ask);
    static void Pace(CDatagramPacer& pacer);
    void MarkDone();
    void Run(std::vector<std::uint32_t> addresses, std::vector<Plan> plans,
             CSearchDeviceThread* broadcast, CSearchDeviceThread* ssdp, BroadcastDatagram query);
    bool SendPaced(CSearchDeviceThread& worker, const void* data, std::size_t size,
                   std::uint32_t address, unsigned short port, CDatagramPacer& pacer);

    double rate = CDatagramPacer::kDefaultRate;
    std::thread round;
    std::atomic<bool> stopRequested{false};
    std::atomic<std::int64_t> sent{0};
    std::atomic<std::int64_t> failed{0};
    std::size_t addressCount = 0;  // of the last round, set by Start
    mutable std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = true;
};
