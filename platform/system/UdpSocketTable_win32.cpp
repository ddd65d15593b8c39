// SPDX-License-Identifier: MIT
#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <vector>

#include "platform/system/UdpSocketTable.h"
#include "platform/system/WideText.h"

namespace {

// The file name of the program that runs as pid, or "?" where this process may not ask.
std::string ProgramName(DWORD pid) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return "?";
    }
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool named = ::QueryFullProcessImageNameW(process, 0, path, &size) != 0;
    ::CloseHandle(process);
    if (!named) {
        return "?";
    }
    const std::wstring full(path, size);
    return ToUtf8(full.substr(full.find_last_of(L"\\/") + 1));
}

}  // namespace

UdpSocketTable ListUdpSockets() {
    UdpSocketTable table;
    std::vector<unsigned char> buffer(16 * 1024);
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    // The table may grow between the calls: a few tries.
    for (int tries = 0; tries < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++tries) {
        buffer.resize(size);
        result = ::GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET,
                                       UDP_TABLE_OWNER_PID, 0);
    }
    if (result != NO_ERROR) {
        table.error = "the UDP table could not be read (error " + std::to_string(result) + ")";
        return table;
    }
    const auto* rows = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
    const DWORD self = ::GetCurrentProcessId();
    for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
        const MIB_UDPROW_OWNER_PID& row = rows->table[i];
        UdpSocketEntry entry;
        entry.address = ntohl(row.dwLocalAddr);
        entry.port = ntohs(static_cast<u_short>(row.dwLocalPort));
        entry.holders.push_back(ProgramName(row.dwOwningPid) + " (pid " +
                                std::to_string(row.dwOwningPid) + ")");
        entry.heldHere = row.dwOwningPid == self;
        table.sockets.push_back(entry);
    }
    return table;
}
