// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "discovery/protocol/BroadcastProtocol.h"

// When a worker sends its search again: the replies of the last search overflowed the
// socket's receive buffer (the system counted drops since it went out), the search is at most
// a reply window old, and no more than two repeats were sent for it. A repeat is due only at
// a quiet moment, once the worker's queue has drained, so that its replies meet an empty
// buffer instead of the tail of the burst before. Thread-safe: the user-interface thread
// notes searches, the receive thread drops and quiet moments.
class COverflowWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kReplyWindow = std::chrono::seconds(4);  // MX 3 s and a little
    static constexpr int kQuietMs = 50;
    static constexpr int kMaxRepeats = 2;

    // A search went out at now; query: the broadcast query it sent (null for SSDP). A repeat
    // keeps the count of repeats, a new search starts it again.
    void SearchSent(Clock::time_point now, const unsigned char* query, bool repeat);
    // The socket's drop count as the receive thread saw it; the drops new since the last
    // count (0 when none).
    std::uint32_t CountDrops(std::uint32_t count);
    // A new socket counts its drops from 0.
    void NewSocket();
    // How long the receive thread may wait at most: kQuietMs within a search's reply
    // window, for ever (-1) otherwise.
    int WaitTimeout(Clock::time_point now) const;
    // At a quiet moment: the number of the repeat to send now (1 or 2), or 0 for none.
    int RepeatDue(Clock::time_point now);
    // The query of the last broadcast search; false when none was kept.
    bool Query(BroadcastDatagram& query) const;

private:
    mutable std::mutex lock;
    Clock::time_point until{};  // end of the last search's reply window
    int repeats = 0;
    std::uint32_t drops = 0;          // the present socket's count so far
    std::uint32_t dropsAtSearch = 0;  // its count when the last search went out
    BroadcastDatagram query{};
    bool hasQuery = false;
};
