// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/system/LocalInterfaces.h"

// An interface that is up, with its IPv4 addresses; a test sets the other flags it is about.
inline LocalInterface UpInterface(std::string name, std::vector<LocalIPv4> ipv4) {
    LocalInterface interface;
    interface.name = std::move(name);
    interface.up = true;
    interface.ipv4 = std::move(ipv4);
    return interface;
}
