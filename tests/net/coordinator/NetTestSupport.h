// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "tests/net/TestLan.h"

// Helpers of the coordinator's test-LAN tests, beside the LAN's own (TestLan.h).

// Runs a command (argument vector, no shell, found on PATH); its exit status, or -1.
int RunCommand(const std::vector<std::string>& arguments);

// Waits until done() holds or timeout passes; the last result of done().
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A fresh folder for this test process's files, removed with the object.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Lines of the file that contain text.
int CountLinesWith(const std::string& file, const std::string& text);

// The counters of a simulator started with --counters path (broadcast_queries, ssdp_searches,
// answers, ...), as it writes them on SIGUSR1.
std::map<std::string, long> SimulatorCounters(testlan::Simulator& simulator,
                                              const std::string& path);

// The name=number lines of a counter file (the simulator's, the flood sender's).
std::map<std::string, long> ReadCounterFile(const std::string& path);

// While set, HeldHandOver waits before it hands a device over: the datagrams behind it queue up.
extern std::atomic<bool> holdHandOver;

// A found-device handler (SetFoundDeviceHandler) that waits while holdHandOver is set.
ReplyVerdict HeldHandOver(const DeviceRecord& record, const ReplySource& source);

// Every descriptor of this process that is a UDP socket bound to port: a worker's socket and
// its receive thread's duplicate.
std::vector<int> SocketsOnPort(int port);
