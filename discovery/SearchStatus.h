// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "discovery/devices/ReplyTypes.h"
#include "platform/system/Port67Socket.h"
#include "platform/system/UdpPortHolders.h"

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
    // The sockets that held its port when it was found in use.
    std::vector<UdpPortHolder> holders;
    // The group search's: why the socket that hears the group's announcements could not be
    // set up (the search itself goes from a socket of its own), and that socket's port.
    std::error_code listenError;
    int searchPort = 0;
};

struct DiscoveryStatus {
    std::vector<SearchStatus> searches;  // in the coordinator's order
    // No per-address search exists: no local IPv4 address was found at the last look.
    bool noLocalAddress = false;
    // Why the local addresses could not be listed; empty when they could.
    std::string addressError;
    // The helper that binds port 67 for the broadcast search.
    Port67Helper port67Helper;
};

// Why a search is off or sent nothing, as a window can say it in a few words.
enum class SearchProblemCause {
    kPortNeedsPrivilege,  // its port is below 1024 and its helper may not bind it
    kHelperMissing,       // the helper that binds port 67 is not installed (detail: its path)
    kPortInUse,           // another program holds its port without sharing it
    kNoNetwork,           // no route, no IPv4 address to send from, none on any interface
    kSendRefused,         // the send was refused, most likely by a packet filter
    kAddressGone,         // its local address is no longer one of this machine
    kFailed,              // any other failure; detail holds the system's description
};

// One search that could not be set up or sent, or the per-address searches when there is no
// local IPv4 address (kind kInterface, no address, port 0).
struct SearchProblem {
    SearchKind kind = SearchKind::kBroadcast;
    std::string address;  // the local address of a per-address search
    int port = 0;
    SearchProblemCause cause = SearchProblemCause::kFailed;
    // kSendRefused: the destination; kHelperMissing: the helper's path; kPortInUse: who holds
    // it; kFailed: the system's description of the error.
    std::string detail;
    // The command that fixes or explains it, empty when there is none (binding port 67: the
    // helper's grant, or its install; a port in use: the listing of its holders).
    std::string fixCommand;
    // The whole English line: what is off, why, and what fixes it.
    std::string line;
    // Only the group's announcements are not heard (its socket on port 1900 could not be set
    // up): the group search itself still goes out.
    bool announcementsOnly = false;
};

// "minissdpd (process 812)", or who owns the socket as far as the system says.
std::string HolderText(const UdpPortHolder& holder);

// The problems in the coordinator's order of the searches, the address problem last.
std::vector<SearchProblem> ListSearchProblems(const DiscoveryStatus& status);

// The lines of ListSearchProblems. No program name in front, no line end.
std::vector<std::string> DescribeSearchProblems(const DiscoveryStatus& status);

// True when at least one search went out at the last set of searches.
bool AnySearchSent(const DiscoveryStatus& status);
