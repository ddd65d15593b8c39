// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class CSearchDeviceThread;

// One search worker of the coordinator's list, as those that send through the workers' sockets
// (the direct asking) are given it.
struct WorkerEntry {
    // Empty for the broadcast and SSDP workers, the local address of a per-interface worker.
    std::string strKey;
    // Created on the heap and never destroyed: its detached receive thread may still run.
    CSearchDeviceThread* pWorker;
};
