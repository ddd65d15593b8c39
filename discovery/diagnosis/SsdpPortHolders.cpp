// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/SsdpPortHolders.h"

#include "discovery/SearchStatus.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "platform/system/Ipv4Text.h"

namespace {

bool IsMulticast(std::uint32_t address) {
    return (address >> 28) == 0xE;
}

}  // namespace

HostCheck CheckSsdpPortHolders(const std::vector<UdpPortHolder>& holders, int thisProcess) {
    std::string others;
    for (const UdpPortHolder& holder : holders) {
        if (holder.port != kSsdpPort || holder.pid == thisProcess || IsMulticast(holder.address)) {
            continue;
        }
        others += (others.empty() ? "" : "; ") + HolderText(holder) + " on " +
                  (holder.address == 0 ? "any address" : DottedIPv4(holder.address));
    }
    const std::string port = "UDP port " + std::to_string(kSsdpPort);
    if (others.empty()) {
        return {CheckState::kOk, "No other program holds " + port + " of this host.", ""};
    }
    return {CheckState::kOk,
            "Other programs hold " + port + " (" + others +
                "): they take the answers to searches sent from that port, none of Lumisca's, "
                "which are sent from ports of their own.",
            ""};
}
