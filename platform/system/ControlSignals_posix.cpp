// SPDX-License-Identifier: MIT
#include <csignal>

#include "platform/system/ControlSignals.h"

void AddControlSignals(boost::asio::signal_set& signals) {
    for (const int signal : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGHUP}) {
        signals.add(signal);
    }
}

ControlRequest ControlRequestOf(int signal) {
    switch (signal) {
        case SIGUSR1:
            return ControlRequest::kReportCounters;
        case SIGUSR2:
            return ControlRequest::kAnnounceAlive;
        case SIGHUP:
            return ControlRequest::kAnnounceByebye;
        default:
            return ControlRequest::kStop;
    }
}
