// SPDX-License-Identifier: MIT
#include "platform/system/Neighbours.h"

// Not read on Windows: every address is asked directly, without a look-up first.
bool ReadKnownNeighbours(std::unordered_set<std::uint32_t>& /*known*/) {
    return false;
}
