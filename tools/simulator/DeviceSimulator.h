// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include "tools/simulator/SimulatorOptions.h"

struct SimulatorCounters {
    long broadcastQueries = 0;
    long ssdpSearches = 0;
    long otherDatagrams = 0;
    long answersSent = 0;
    long announcementsSent = 0;
    long sendErrors = 0;
    long long firstQueryNs = 0;  // wall clock, so that a benchmark can compare across hosts
};

// "key=value" lines of the counters, as written to the counters file.
std::string FormatCounters(const SimulatorCounters& counters);

// Plays the devices of options on one I/O context: listens for the broadcast query on port
// 68 and for M-SEARCH on the group, answers from each device's own address, announces.
class CDeviceSimulator {
public:
    explicit CDeviceSimulator(const SimulatorOptions& options);

    // Opens every socket; false with error when one cannot be set up.
    bool Start(std::string& error);
    // Serves until the duration ends or a signal asks to stop; then byebye (if asked) and the
    // counters file.
    void Run();
    const SimulatorCounters& Counters() const { return counters; }

private:
    using Udp = boost::asio::ip::udp;
    struct DeviceSockets {
        SimulatedDevice device;
        std::unique_ptr<Udp::socket> broadcast;  // bound to (address, 68)
        std::unique_ptr<Udp::socket> ssdp;       // bound to (address, any port)
        std::unique_ptr<Udp::socket> search;     // bound to (address, 1900): asked alone
    };
    struct Receiver {
        Udp::socket* socket;
        std::vector<char> buffer;
        Udp::endpoint sender;
        // The device whose own address the socket is bound to, so that what is sent to that
        // address alone is answered by that device alone; -1 for the listeners.
        int device = -1;
    };

    bool OpenDevice(const SimulatedDevice& device, std::string& error);
    bool OpenListeners(std::string& error);
    void Receive(Receiver& receiver);
    void OnDatagram(const char* data, std::size_t size, const Udp::endpoint& sender, int device);
    // The devices that answer what reached the receiver of device (-1: every device).
    std::vector<DeviceSockets*> Answering(int device);
    void AnswerQuery(const Udp::endpoint& sender, int device);
    // One reply per target (AnsweredTargets) from each answering device.
    void AnswerSearch(const Udp::endpoint& sender, int device,
                      const std::vector<std::string_view>& targets);
    void NoteQueryTime();
    DeviceFault NextFault();
    // Whether this query of kind (broadcast or SSDP) reaching device (-1: the shared sockets)
    // is still to be answered under --answer-queries; counts it.
    bool AnswersQuery(bool broadcast, int device);
    void SendLater(Udp::socket& socket, std::string datagram, const Udp::endpoint& to);
    void SendNow(Udp::socket& socket, const std::string& datagram, const Udp::endpoint& to,
                 long& counter);
    void Announce(bool alive);
    bool SendOneShot(std::string& error);
    bool Cycle(std::string& error);
    void WaitForSignal();
    void Stop();
    void WriteCounters() const;

    SimulatorOptions options;
    boost::asio::io_context io;
    std::vector<DeviceSockets> devices;
    std::unique_ptr<Udp::socket> queryListener;   // (any, 68)
    std::unique_ptr<Udp::socket> searchListener;  // (any, 1900), in the group
    std::vector<std::unique_ptr<Receiver>> receivers;
    boost::asio::signal_set signals;
    boost::asio::steady_timer deadline;
    SimulatorCounters counters;
    int faultsLeft;
    std::map<std::pair<bool, int>, int> queriesAnswered;
    bool stopping = false;
};
