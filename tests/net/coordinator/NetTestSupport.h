#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Helpers of the coordinator's test-LAN tests. The test program runs in the program host of a
// LAN that `testlan run` set up; simulated devices run in the device hosts.

// True when this process runs in a test LAN: TESTLAN_NAME is set and every local IPv4
// address lies in 198.18.0.0/15. Discovery must not start otherwise.
bool InTestLan(std::string& why);

// Runs a command (argument vector, no shell); its exit status, or -1.
int RunCommand(const std::vector<std::string>& arguments);

// Waits until done() holds or timeout passes; the last result of done().
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A fresh folder for this test process's files, removed with the object.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Lines of the file that contain text.
int CountLinesWith(const std::string& file, const std::string& text);

// lumisca-devsim in one device host of the LAN, ended (SIGTERM) with the object.
class CSimulatorProcess {
public:
    // host: "dev1" ...; arguments: the simulator's options besides --counters and --ready.
    CSimulatorProcess(const std::string& host, const std::vector<std::string>& arguments,
                      const CTempFolder& folder);
    ~CSimulatorProcess();
    CSimulatorProcess(const CSimulatorProcess&) = delete;
    CSimulatorProcess& operator=(const CSimulatorProcess&) = delete;

    // True once the simulator's sockets listen.
    bool Ready() const { return ready; }
    // The simulator's counters now (broadcast_queries, ssdp_searches, answers, ...).
    std::map<std::string, long> Counters();
    // Sends a signal to the simulator (SIGHUP: byebye, SIGUSR2: alive).
    void Signal(int signal) const;

private:
    pid_t pid = -1;
    std::string countersPath;
    bool ready = false;
};
