// SPDX-License-Identifier: MIT
#pragma once

// The workers' local ports: the per-address workers take 1530, 1550, 1570, ...; a worker whose
// port is taken retries on the following ones. No port passes the last UDP port (a bind to
// 65536 would wrap to port 0, which asks the system for any free port).
inline constexpr int kFirstCommandPort = 1530;
inline constexpr int kCommandPortStep = 20;
inline constexpr int kLastPort = 65535;

// port + step, or 0 when that would pass the last port.
constexpr int FollowingPort(int port, int step) {
    return port >= 0 && port <= kLastPort - step ? port + step : 0;
}
