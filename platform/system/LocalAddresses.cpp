// SPDX-License-Identifier: MIT
#include "platform/system/LocalAddresses.h"

#include "platform/system/LocalAddressOrder.h"
#include "platform/system/LocalInterfaces.h"

LocalAddressList ListLocalIPv4Addresses() {
    const LocalInterfaceList interfaces = ListLocalInterfaces();
    std::vector<InterfaceAddress> found;
    for (const LocalInterface& local : interfaces.interfaces) {
        if (!local.up || local.loopback) {
            continue;
        }
        for (const LocalIPv4& ipv4 : local.ipv4) {
            found.push_back({local.index, ipv4.address});
        }
    }
    return {OrderLocalAddresses(std::move(found)), interfaces.error};
}
