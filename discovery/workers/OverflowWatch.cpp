// SPDX-License-Identifier: MIT
#include "discovery/workers/OverflowWatch.h"

#include <algorithm>

void COverflowWatch::SearchSent(Clock::time_point now, const unsigned char* sent, bool repeat) {
    std::lock_guard guard(lock);
    if (sent != nullptr) {
        std::copy(sent, sent + kBroadcastDatagramSize, query.begin());
        hasQuery = true;
    }
    if (!repeat) {
        repeats = 0;
    }
    until = now + kReplyWindow;
    dropsAtSearch = drops;
}

std::uint32_t COverflowWatch::CountDrops(std::uint32_t count) {
    std::lock_guard guard(lock);
    if (count <= drops) {
        return 0;
    }
    const std::uint32_t added = count - drops;
    drops = count;
    return added;
}

void COverflowWatch::NewSocket() {
    std::lock_guard guard(lock);
    drops = 0;
    dropsAtSearch = 0;
}

int COverflowWatch::WaitTimeout(Clock::time_point now) const {
    std::lock_guard guard(lock);
    return now < until ? kQuietMs : -1;
}

int COverflowWatch::RepeatDue(Clock::time_point now) {
    std::lock_guard guard(lock);
    if (now >= until || repeats >= kMaxRepeats || drops <= dropsAtSearch) {
        return 0;
    }
    return ++repeats;
}

bool COverflowWatch::Query(BroadcastDatagram& kept) const {
    std::lock_guard guard(lock);
    kept = query;
    return hasQuery;
}
