// SPDX-License-Identifier: MIT
// Lumisca beside the SSDP programs of a real host, on a test LAN of eight simulated devices
// (testlan run --devices 2 --device-addrs 4): GUPnP's gssdp-discover, which binds this host's
// own address on port 1900, and minissdpd, which binds any address there, each started before
// Lumisca or after it; and a program that searches from its own *:1900 socket (a stand-in
// that binds as such programs do). A datagram sent to this host's port 1900 reaches one of the
// sockets bound there only, so neither side may send a search from it and count on the
// answers. Each case runs in a LAN of its own: the coordinator's workers last for the process.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/Sockets.h"
#include "platform/system/UdpPortHolders.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

using namespace std::chrono_literals;

constexpr int kDevicesPerHost = 4;

// A program of the host, started in this namespace with its output in a file; ended (SIGTERM,
// then waited for) with the object.
class CPeerProgram {
public:
    CPeerProgram(std::vector<std::string> arguments, const std::string& outputPath) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    CPeerProgram(const CPeerProgram&) = delete;
    CPeerProgram& operator=(const CPeerProgram&) = delete;
    ~CPeerProgram() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool Started() const { return pid > 0; }

private:
    pid_t pid = -1;
};

// True once a socket of another process is bound to port 1900 on address (0: any).
bool PeerBound(std::uint32_t address) {
    for (const UdpPortHolder& holder : ListUdpPortHolders(kSsdpPort)) {
        if (holder.address == address && holder.pid != ThisProcessId()) {
            return true;
        }
    }
    return false;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Peer { kGssdpDiscover, kMinissdpd };
enum class Order { kPeerFirst, kLumiscaFirst };

class PeersLan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
        ASSERT_EQ(testlan::DeviceHostCount(), 2) << "run with testlan run --devices 2";
        for (int host = 1; host <= 2; ++host) {
            std::vector<std::string> args = {"--duration", "60"};
            for (std::size_t i = 0; i < kDevicesPerHost; ++i) {
                const std::string address = testlan::DeviceAddress(host, i);
                ASSERT_FALSE(address.empty()) << "run with testlan run --device-addrs 4";
                const std::string id = "peer-" + std::to_string(host) + "-" + std::to_string(i);
                ids.insert(id);
                args.insert(args.end(), {"--device", "address=" + address + " id=" + id +
                                                         " host=nas vendor=KAVEM product=P1"});
            }
            simulators.push_back(std::make_unique<testlan::Simulator>(host, args));
            ASSERT_TRUE(simulators.back()->WaitReady());
        }
        SetReplyObserver(
            [this](const ReplySource& source, ReplyVerdict verdict, const DeviceRecord& record) {
                if (source.kind == SearchKind::kGroup && IsAccepted(verdict)) {
                    std::lock_guard guard(lock);
                    heardByGroupSearch.insert(std::string(RecordText(record.szId)));
                }
            });
    }

    void TearDown() override { SetReplyObserver({}); }

    // The peer program, bound to port 1900 before this returns.
    std::unique_ptr<CPeerProgram> StartPeer(Peer peer) {
        const std::string output = folder.File("peer.out");
        std::uint32_t bound = 0;
        std::unique_ptr<CPeerProgram> program;
        if (peer == Peer::kGssdpDiscover) {
            // Rescans the standard group now and then, which no simulated device answers: all
            // it could list are answers to someone else's search.
            program = std::make_unique<CPeerProgram>(
                std::vector<std::string>{"gssdp-discover", "--interface", "lan0", "--timeout", "30",
                                         "--rescan-interval", "1"},
                output);
            const std::optional<std::uint32_t> address = ParseDottedQuad(testlan::ProgramAddress());
            EXPECT_TRUE(address);
            bound = address.value_or(0);
        } else {
            program = std::make_unique<CPeerProgram>(
                std::vector<std::string>{"minissdpd", "-d", "-i", "lan0", "-s",
                                         folder.File("minissdpd.sock"), "-p",
                                         folder.File("minissdpd.pid")},
                output);
        }
        EXPECT_TRUE(program->Started());
        EXPECT_TRUE(WaitUntil([&] { return PeerBound(bound); })) << ReadFile(output);
        return program;
    }

    std::set<std::string> HeardByGroupSearch() {
        std::lock_guard guard(lock);
        return heardByGroupSearch;
    }

    // One search through every worker; true once the group search heard every device.
    bool GroupSearchHearsEveryDevice() {
        CDeviceRegistry::GetInstance().Clear();
        SendSearchMessage();
        return WaitUntil([&] { return HeardByGroupSearch() == ids; }, 5s);
    }

    void BesideAPeer(Peer peer, Order order) {
        std::unique_ptr<CPeerProgram> program;
        if (order == Order::kPeerFirst) {
            program = StartPeer(peer);
        }
        StartDiscovery();
        if (order == Order::kLumiscaFirst) {
            program = StartPeer(peer);
        }
        EXPECT_TRUE(GroupSearchHearsEveryDevice())
            << HeardByGroupSearch().size() << " of " << ids.size() << " devices";
        std::this_thread::sleep_for(1500ms);  // a rescan of the peer's in between
        StopDiscovery();
        program.reset();
        // The peer lists no device of ours as one of its own.
        const std::string listed = ReadFile(folder.File("peer.out"));
        EXPECT_EQ(listed.find("uuid:peer-"), std::string::npos) << listed;
    }

    CTempFolder folder;
    std::vector<std::unique_ptr<testlan::Simulator>> simulators;
    std::set<std::string> ids;
    std::mutex lock;
    std::set<std::string> heardByGroupSearch;
};

TEST_F(PeersLan, GssdpDiscoverFirst) {
    BesideAPeer(Peer::kGssdpDiscover, Order::kPeerFirst);
}

TEST_F(PeersLan, GssdpDiscoverAfter) {
    BesideAPeer(Peer::kGssdpDiscover, Order::kLumiscaFirst);
}

TEST_F(PeersLan, MinissdpdFirst) {
    BesideAPeer(Peer::kMinissdpd, Order::kPeerFirst);
}

TEST_F(PeersLan, MinissdpdAfter) {
    BesideAPeer(Peer::kMinissdpd, Order::kLumiscaFirst);
}

// A program that searches from its own *:1900 socket (shared with SO_REUSEADDR) and started
// before Lumisca: every device's answer still reaches it while Lumisca runs.
TEST_F(PeersLan, ASearchFromPort1900ElsewhereKeepsItsAnswers) {
    const int peer = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    ASSERT_EQ(::setsockopt(peer, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kSsdpPort);
    ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    StartDiscovery();
    ASSERT_TRUE(GroupSearchHearsEveryDevice());

    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(kSsdpPort);
    ::inet_pton(AF_INET, kSsdpGroupAddress, &group.sin_addr);
    ASSERT_EQ(::sendto(peer, kSsdpSearchText.data(), kSsdpSearchText.size(), 0,
                       reinterpret_cast<sockaddr*>(&group), sizeof group),
              static_cast<ssize_t>(kSsdpSearchText.size()));
    const timeval wait = {0, 200 * 1000};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::set<std::string> answered;
    char reply[1500];
    for (ssize_t n; (n = ::recv(peer, reply, sizeof reply - 1, 0)) > 0;) {
        const std::string text(reply, static_cast<std::size_t>(n));
        const std::size_t at = text.find("uuid:peer-");
        if (text.starts_with("HTTP/1.1 200") && at != std::string::npos) {
            answered.insert(text.substr(at + 5, text.find("::", at) - at - 5));
        }
    }
    EXPECT_EQ(answered, ids) << answered.size() << " of " << ids.size() << " answers";
    StopDiscovery();
    ::close(peer);
}

}  // namespace
