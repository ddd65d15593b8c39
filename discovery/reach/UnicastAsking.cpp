// SPDX-License-Identifier: MIT
#include "discovery/reach/UnicastAsking.h"

#include <algorithm>

#include "discovery/log/Log.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/LocalInterfaces.h"

namespace {

namespace ip = boost::asio::ip;

// How long one datagram may wait for room in a full send buffer before it counts as failed.
constexpr auto kMaxWaitForRoom = std::chrono::seconds(5);
constexpr auto kRoomPoll = std::chrono::milliseconds(1);
// How long a lookup may take: the system asks again after a second when nobody answered.
constexpr auto kLookUpWait = std::chrono::milliseconds(1500);
// How long a lookup takes where someone answers the first request.
constexpr auto kAnswerToLookUp = std::chrono::milliseconds(100);

}  // namespace

// The per-interface worker of one local network.
struct CUnicastAsker::Plan {
    std::uint32_t network;
    std::uint32_t netmask;
    std::uint32_t address;
    CSearchDeviceThread* worker;
};

CUnicastAsker::~CUnicastAsker() {
    Stop();
}

void CUnicastAsker::SetRate(double datagramsPerSecond) {
    rate = datagramsPerSecond;
}

void CUnicastAsker::Start(std::vector<std::uint32_t> addresses,
                          const std::vector<WorkerEntry>& workers, const BroadcastDatagram& query) {
    Stop();
    CSearchDeviceThread* broadcast = nullptr;
    CSearchDeviceThread* ssdp = nullptr;
    std::vector<Plan> plans;
    const LocalInterfaceList local = ListLocalInterfaces();
    for (const WorkerEntry& entry : workers) {
        if (entry.strKey.empty()) {
            // The broadcast worker is the one kind that reads the query's answers.
            if (dynamic_cast<CSearchDeviceBroadcastThread*>(entry.pWorker) != nullptr) {
                broadcast = entry.pWorker;
            } else {
                ssdp = entry.pWorker;
            }
            continue;
        }
        for (const LocalInterface& i : local.interfaces) {
            for (const LocalIPv4& ipv4 : i.ipv4) {
                if (DottedIPv4(ipv4.address) == entry.strKey) {
                    plans.push_back(
                        {ipv4.address & ipv4.netmask, ipv4.netmask, ipv4.address, entry.pWorker});
                }
            }
        }
    }
    addressCount = addresses.size();
    sent = 0;
    failed = 0;
    if (addresses.empty()) {
        return;
    }
    {
        std::lock_guard guard(doneLock);
        done = false;
    }
    stopRequested = false;
    round = std::thread(
        [this, addresses = std::move(addresses), plans = std::move(plans), broadcast, ssdp,
         query]() mutable { Run(std::move(addresses), std::move(plans), broadcast, ssdp, query); });
}

void CUnicastAsker::Stop() {
    stopRequested = true;
    if (round.joinable()) {
        round.join();
    }
}

void CUnicastAsker::Wait() {
    std::unique_lock guard(doneLock);
    doneChanged.wait(guard, [this] { return done; });
}

CUnicastAsker::Counters CUnicastAsker::LastRound() const {
    return {addressCount, sent.load(), failed.load()};
}

void CUnicastAsker::Run(std::vector<std::uint32_t> addresses, std::vector<Plan> plans,
                        CSearchDeviceThread* broadcast, CSearchDeviceThread* ssdp,
                        BroadcastDatagram query) {
    CDatagramPacer pacer(rate);
    CNeighbourLookUp lookUp;
    std::vector<Waiting> waiting;  // on-link addresses whose lookup is under way
    const auto ask = [&](std::uint32_t address, CSearchDeviceThread* searcher) {
        if (broadcast != nullptr) {
            SendPaced(*broadcast, query.data(), query.size(), address, kBroadcastDevicePort, pacer);
        }
        if (searcher != nullptr) {
            SendPaced(*searcher, kSsdpSearchText.data(), kSsdpSearchText.size(), address, kSsdpPort,
                      pacer);
        }
    };
    for (const std::uint32_t address : addresses) {
        if (stopRequested) {
            break;
        }
        // The answer to the M-SEARCH comes back to the address it was sent from: send it
        // from the worker of that address, found by network first (no system call).
        CSearchDeviceThread* searcher = ssdp;
        auto plan = std::find_if(plans.begin(), plans.end(),
                                 [&](const Plan& p) { return (address & p.netmask) == p.network; });
        const bool onLink = plan != plans.end();
        if (!onLink) {
            const std::uint32_t source = RouteSourceAddress(address);
            plan = std::find_if(plans.begin(), plans.end(),
                                [&](const Plan& p) { return p.address == source; });
        }
        if (plan != plans.end()) {
            searcher = plan->worker;
        }
        AskWaiting(waiting, lookUp, ask);
        // An on-link address nobody may hold: looked up first, so that the system never holds
        // the searches' datagrams (and the workers' send buffers) for an address where nobody
        // answers the lookup.
        if (onLink && lookUp.Available() && !lookUp.Known(address)) {
            Pace(pacer);
            if (lookUp.Start(address)) {
                pacer.Sent(1);
                ++sent;
                waiting.push_back({address, searcher, CNeighbourLookUp::Clock::now()});
                continue;
            }
        }
        ask(address, searcher);
    }
    // Someone there answers a lookup within a few milliseconds: once every lookup left is
    // older than that, the round counts as done for those who wait for it (the quiet time of
    // a scan starts then), while the last lookups may still end and be asked.
    const auto likelyDone = [&] {
        const auto now = CNeighbourLookUp::Clock::now();
        return std::all_of(waiting.begin(), waiting.end(),
                           [&](const Waiting& w) { return now - w.since > kAnswerToLookUp; });
    };
    while (!waiting.empty() && !stopRequested) {
        if (likelyDone()) {
            MarkDone();
        }
        std::this_thread::sleep_for(CNeighbourLookUp::kRefresh);
        AskWaiting(waiting, lookUp, ask);
    }
    MarkDone();
}

void CUnicastAsker::MarkDone() {
    std::lock_guard guard(doneLock);
    done = true;
    doneChanged.notify_all();
}

template <typename Ask>
void CUnicastAsker::AskWaiting(std::vector<Waiting>& waiting, CNeighbourLookUp& lookUp,
                               const Ask& ask) {
    const auto now = CNeighbourLookUp::Clock::now();
    lookUp.Refresh(now);
    std::erase_if(waiting, [&](const Waiting& w) {
        if (lookUp.Known(w.address)) {
            ask(w.address, w.searcher);
            return true;
        }
        // Nobody answered the lookup in time: nobody is there to answer a search either.
        if (now - w.since <= kLookUpWait) {
            return false;
        }
        WriteLog("Unicast Search Not Sent To %s : No Answer To The Address Lookup  ",
                 DottedIPv4(w.address).c_str());
        return true;
    });
}

void CUnicastAsker::Pace(CDatagramPacer& pacer) {
    while (pacer.Due(CDatagramPacer::Clock::now()) == 0) {
        std::this_thread::sleep_until(pacer.NextWake());
    }
}

bool CUnicastAsker::SendPaced(CSearchDeviceThread& worker, const void* data, std::size_t size,
                              std::uint32_t address, unsigned short port, CDatagramPacer& pacer) {
    Pace(pacer);
    if (IsLogEnabled()) {
        WriteLog("SendThread %d : Send Unicast Search Command To %s  ", worker.Port(),
                 DottedIPv4(address).c_str());
    }
    const ip::udp::endpoint destination(ip::address_v4(address), port);
    const auto giveUp = std::chrono::steady_clock::now() + kMaxWaitForRoom;
    boost::system::error_code ec;
    for (;;) {
        worker.SendDatagramNow(data, size, destination, ec);
        // A full send buffer holds datagrams to addresses still being looked up: wait for room.
        if (ec != boost::asio::error::would_block || stopRequested ||
            std::chrono::steady_clock::now() > giveUp) {
            break;
        }
        std::this_thread::sleep_for(kRoomPoll);
    }
    pacer.Sent(1);
    if (ec) {
        ++failed;
        WriteLog("SendThread %d : Send Unicast Search Error : %s   ", worker.Port(),
                 ec.message().c_str());
        return false;
    }
    ++sent;
    return true;
}
