// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "discovery/ReplyObserver.h"

// What each search could do, kept by the coordinator, so that a search that is off can be
// named with its cause and its fix without the log.

struct SearchStatus {
    SearchKind kind = SearchKind::kBroadcast;
    std::string address;  // the local address of a per-address search; empty for the others
    int port = 0;         // the worker's port, after its retries
    // Why its socket could not be set up; empty while it is set up.
    std::error_code setUpError;
    // Why its last search could not be sent; empty when it went out or none was asked yet.
    std::error_code sendError;
    bool sent = false;  // its last search went out
    // A per-address search whose address was not among the local addresses at the last look.
    bool addressGone = false;
};

struct DiscoveryStatus {
    std::vector<SearchStatus> searches;  // in the coordinator's order
    // No per-address search exists: no local IPv4 address was found at the last look.
    bool noLocalAddress = false;
    // Why the local addresses could not be listed; empty when they could.
    std::string addressError;
};

// One line per search that could not be set up or sent, and one when there is no local IPv4
// address: what is off, why, and what fixes it. No program name in front, no line end.
// programFile names the file that needs the privilege to bind port 67.
std::vector<std::string> DescribeSearchProblems(const DiscoveryStatus& status,
                                                const std::string& programFile);

// True when at least one search went out at the last set of searches.
bool AnySearchSent(const DiscoveryStatus& status);
