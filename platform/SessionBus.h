// SPDX-License-Identifier: MIT
#pragma once

// Without a session bus in the environment, the D-Bus library starts one on first use
// ("autolaunch": a dbus-launch and a dbus-daemon), and both outlive the program. Call before the
// application object exists: when no bus is there to be found (none named in the environment,
// none autolaunched earlier for this display), the program and its children go without one
// instead of starting one that nobody ends.
void KeepSessionBusFromBeingAutolaunched();
