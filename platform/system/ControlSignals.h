// SPDX-License-Identifier: MIT
#pragma once

#include <boost/asio/signal_set.hpp>

// The signals through which a user or a test steers a running tool (the device simulator).
// POSIX has all of them; Windows only the interrupt (Ctrl+C) and the termination request.
enum class ControlRequest {
    kStop,            // SIGINT, SIGTERM
    kReportCounters,  // SIGUSR1
    kAnnounceAlive,   // SIGUSR2
    kAnnounceByebye,  // SIGHUP
};

// Adds every control signal this system has to signals.
void AddControlSignals(boost::asio::signal_set& signals);

// What a signal delivered through such a set asks for.
ControlRequest ControlRequestOf(int signal);
