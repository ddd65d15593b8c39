// SPDX-License-Identifier: MIT
#include <csignal>

#include "platform/system/ControlSignals.h"

// Windows delivers only these two to a console program (Ctrl+C and a termination request);
// the simulator's other controls are for the POSIX test LAN.
void AddControlSignals(boost::asio::signal_set& signals) {
    signals.add(SIGINT);
    signals.add(SIGTERM);
}

ControlRequest ControlRequestOf(int /*signal*/) {
    return ControlRequest::kStop;
}
