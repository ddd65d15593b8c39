// SPDX-License-Identifier: MIT
#include "platform/system/ThreadTurns.h"

// Windows has no turn length of its own for one thread; its priority boost for a thread whose
// wait ends does much the same.
bool AskForShortTurns() {
    return false;
}

bool AskForSmallerShare() {
    return false;
}
