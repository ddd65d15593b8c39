// SPDX-License-Identifier: MIT
#include "platform/system/UdpPortHolders.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include <vector>

#include "platform/system/WideText.h"

namespace {

// The file name of the process's program, empty when this process may not ask.
std::string ProgramName(DWORD pid) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    const bool known = ::QueryFullProcessImageNameW(process, 0, path.data(), &size) != 0;
    ::CloseHandle(process);
    if (!known) {
        return {};
    }
    path.resize(size);
    const std::size_t slash = path.find_last_of(L"\\/");
    return PrintableProgramName(ToUtf8(slash == std::wstring::npos ? path : path.substr(slash + 1)));
}

}  // namespace

std::vector<UdpPortHolder> ListUdpPortHolders(std::uint16_t port) {
    std::vector<char> table;
    DWORD size = 0;
    DWORD result = ERROR_INSUFFICIENT_BUFFER;
    while (result == ERROR_INSUFFICIENT_BUFFER) {
        table.resize(size);
        result = ::GetExtendedUdpTable(table.empty() ? nullptr : table.data(), &size, FALSE,
                                       AF_INET, UDP_TABLE_OWNER_PID, 0);
    }
    std::vector<UdpPortHolder> holders;
    if (result != NO_ERROR) {
        return holders;
    }
    const auto* rows = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(table.data());
    for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
        const MIB_UDPROW_OWNER_PID& row = rows->table[i];
        if (ntohs(static_cast<u_short>(row.dwLocalPort)) != port) {
            continue;
        }
        holders.push_back({ntohl(row.dwLocalAddr), port, -1, static_cast<int>(row.dwOwningPid),
                           ProgramName(row.dwOwningPid)});
    }
    return holders;
}

int ThisProcessId() {
    return static_cast<int>(::GetCurrentProcessId());
}
