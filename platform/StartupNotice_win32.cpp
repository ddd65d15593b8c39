// SPDX-License-Identifier: MIT
#include "platform/StartupNotice.h"

// Windows' start-up feedback (the busy cursor) ends by itself once the started process waits for
// input or ends: there is nothing to hand on or to complete.
CStartupNotice ReadStartupNotice() {
    return {};
}

void CompleteStartupNotice(const CStartupNotice& /*notice*/) {}
