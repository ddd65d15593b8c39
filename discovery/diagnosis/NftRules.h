// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "discovery/diagnosis/PacketFilterRules.h"

// The ruleset that "nft -j list ruleset" prints, read into the judge's form: every chain with
// its rules, named and anonymous sets and verdict maps resolved, ranges and negations kept, the
// verdict wherever it stands in the rule. An expression the reader does not know makes its rule
// one that cannot be judged, never one that passes. Nothing when the text is not such a ruleset.
std::optional<FilterRuleset> ReadNftRuleset(std::string_view json);
