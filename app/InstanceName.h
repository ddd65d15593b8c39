// SPDX-License-Identifier: MIT
#pragma once

// The single-instance name, also the main dialog's title, by which a user tells the window.
inline constexpr char kInstanceName[] = "Lumisca";
