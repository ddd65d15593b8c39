// SPDX-License-Identifier: MIT
#include "platform/SessionBus.h"

// Windows has no session bus to start.
void KeepSessionBusFromBeingAutolaunched() {}
