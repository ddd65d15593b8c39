// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "discovery/diagnosis/PacketFilterRules.h"

// The rules that "iptables-save" prints, read into the judge's form: each table's chains with
// their policies, protocol and destination-port matches (ranges, lists, negation) read, every
// other match taken as one that some answers may meet, "-j CHAIN" and "-g CHAIN" kept as jumps
// and gotos, and a target that ends a datagram's way otherwise (DNAT, NFQUEUE ...) kept as one
// that cannot be judged.
FilterRuleset ReadIptablesRuleset(std::string_view saved);
