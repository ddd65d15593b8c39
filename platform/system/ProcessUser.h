// SPDX-License-Identifier: MIT
#pragma once

// True when this process runs with the system's administrator rights (root on POSIX, an
// elevated token on Windows).
bool RunsAsAdministrator();
