// SPDX-License-Identifier: MIT
#include "tools/simulator/DeviceSimulator.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>

#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/post.hpp>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "platform/system/ControlSignals.h"
#include "platform/system/Ipv4Text.h"
#include "tools/simulator/Target.h"

namespace asio = boost::asio;
namespace ip = boost::asio::ip;

std::string FormatCounters(const SimulatorCounters& counters) {
    return "broadcast_queries=" + std::to_string(counters.broadcastQueries) +
           "\nssdp_searches=" + std::to_string(counters.ssdpSearches) +
           "\nother=" + std::to_string(counters.otherDatagrams) +
           "\nanswers=" + std::to_string(counters.answersSent) +
           "\nannouncements=" + std::to_string(counters.announcementsSent) +
           "\nsend_errors=" + std::to_string(counters.sendErrors) +
           "\nfirst_query_ns=" + std::to_string(counters.firstQueryNs) + "\n";
}

CDeviceSimulator::CDeviceSimulator(const SimulatorOptions& options)
    : options(options), signals(io), deadline(io), faultsLeft(options.faultTimes) {
    AddControlSignals(signals);
}

namespace {

// Opens socket for UDP over IPv4 with address reuse, so that several simulators (and each
// device's own socket beside the listeners) can share a port in one namespace.
bool OpenBound(ip::udp::socket& socket, const ip::udp::endpoint& local, bool broadcast,
               boost::system::error_code& ec) {
    socket.open(ip::udp::v4(), ec);
    if (!ec) {
        socket.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec && broadcast) {
        socket.set_option(asio::socket_base::broadcast(true), ec);
    }
    if (!ec) {
        socket.bind(local, ec);
    }
    return !ec;
}

}  // namespace

bool CDeviceSimulator::OpenDevice(const SimulatedDevice& device, std::string& error) {
    const std::optional<std::uint32_t> parsed = ParseDottedQuad(device.address);
    if (!parsed) {
        error = "bad device address " + device.address;
        return false;
    }
    const ip::address_v4 address(*parsed);
    boost::system::error_code ec;
    DeviceSockets sockets{device, std::make_unique<Udp::socket>(io),
                          std::make_unique<Udp::socket>(io), std::make_unique<Udp::socket>(io)};
    if (!OpenBound(*sockets.broadcast, {address, kBroadcastDevicePort}, true, ec) ||
        !OpenBound(*sockets.ssdp, {address, 0}, false, ec) ||
        !OpenBound(*sockets.search, {address, kSsdpPort}, false, ec)) {
        error = "device " + device.address + ": " + ec.message();
        return false;
    }
    sockets.ssdp->set_option(ip::multicast::outbound_interface(address), ec);
    sockets.ssdp->set_option(ip::multicast::enable_loopback(false), ec);
    const int index = static_cast<int>(devices.size());
    receivers.push_back(
        std::make_unique<Receiver>(Receiver{sockets.broadcast.get(), {}, {}, index}));
    receivers.push_back(std::make_unique<Receiver>(Receiver{sockets.ssdp.get(), {}, {}, index}));
    receivers.push_back(std::make_unique<Receiver>(Receiver{sockets.search.get(), {}, {}, index}));
    devices.push_back(std::move(sockets));
    return true;
}

bool CDeviceSimulator::OpenListeners(std::string& error) {
    boost::system::error_code ec;
    queryListener = std::make_unique<Udp::socket>(io);
    searchListener = std::make_unique<Udp::socket>(io);
    if (!OpenBound(*queryListener, {ip::address_v4::any(), kBroadcastDevicePort}, true, ec) ||
        !OpenBound(*searchListener, {ip::address_v4::any(), kSsdpPort}, false, ec)) {
        error = "listener: " + ec.message();
        return false;
    }
    std::vector<std::string> groups{kSsdpGroupAddress};
    groups.insert(groups.end(), options.extraGroups.begin(), options.extraGroups.end());
    for (const std::string& groupText : groups) {
        const ip::address_v4 group = ip::make_address_v4(groupText, ec);
        if (ec || !group.is_multicast()) {
            error = "not a multicast group: " + groupText;
            return false;
        }
        for (const DeviceSockets& sockets : devices) {
            const ip::address_v4 address(ParseDottedQuad(sockets.device.address).value_or(0));
            searchListener->set_option(ip::multicast::join_group(group, address), ec);
            // Devices on one interface share the membership.
            if (ec && ec != asio::error::address_in_use) {
                error = "join on " + sockets.device.address + ": " + ec.message();
                return false;
            }
        }
    }
    receivers.push_back(std::make_unique<Receiver>(Receiver{queryListener.get(), {}, {}}));
    receivers.push_back(std::make_unique<Receiver>(Receiver{searchListener.get(), {}, {}}));
    return true;
}

bool CDeviceSimulator::Start(std::string& error) {
    for (const SimulatedDevice& device : options.devices) {
        if (!OpenDevice(device, error)) {
            return false;
        }
    }
    if (!OpenListeners(error)) {
        return false;
    }
    for (auto& receiver : receivers) {
        receiver->buffer.resize(65536);
        Receive(*receiver);
    }
    if (!options.sendKind.empty() && !SendOneShot(error)) {
        return false;
    }
    if (options.cycles > 0 && !Cycle(error)) {
        return false;
    }
    if (options.aliveOnStart) {
        Announce(true);
    }
    if (!options.readyPath.empty()) {
        std::ofstream(options.readyPath) << "ready\n";
    }
    return true;
}

void CDeviceSimulator::Receive(Receiver& receiver) {
    receiver.socket->async_receive_from(
        asio::buffer(receiver.buffer), receiver.sender,
        [this, &receiver](const boost::system::error_code& ec, std::size_t size) {
            if (ec == asio::error::operation_aborted || stopping) {
                return;
            }
            if (!ec) {
                OnDatagram(receiver.buffer.data(), size, receiver.sender, receiver.device);
            }
            Receive(receiver);
        });
}

void CDeviceSimulator::OnDatagram(const char* data, std::size_t size, const Udp::endpoint& sender,
                                  int device) {
    const std::string_view text(data, size);
    if (size == kBroadcastDatagramSize &&
        static_cast<unsigned char>(data[0]) == kBroadcastQueryByte) {
        ++counters.broadcastQueries;
        NoteQueryTime();
        if (options.answerBroadcast && AnswersQuery(true, device)) {
            AnswerQuery(sender, device);
        }
    } else if (const auto targets = AnsweredTargets(text);
               text.starts_with(kSsdpSearchStart) && !targets.empty()) {
        ++counters.ssdpSearches;
        NoteQueryTime();
        if (options.answerSsdp && AnswersQuery(false, device)) {
            AnswerSearch(sender, device, targets);
        }
    } else {
        ++counters.otherDatagrams;
    }
}

void CDeviceSimulator::NoteQueryTime() {
    if (counters.firstQueryNs == 0) {
        counters.firstQueryNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    }
}

bool CDeviceSimulator::AnswersQuery(bool broadcast, int device) {
    int& answered = queriesAnswered[{broadcast, device}];
    if (options.answerQueries >= 0 && answered >= options.answerQueries) {
        return false;
    }
    ++answered;
    return true;
}

DeviceFault CDeviceSimulator::NextFault() {
    if (options.fault == DeviceFault::kNone || faultsLeft == 0) {
        return DeviceFault::kNone;
    }
    if (faultsLeft > 0) {
        --faultsLeft;
    }
    return options.fault;
}

std::vector<CDeviceSimulator::DeviceSockets*> CDeviceSimulator::Answering(int device) {
    std::vector<DeviceSockets*> answering;
    if (device >= 0) {
        answering.push_back(&devices[static_cast<std::size_t>(device)]);
    } else if (!options.unicastOnly) {
        for (DeviceSockets& sockets : devices) {
            answering.push_back(&sockets);
        }
    }
    return answering;
}

void CDeviceSimulator::AnswerQuery(const Udp::endpoint& sender, int device) {
    for (DeviceSockets* sockets : Answering(device)) {
        SendLater(*sockets->broadcast,
                  BuildBroadcastAnswer(sockets->device, options.broadcastType, NextFault()),
                  sender);
    }
}

void CDeviceSimulator::AnswerSearch(const Udp::endpoint& sender, int device,
                                    const std::vector<std::string_view>& targets) {
    for (DeviceSockets* sockets : Answering(device)) {
        for (const std::string_view target : targets) {
            SendLater(*sockets->ssdp, BuildSsdpReply(sockets->device, NextFault(), target), sender);
        }
    }
}

void CDeviceSimulator::SendLater(Udp::socket& socket, std::string datagram,
                                 const Udp::endpoint& to) {
    if (options.delayMs == 0) {
        SendNow(socket, datagram, to, counters.answersSent);
        return;
    }
    auto timer =
        std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(options.delayMs));
    timer->async_wait([this, timer, &socket, datagram = std::move(datagram),
                       to](const boost::system::error_code& ec) {
        if (!ec && !stopping) {
            SendNow(socket, datagram, to, counters.answersSent);
        }
    });
}

void CDeviceSimulator::SendNow(Udp::socket& socket, const std::string& datagram,
                               const Udp::endpoint& to, long& counter) {
    for (int copy = 0; copy < options.repeat; ++copy) {
        boost::system::error_code ec;
        socket.send_to(asio::buffer(datagram), to, 0, ec);
        ++(ec ? counters.sendErrors : counter);
    }
}

void CDeviceSimulator::Announce(bool alive) {
    const Udp::endpoint group(ip::make_address_v4(kSsdpGroupAddress), kSsdpPort);
    for (DeviceSockets& sockets : devices) {
        SendNow(*sockets.ssdp, BuildSsdpNotify(sockets.device, alive, options.nts, NextFault()),
                group, counters.announcementsSent);
    }
}

bool CDeviceSimulator::SendOneShot(std::string& error) {
    Udp::endpoint to;
    if (!ParseTarget(options.target, to)) {
        error = "bad --to " + options.target;
        return false;
    }
    DeviceSockets& first = devices.front();
    const DeviceFault fault = NextFault();
    if (options.sendKind == "broadcast") {
        SendNow(*first.broadcast, BuildBroadcastAnswer(first.device, options.broadcastType, fault),
                to, counters.answersSent);
    } else if (options.sendKind == "ssdp") {
        SendNow(*first.ssdp, BuildSsdpReply(first.device, fault), to, counters.answersSent);
    } else if (options.sendKind == "alive" || options.sendKind == "byebye") {
        SendNow(*first.ssdp,
                BuildSsdpNotify(first.device, options.sendKind == "alive", options.nts, fault), to,
                counters.announcementsSent);
    } else {
        error = "unknown --send kind " + options.sendKind;
        return false;
    }
    return true;
}

bool CDeviceSimulator::Cycle(std::string& error) {
    Udp::endpoint to(ip::make_address_v4(kSsdpGroupAddress), kSsdpPort);
    if (!options.target.empty() && !ParseTarget(options.target, to)) {
        error = "bad --to " + options.target;
        return false;
    }
    DeviceSockets& first = devices.front();
    const std::optional<std::uint32_t> named = ParseDottedQuad(
        first.device.location.empty() ? first.device.address : first.device.location);
    if (!named) {
        error = "bad location " + first.device.location;
        return false;
    }
    for (int i = 0; i < options.cycles; ++i) {
        SimulatedDevice made = first.device;
        made.id += "-" + std::to_string(i);
        made.location = DottedIPv4(*named + static_cast<std::uint32_t>(i));
        // The good-bye without LOCATION, as UPnP devices send it.
        SendNow(*first.ssdp, BuildSsdpNotify(made, true, options.nts, NextFault()), to,
                counters.announcementsSent);
        SendNow(*first.ssdp, BuildSsdpNotify(made, false, options.nts, DeviceFault::kNoLocation),
                to, counters.announcementsSent);
    }
    return true;
}

void CDeviceSimulator::WaitForSignal() {
    signals.async_wait([this](const boost::system::error_code& ec, int signal) {
        if (ec) {
            return;
        }
        const ControlRequest request = ControlRequestOf(signal);
        if (request == ControlRequest::kReportCounters) {
            WriteCounters();
            std::cout << FormatCounters(counters) << std::flush;
        } else if (request == ControlRequest::kStop) {
            Stop();
            return;
        } else {
            Announce(request == ControlRequest::kAnnounceAlive);
        }
        WaitForSignal();
    });
}

void CDeviceSimulator::Stop() {
    if (stopping) {
        return;
    }
    stopping = true;
    if (options.byebyeOnExit) {
        Announce(false);
    }
    io.stop();
}

void CDeviceSimulator::Run() {
    WaitForSignal();
    deadline.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.durationSeconds)));
    deadline.async_wait([this](const boost::system::error_code& ec) {
        if (!ec) {
            Stop();
        }
    });
    io.run();
    WriteCounters();
}

void CDeviceSimulator::WriteCounters() const {
    if (!options.countersPath.empty()) {
        const std::string temporary = options.countersPath + ".part";
        std::ofstream(temporary) << FormatCounters(counters);
        std::rename(temporary.c_str(), options.countersPath.c_str());
    }
}
