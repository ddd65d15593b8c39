// SPDX-License-Identifier: MIT
#include "discovery/workers/SearchDeviceMultiCommandThead.h"

#include "discovery/log/Log.h"

bool CSearchDeviceMultiCommandThead::CreateWorkThread() {
    SocketSetUp setUp;
    setUp.createLogFormat = kCreateLogFormat;
    setUp.bindToLocalAddress = true;  // the group is not joined
    setUp.retryOnFailure = true;
    return CreateSocketAndThread(setUp);
}

void CSearchDeviceMultiCommandThead::Exit() {
    bExitSock = true;
    CloseSocket();
    WriteLog(kExitLogFormat, Port(), 1);
}
