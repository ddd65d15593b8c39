// SPDX-License-Identifier: MIT
#include "tools/scan/diagnosis/SsdpPortHolders.h"

#include "discovery/SsdpProtocol.h"
#include "platform/system/LocalAddressOrder.h"

namespace {

bool IsMulticast(std::uint32_t address) {
    return (address >> 28) == 0xE;
}

// "minissdpd (pid 812) on any address", "gssdp-discover (pid 6079) on 198.18.0.1".
std::string Holding(const UdpSocketEntry& entry) {
    std::string who;
    for (const std::string& holder : entry.holders) {
        who += (who.empty() ? "" : " and ") + holder;
    }
    if (who.empty()) {
        who = "a program that only root may name";
    }
    return who + " on " + (entry.address == 0 ? "any address" : DottedIPv4(entry.address));
}

}  // namespace

HostCheck CheckSsdpPortHolders(const UdpSocketTable& table) {
    if (!table.error.empty()) {
        return {CheckState::kUnknown,
                "The system's table of UDP sockets could not be read (" + table.error +
                    "), so other programs on UDP port " + std::to_string(kSsdpPort) +
                    " cannot be named.",
                "see them with: ss -ulpn 'sport = :" + std::to_string(kSsdpPort) + "'"};
    }
    std::string holders;
    for (const UdpSocketEntry& entry : table.sockets) {
        if (entry.port == kSsdpPort && !entry.heldHere && !IsMulticast(entry.address)) {
            holders += (holders.empty() ? "" : "; ") + Holding(entry);
        }
    }
    const std::string port = "UDP port " + std::to_string(kSsdpPort);
    if (holders.empty()) {
        return {CheckState::kOk, "No other program holds " + port + " of this host.", ""};
    }
    return {CheckState::kOk,
            "Other programs hold " + port + " (" + holders +
                "): they take the answers to searches sent from that port, none of Lumisca's, "
                "which are sent from ports of their own.",
            ""};
}
