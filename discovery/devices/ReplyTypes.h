// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// Which search heard a datagram: the kind of worker and the socket it came in on.
enum class SearchKind {
    kBroadcast,  // the broadcast query's worker (port 67)
    kGroup,      // the SSDP worker on the private group (port 1900)
    kInterface,  // an SSDP worker bound to one local address (ports 1530, 1550, ...)
};

// Where one datagram came from. The texts are views into the receiving worker's own data and
// live only as long as the call that is given them: an observer copies what it keeps.
struct ReplySource {
    std::string_view sender;  // the datagram's sender, dotted IPv4
    SearchKind kind;
    std::string_view localAddress;  // the receiving socket's local address; empty: any
    int port;                       // the receiving worker's port (as in its log lines)
    // The host name as the message carried it, of which the record keeps 31 bytes; empty
    // when it carried none or was not read.
    std::string_view hostName = {};
};

// What became of one datagram that a worker read.
enum class ReplyVerdict {
    kAdded,              // a new registry entry
    kUpdated,            // replaced the entry with the same address
    kUnchanged,          // the same device as the entry with its address
    kRemoved,            // a good-bye removed the entry with its identity
    kIgnored,            // a good-bye of a device not listed, or a message of another type
    kVendorNotAccepted,  // read, but not of an accepted vendor
    kSourceBound,        // refused: its sender has added as many entries as one sender may
    kRegistryFull,       // refused: the registry holds as many entries as it may
    kNotFromDevice,      // refused: the entry is another's (a device's own, or one another
                         // sender named), and only its device or namer changes or removes it
    kDuplicate,          // the worker's repeat check dropped it
    kMalformed,          // a reply of the family's kind that could not be read
    kForeign,            // not a device message of the family (other SSDP traffic, queries)
};

// Short lower-case names for output: "broadcast", "group", "interface".
const char* SearchKindName(SearchKind kind);
// "added", "updated", "unchanged", "removed", "ignored", "vendor not accepted",
// "source bound", "registry full", "not from the device", "duplicate", "malformed", "foreign".
const char* ReplyVerdictName(ReplyVerdict verdict);

// True for the verdicts of a reply that the registry took (added, updated, unchanged).
bool IsAccepted(ReplyVerdict verdict);
