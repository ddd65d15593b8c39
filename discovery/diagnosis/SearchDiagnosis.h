// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "discovery/SearchStatus.h"
#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/ReplyTypes.h"
#include "discovery/diagnosis/HostChecks.h"

// Why nothing (or little) was found: what each search did on each local interface (socket set
// up or why not, datagrams sent, answers received, accepted, rejected and why), the host checks
// that explain silence with their fixes, and a verdict in one sentence.

// Counts the verdicts of the datagrams the workers read, by search and by the local interface
// whose network the sender is on. Its Observe is the reply observer; thread-safe.
class CReplyTally {
public:
    struct Counts {
        int received = 0;
        int accepted = 0;
        std::map<std::string, int> rejected;  // by reason
    };
    // (search kind, receiving worker's port, interface name or "" for a sender on no local
    // network)
    using Key = std::tuple<SearchKind, int, std::string>;

    explicit CReplyTally(std::vector<LocalInterface> interfaces);
    void Observe(const ReplySource& source, ReplyVerdict verdict, const DeviceRecord& record);
    std::map<Key, Counts> Totals() const;

private:
    std::vector<LocalInterface> interfaces;
    mutable std::mutex lock;
    std::map<Key, Counts> totals;
};

// What the direct asking sent.
struct AskingTotals {
    std::size_t addresses = 0;
    std::int64_t sent = 0;
    std::int64_t failed = 0;
};

struct DiagnosisInput {
    DiscoveryStatus status;
    // DescribeSearchProblems' lines: each search that is off, with its cause and fix.
    std::vector<std::string> searchProblems;
    std::map<CReplyTally::Key, CReplyTally::Counts> replies;
    AskingTotals asking;
    HostFacts facts;
    std::vector<std::uint32_t> directedBroadcasts;  // sent besides 255.255.255.255
    std::vector<HostCheck> checks;
    std::size_t devicesListed = 0;
};

// The whole report, lines ended by '\n', the verdict last.
std::string FormatDiagnosis(const DiagnosisInput& input);

// The verdict alone: one sentence.
std::string DiagnosisVerdict(const DiagnosisInput& input);

// The ports the answers come to, for the packet filter check: the searches' own, not the free
// port the group search's answers come to (GroupSearchPort, 0 when it has none).
std::vector<int> AnswerPorts(const DiscoveryStatus& status);
int GroupSearchPort(const DiscoveryStatus& status);
