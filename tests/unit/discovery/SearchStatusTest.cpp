// SPDX-License-Identifier: MIT
// The lines that say why a search is off: one per search that could not be set up or sent,
// with its cause and its fix.
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "discovery/SearchStatus.h"

namespace {

std::error_code Errno(std::errc value) {
    return std::make_error_code(value);
}

SearchStatus Search(SearchKind kind, int port, const char* address = "") {
    SearchStatus search;
    search.kind = kind;
    search.address = address;
    search.port = port;
    search.sent = true;
    return search;
}
SearchStatus Broadcast() {
    return Search(SearchKind::kBroadcast, 67);
}
SearchStatus Ssdp() {
    return Search(SearchKind::kGroup, 1900);
}
SearchStatus FromAddress(const char* address, int port) {
    return Search(SearchKind::kInterface, port, address);
}

constexpr char kHelper[] = "/opt/lumisca/libexec/lumisca/lumisca-port67";

DiscoveryStatus Status(std::vector<SearchStatus> searches, bool noLocalAddress = false,
                       std::string addressError = "") {
    DiscoveryStatus status;
    status.port67Helper = {kHelper, true, true, {}};
    status.searches = std::move(searches);
    status.noLocalAddress = noLocalAddress;
    status.addressError = std::move(addressError);
    return status;
}

SearchStatus NotSetUp(SearchStatus search, std::error_code error) {
    search.setUpError = error;
    search.sendError = Errno(std::errc::bad_file_descriptor);
    search.sent = false;
    return search;
}

SearchStatus NotSetUp(SearchStatus search, std::errc error) {
    return NotSetUp(std::move(search), Errno(error));
}

// Its port was held by these sockets.
SearchStatus HeldBy(SearchStatus search, std::vector<UdpPortHolder> holders) {
    search = NotSetUp(std::move(search), std::errc::address_in_use);
    search.holders = std::move(holders);
    return search;
}

// Only the build tree's helper was there.
DiscoveryStatus FromBuildTree(DiscoveryStatus status) {
    status.port67Helper = {"/home/u/lumisca/build/release/tools/port67/lumisca-port67", false,
                           true, "/home/u/lumisca/build/release"};
    return status;
}

SearchStatus AddressGone(SearchStatus search) {
    search.addressGone = true;
    return search;
}

// Set up, but no search asked of it yet.
SearchStatus Unasked(SearchStatus search) {
    search.sent = false;
    return search;
}

SearchStatus NotSent(SearchStatus search, std::errc error) {
    search.sendError = Errno(error);
    search.sent = false;
    return search;
}

struct ProblemCase {
    const char* name;
    DiscoveryStatus status;
    std::vector<std::string> lines;
    bool anySent;
    // What a window says of each, in the order of the lines.
    std::vector<SearchProblemCause> causes;
};

void PrintTo(const ProblemCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(SearchProblems, NameEachSearchThatIsOffWithItsCauseAndFix) {
    const ProblemCase& c = GetParam();
    EXPECT_EQ(DescribeSearchProblems(c.status), c.lines);
    EXPECT_EQ(AnySearchSent(c.status), c.anySent);
    std::vector<SearchProblemCause> causes;
    for (const SearchProblem& problem : ListSearchProblems(c.status)) {
        causes.push_back(problem.cause);
        // The fix named in the line is the one the window offers.
        if (!problem.fixCommand.empty()) {
            EXPECT_NE(problem.line.find(problem.fixCommand), std::string::npos) << problem.line;
        }
    }
    EXPECT_EQ(causes, c.causes);
}

TEST(SearchProblemFields, NameTheSearchAndTheFix) {
    const std::vector<SearchProblem> problems = ListSearchProblems(
        Status({NotSetUp(Broadcast(), std::errc::permission_denied),
                NotSetUp(FromAddress("198.18.0.1", 1530), std::errc::address_in_use),
                NotSent(Ssdp(), std::errc::operation_not_permitted)}));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].kind, SearchKind::kBroadcast);
    EXPECT_EQ(problems[0].port, 67);
    EXPECT_EQ(problems[0].fixCommand, "sudo setcap cap_net_bind_service=ep '" + std::string(kHelper) + "'");
    EXPECT_EQ(problems[1].kind, SearchKind::kInterface);
    EXPECT_EQ(problems[1].address, "198.18.0.1");
    EXPECT_EQ(problems[1].fixCommand, "ss -ulpn 'sport = :1530'");
    EXPECT_EQ(problems[1].detail, "another program");
    EXPECT_EQ(problems[2].cause, SearchProblemCause::kSendRefused);
    EXPECT_EQ(problems[2].detail, "239.143.255.250");
    EXPECT_TRUE(problems[2].fixCommand.empty());
}

// Port 1900 held by a program that does not share it: the group's announcements are not heard,
// and the line says the search still goes out; the window leaves it out (announcementsOnly).
TEST(SearchProblemFields, AnnouncementsNotHeardAreNoSearchOff) {
    SearchStatus group = Ssdp();
    group.listenError = Errno(std::errc::address_in_use);
    group.holders = {{0, 1900, 0, 77, "holder"}};
    group.searchPort = 40123;
    const std::vector<SearchProblem> problems = ListSearchProblems(Status({Broadcast(), group}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].announcementsOnly);
    EXPECT_EQ(problems[0].cause, SearchProblemCause::kPortInUse);
    EXPECT_EQ(problems[0].line,
              "the announcements on the group 239.143.255.250 (UDP port 1900) are not heard: port "
              "1900 is held by holder (process 77), which does not share it; see: ss -ulpn "
              "'sport = :1900'; its search still goes out and finds the devices that answer");
    EXPECT_TRUE(AnySearchSent(Status({group})));
    EXPECT_TRUE(ListSearchProblems(Status({Ssdp()})).empty());
}

const std::string kNoPrivilege =
    "the broadcast search (UDP port 67) is off: binding port 67 needs a privilege that its "
    "helper does not have; grant it once with: sudo setcap cap_net_bind_service=ep "
    "'/opt/lumisca/libexec/lumisca/lumisca-port67'";
const std::string kSsdpPortInUse =
    "the SSDP search on the group 239.143.255.250 (UDP port 1900) is off: port 1900 is held by "
    "another program, which does not share it; see: ss -ulpn 'sport = :1900'";
const std::string kPort67HeldBy =
    "the broadcast search (UDP port 67) is off: port 67 is held by ";
const UdpPortHolder kDnsmasq = {0, 67, 0, 412, "dnsmasq"};
const UdpPortHolder kOtherUser = {0xC6120001, 67, 1001, 0, ""};
const std::string kNoAddress =
    "the SSDP searches from the local addresses are off: this machine has no IPv4 address on an "
    "interface that is up; connect to a network";

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchProblems,
    ::testing::Values(
        ProblemCase{"AllWentOut",
                    Status({Broadcast(), Ssdp(), FromAddress("198.18.0.1", 1530)}),
                    {},
                    true,
                    {}},
        ProblemCase{
            "NothingAskedYet", Status({Unasked(Broadcast()), Unasked(Ssdp())}), {}, false, {}},
        ProblemCase{"NoPrivilegeForPort67",
                    Status({NotSetUp(Broadcast(), std::errc::permission_denied), Ssdp(),
                            FromAddress("198.18.0.1", 1530)}),
                    {kNoPrivilege},
                    true,
                    {SearchProblemCause::kPortNeedsPrivilege}},
        ProblemCase{"NoPrivilegeForTheBuildTreesHelper",
                    FromBuildTree(Status({NotSetUp(Broadcast(), std::errc::permission_denied),
                                          Ssdp()})),
                    {"the broadcast search (UDP port 67) is off: binding port 67 needs a "
                     "privilege that only an installed helper holds, never a file of the build "
                     "tree ('/home/u/lumisca/build/release/tools/port67/lumisca-port67'); "
                     "install it with: sudo cmake --install '/home/u/lumisca/build/release' (or "
                     "start Lumisca through scripts/run)"},
                    true,
                    {SearchProblemCause::kPortNeedsPrivilege}},
        ProblemCase{"NoHelper",
                    Status({NotSetUp(Broadcast(), Port67Error::kHelperMissing), Ssdp()}),
                    {"the broadcast search (UDP port 67) is off: the helper that binds it, "
                     "'/opt/lumisca/libexec/lumisca/lumisca-port67', is not installed; install "
                     "Lumisca again (its package, or sudo cmake --install BUILD-FOLDER)"},
                    true,
                    {SearchProblemCause::kHelperMissing}},
        ProblemCase{"HelperEndedSilently",
                    Status({NotSetUp(Broadcast(), Port67Error::kHelperSilent), Ssdp()}),
                    {"the broadcast search (UDP port 67) is off: its socket could not be set "
                     "up: the helper that binds port 67 ended without handing over a socket"},
                    true,
                    {SearchProblemCause::kFailed}},
        ProblemCase{"Port67HeldByANamedProgram",
                    Status({HeldBy(Broadcast(), {kDnsmasq}), Ssdp()}),
                    {kPort67HeldBy +
                     "dnsmasq (process 412), which does not share it; see: ss -ulpn 'sport = :67'"},
                    true,
                    {SearchProblemCause::kPortInUse}},
        ProblemCase{"Port67HeldByProgramsThisUserMayNotSee",
                    Status({HeldBy(Broadcast(), {kDnsmasq, kOtherUser, {0, 67, -1, 0, ""}}),
                            Ssdp()}),
                    {kPort67HeldBy +
                     "dnsmasq (process 412), a program of user 1001 and another program, which "
                     "does not share it; see: ss -ulpn 'sport = :67'"},
                    true,
                    {SearchProblemCause::kPortInUse}},
        ProblemCase{"PerAddressPortHeld",
                    Status({Broadcast(), Ssdp(),
                            HeldBy(FromAddress("198.18.0.1", 1950),
                                   {{0xC6120001, 1950, 0, 77, "x"}})}),
                    {"the SSDP search from 198.18.0.1 (UDP port 1950) is off: port 1950 is held "
                     "by x (process 77); see: ss -ulpn 'sport = :1950'"},
                    true,
                    {SearchProblemCause::kPortInUse}},
        ProblemCase{"Port1900InUse",
                    Status({Broadcast(), NotSetUp(Ssdp(), std::errc::address_in_use),
                            FromAddress("198.18.0.1", 1530)}),
                    {kSsdpPortInUse},
                    true,
                    {SearchProblemCause::kPortInUse}},
        ProblemCase{"AddressGone",
                    Status({Broadcast(), Ssdp(),
                            AddressGone(NotSent(FromAddress("198.18.0.5", 1550),
                                                std::errc::network_unreachable)),
                            AddressGone(NotSetUp(FromAddress("198.18.0.6", 1570),
                                                 std::errc::address_not_available))}),
                    {"the SSDP search from 198.18.0.5 (UDP port 1550) is off: 198.18.0.5 is no "
                     "longer an address of this machine; it searches again once the address is "
                     "back",
                     "the SSDP search from 198.18.0.6 (UDP port 1570) is off: 198.18.0.6 is no "
                     "longer an address of this machine; it searches again once the address is "
                     "back"},
                    true,
                    {SearchProblemCause::kAddressGone, SearchProblemCause::kAddressGone}},
        ProblemCase{"NoAddressAndNoRoute",
                    Status({NotSetUp(Broadcast(), std::errc::operation_not_permitted),
                            NotSent(Ssdp(), std::errc::network_unreachable)},
                           true),
                    {kNoPrivilege,
                     "the SSDP search on the group 239.143.255.250 (UDP port 1900) sent nothing: "
                     "the network is unreachable (no route to 239.143.255.250); connect to a "
                     "network or add a default route",
                     kNoAddress},
                    false,
                    {SearchProblemCause::kPortNeedsPrivilege, SearchProblemCause::kNoNetwork,
                     SearchProblemCause::kNoNetwork}},
        ProblemCase{"BroadcastRefusedByAFilter",
                    Status({NotSent(Broadcast(), std::errc::operation_not_permitted), Ssdp()}),
                    {"the broadcast search (UDP port 67) sent nothing: sending to "
                     "255.255.255.255 was refused, most likely by a packet filter; allow UDP to "
                     "it"},
                    true,
                    {SearchProblemCause::kSendRefused}},
        ProblemCase{"OtherCausesNameTheSystemsWords",
                    Status({NotSetUp(Broadcast(), std::errc::too_many_files_open),
                            NotSent(Ssdp(), std::errc::no_buffer_space)}),
                    {"the broadcast search (UDP port 67) is off: its socket could not be set up: " +
                         Errno(std::errc::too_many_files_open).message(),
                     "the SSDP search on the group 239.143.255.250 (UDP port 1900) sent nothing: "
                     "its search could not be sent: " +
                         Errno(std::errc::no_buffer_space).message()},
                    false,
                    {SearchProblemCause::kFailed, SearchProblemCause::kFailed}},
        ProblemCase{"AddressesNotListed",
                    Status({Broadcast(), Ssdp()}, true, "Cannot allocate memory"),
                    {"the SSDP searches from the local addresses are off: the addresses could not "
                     "be listed: Cannot allocate memory"},
                    true,
                    {SearchProblemCause::kFailed}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
