// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "discovery/reach/RememberedDevices.h"
#include "platform/system/Ipv4Text.h"
#include "platform/system/PrivateFile.h"

namespace {

namespace fs = std::filesystem;

std::uint32_t Address(const std::string& text) {
    return ParseDottedQuad(text).value();
}

RememberedDevice Device(const std::string& address, std::int64_t first, std::int64_t last,
                        bool knownBefore = false) {
    RememberedDevice d;
    d.address = Address(address);
    d.network = "198.18.0.0/16";
    d.id = "id-" + address;
    d.hostName = "nas";
    d.product = "P1";
    d.vendor = "KAVEM";
    d.firstSeen = first;
    d.lastSeen = last;
    d.knownBefore = knownBefore;
    d.heardAtMs = last * 1000;
    return d;
}

const std::string kHeader = "lumisca-remembered-devices 2\nforgotten\t0\n";

const AttachedNetworks kAttached = {{0xC6120001, 0xFFFF0000},   // 198.18.0.1/16
                                    {0xC6130001, 0xFFFFE000}};  // 198.19.0.1/19

RememberedFile File(std::vector<RememberedDevice> devices, std::int64_t forgottenAtMs = 0) {
    return {std::move(devices), forgottenAtMs};
}

TEST(RememberedDevices, TextRoundTripsEveryFieldAndEscapesControlCharacters) {
    RememberedDevice odd = Device("198.18.1.10", 100, 200);
    odd.hostName = "a\tb\nc%d\x7f";
    odd.product = "\xe6\x97\xa5";  // 8-bit text is kept as it is
    RememberedDevice far = Device("198.18.1.11", 5, 5);
    far.network = "198.19.0.0/19";
    const std::string text = FormatRememberedDevices(File({odd, far}, 77));
    EXPECT_EQ(text.find("a\tb"), std::string::npos);
    EXPECT_NE(text.find("a%09b%0Ac%25d%7F"), std::string::npos) << text;
    RememberedFile file;
    ASSERT_TRUE(ParseRememberedDevices(text, file));
    EXPECT_EQ(file.forgottenAtMs, 77);
    const std::vector<RememberedDevice>& read = file.devices;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(DottedIPv4(read[0].address), "198.18.1.10");
    EXPECT_EQ(read[0].id, "id-198.18.1.10");
    EXPECT_EQ(read[0].hostName, odd.hostName);
    EXPECT_EQ(read[0].product, odd.product);
    EXPECT_EQ(read[0].vendor, "KAVEM");
    EXPECT_EQ(read[0].firstSeen, 100);
    EXPECT_EQ(read[0].lastSeen, 200);
    EXPECT_TRUE(read[0].knownBefore);
    EXPECT_EQ(read[0].network, "198.18.0.0/16");
    EXPECT_EQ(DottedIPv4(read[1].address), "198.18.1.11");
    EXPECT_EQ(read[1].network, "198.19.0.0/19");
}

TEST(RememberedDevices, AnyDamageMakesTheWholeTextUnreadable) {
    const std::string good = FormatRememberedDevices(File({Device("198.18.1.10", 1, 2)}));
    const std::string net = "198.18.1.10\t198.18.0.0/16\t";
    const std::string line = net + "id\thost\tP\tV\t1\t2\n";
    std::string tooMany = kHeader;
    for (std::size_t i = 0; i <= kMaxRememberedDevices; ++i) {
        tooMany +=
            "198.18.2." + std::to_string(i % 250) + "\t198.18.0.0/16\tid\thost\tP\tV\t1\t2\n";
    }
    for (const std::string& text : {
             std::string(),
             good.substr(0, good.size() - 1),  // cut: the last line lacks its end
             good.substr(0, good.size() / 2),
             // The earlier form, without networks: not read (see RememberedDevices.cpp).
             std::string("lumisca-remembered-devices 1\n198.18.1.10\tid\thost\tP\tV\t1\t2\n"),
             "lumisca-remembered-devices 3\nforgotten\t0\n" + line,
             "lumisca-remembered-devices 2\n" + line,                 // no forgetting line
             "lumisca-remembered-devices 2\nforgotten\t-1\n" + line,  // a bad time
             "lumisca-remembered-devices 2\nforgotten 0\n" + line,
             kHeader + net + "id\thost\tP\tV\t1\n",                            // a field short
             kHeader + net + "id\thost\tP\tV\t1\t2\tx\n",                      // a field too many
             kHeader + "198.18.1.10\tid\thost\tP\tV\t1\t2\n",                  // no network
             kHeader + "198.18.1.256\t198.18.0.0/16\tid\thost\tP\tV\t1\t2\n",  // not an address
             kHeader + "0x7f.1\t198.18.0.0/16\tid\thost\tP\tV\t1\t2\n",    // not the dotted form
             kHeader + "198.18.1.10\t198.18.0.1/16\tid\th\tP\tV\t1\t2\n",  // host bits set
             kHeader + "198.18.1.10\t198.18.0.0/33\tid\th\tP\tV\t1\t2\n",
             kHeader + "198.18.1.10\t198.18.0.0/0\tid\th\tP\tV\t1\t2\n",
             kHeader + "198.18.1.10\t198.18.0.0/016\tid\th\tP\tV\t1\t2\n",
             kHeader + "198.18.1.10\t198.18.0.0\tid\th\tP\tV\t1\t2\n",
             kHeader + net + std::string(32, 'x') + "\th\tP\tV\t1\t2\n",
             kHeader + net + "id%4\th\tP\tV\t1\t2\n",  // a cut escape
             kHeader + net + "id%zz\th\tP\tV\t1\t2\n",
             kHeader + net + "id\x01\th\tP\tV\t1\t2\n",  // a raw control character
             kHeader + net + "id\th\tP\tV\t9\t2\n",      // first after last
             kHeader + net + "id\th\tP\tV\t-1\t2\n",
             kHeader + net + "id\th\tP\tV\t1\t2x\n",
             kHeader + line + "\n",  // an empty line
             tooMany,
         }) {
        RememberedFile read = File({Device("198.18.9.9", 1, 1)}, 5);
        EXPECT_FALSE(ParseRememberedDevices(text, read)) << text;
        EXPECT_TRUE(read.devices.empty());
        EXPECT_EQ(read.forgottenAtMs, 0);
    }
}

// The entry holds the address as a number: a sighting's address goes into the file and comes
// back into a sighting's record as the same text, the ends of the ranges too; a record address
// that is no address gives none (0, which no network holds), so it is never remembered.
TEST(RememberedDevices, ASightingsAddressComesBackFromTheFileAsItWas) {
    for (const char* address : {"198.18.1.10", "0.0.0.1", "255.255.255.254", "10.200.0.99"}) {
        DeviceSighting sighting;
        sighting.record = MakeDeviceRecord({.id = "d1", .ip = address});
        RememberedDevice entry = RememberedFromSighting(sighting);
        entry.network = "198.18.0.0/16";
        RememberedFile read;
        ASSERT_TRUE(ParseRememberedDevices(FormatRememberedDevices(File({entry})), read))
            << address;
        ASSERT_EQ(read.devices.size(), 1u);
        EXPECT_EQ(RecordText(SightingOfRemembered(read.devices[0]).record.szIP), address);
    }
    for (const char* notAnAddress : {"", "office-nas", "198.18.1.256", "198.18.01.10"}) {
        DeviceSighting sighting;
        sighting.record = MakeDeviceRecord({.id = "d1", .ip = notAnAddress});
        const RememberedDevice entry = RememberedFromSighting(sighting);
        EXPECT_EQ(entry.address, 0u) << notAnAddress;
        EXPECT_EQ(RememberedNetwork(entry.address, kAttached, false, 0), "") << notAnAddress;
    }
}

TEST(RememberedDevices, NotingRefreshesAnEntryAndKeepsItsFirstSighting) {
    std::vector<RememberedDevice> devices = {Device("198.18.1.10", 100, 200, true)};
    RememberedDevice again = Device("198.18.1.10", 900, 900);
    again.hostName = "renamed";
    NoteRememberedDevice(devices, again);
    NoteRememberedDevice(devices, Device("198.18.1.11", 950, 950));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].hostName, "renamed");
    EXPECT_EQ(devices[0].firstSeen, 100);
    EXPECT_EQ(devices[0].lastSeen, 900);
    EXPECT_TRUE(devices[0].knownBefore);
    EXPECT_FALSE(devices[1].knownBefore);
}

TEST(RememberedDevices, TheBoundKeepsDevicesKnownBeforeAgainstAFloodOfNewOnes) {
    const std::int64_t now = 10 * kRememberSeconds;
    std::vector<RememberedDevice> devices;
    devices.push_back(Device("198.18.1.1", 1, now - 1000, true));
    devices.push_back(Device("198.18.1.2", 1, now - kRememberSeconds - 1, true));  // too old
    for (int i = 0; i < 1000; ++i) {
        devices.push_back(Device(
            "198.18." + std::to_string(3 + i / 250) + "." + std::to_string(i % 250), now, now - i));
    }
    BoundRememberedDevices(devices, now);
    ASSERT_EQ(devices.size(), kMaxRememberedDevices);
    EXPECT_EQ(DottedIPv4(devices[0].address), "198.18.1.1");
    EXPECT_EQ(
        std::count_if(devices.begin(), devices.end(),
                      [](const RememberedDevice& d) { return d.address == Address("198.18.1.2"); }),
        0);
    // Among the new ones, the last heard stay.
    EXPECT_EQ(devices[1].lastSeen, now);
    EXPECT_EQ(devices.back().lastSeen, now - static_cast<std::int64_t>(kMaxRememberedDevices) + 2);
}

class RememberedDevicesFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumisca-remembered-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/remembered-devices";
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& text, mode_t mode = 0600) {
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
    }

    std::string folder;
    std::string path;
};

TEST_F(RememberedDevicesFile, IsWrittenPrivateAndReadBack) {
    ASSERT_TRUE(SaveRememberedDevices(path, File({Device("198.18.1.10", 1, 2)}), 3));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    bool damaged = true;
    const auto read = LoadRememberedDevices(path, damaged).devices;
    EXPECT_FALSE(damaged);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(DottedIPv4(read[0].address), "198.18.1.10");
    // Nothing but the file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(RememberedDevicesFile, AMissingFileIsEmptyAndNotDamaged) {
    bool damaged = true;
    EXPECT_TRUE(LoadRememberedDevices(path, damaged).devices.empty());
    EXPECT_FALSE(damaged);
}

TEST_F(RememberedDevicesFile, ABadFileIsIgnoredAndReplacedBySave) {
    const std::string good = FormatRememberedDevices(File({Device("198.18.1.10", 1, 2)}));
    const std::string target = folder + "/elsewhere";
    std::ofstream(target) << good;
    ::chmod(target.c_str(), 0600);
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"damaged", [&] { Write("garbage\n"); }},
        {"cut", [&] { Write(good.substr(0, good.size() - 3)); }},
        {"huge", [&] { Write(kHeader + std::string(kMaxRememberedFileBytes, 'x')); }},
        {"open to others", [&] { Write(good, 0644); }},
        {"a link", [&] { fs::create_symlink(target, path); }},
        {"a folder", [&] { fs::create_directory(path); }},
        {"a pipe", [&] { ::mkfifo(path.c_str(), 0600); }},
        {"someone else's",
         [&] {
             Write(good);
             ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << "needs root";
         }},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "someone else's" && ::getuid() != 0) {
            continue;
        }
        fs::remove_all(path);
        c.make();
        bool damaged = false;
        EXPECT_TRUE(LoadRememberedDevices(path, damaged).devices.empty()) << c.what;
        EXPECT_TRUE(damaged) << c.what;
        if (std::string(c.what) == "a folder") {
            continue;  // a folder is not replaced by a rename: it stays ignored
        }
        EXPECT_TRUE(SaveRememberedDevices(path, File({Device("198.18.1.20", 1, 2)}), 3)) << c.what;
        const auto read = LoadRememberedDevices(path, damaged).devices;
        EXPECT_FALSE(damaged) << c.what;
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(DottedIPv4(read[0].address), "198.18.1.20") << c.what;
    }
    // The link's target was never written through.
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
}

TEST_F(RememberedDevicesFile, TheCacheFolderIsPrivateAndALinkInItsPlaceIsRefused) {
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    const std::string made = PrivateCacheFolder("lumisca");
    EXPECT_EQ(made, folder + "/lumisca");
    struct stat info {};
    ASSERT_EQ(::lstat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    fs::remove(made);
    fs::create_directory_symlink("/tmp", made);
    EXPECT_EQ(PrivateCacheFolder("lumisca"), "");
    fs::remove(made);
    fs::create_directory(made);
    ::chmod(made.c_str(), 0777);
    EXPECT_EQ(PrivateCacheFolder("lumisca"), "");
    ::unsetenv("XDG_CACHE_HOME");
}

// Forgetting empties the file and keeps when: a link in its place is replaced, never what it
// points to.
TEST_F(RememberedDevicesFile, ForgettingReplacesALinkNotWhatItPointsTo) {
    const std::string target = folder + "/keep";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, path);
    EXPECT_TRUE(ForgetRememberedDevicesFile(path, 500));
    EXPECT_FALSE(fs::is_symlink(path));
    bool damaged = true;
    const RememberedFile file = LoadRememberedDevices(path, damaged);
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(file.devices.empty());
    EXPECT_EQ(file.forgottenAtMs, 500);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    EXPECT_TRUE(fs::is_regular_file(path + ".lock"));
}

// A run writes what it heard into the file as it stands at its end: what another run wrote
// meanwhile stays, entries the run read at its start but that are gone from the file (another
// run forgot them, or bounded them away) are not brought back, and what the run heard before
// the file's last forgetting is not written at all.
TEST_F(RememberedDevicesFile, ARunMergesIntoTheFileAsItStandsAtItsEnd) {
    const std::int64_t now = 10000;
    ASSERT_TRUE(SaveRememberedDevices(path, File({Device("198.18.1.1", 10, 20)}), now));
    ASSERT_TRUE(MergeRememberedDevices(path, {Device("198.18.1.2", 30, 40)}, now));
    RememberedDevice again = Device("198.18.1.1", 50, 60);
    again.hostName = "renamed";
    ASSERT_TRUE(MergeRememberedDevices(path, {Device("198.18.1.3", 50, 60), again}, now));
    bool damaged = true;
    std::vector<RememberedDevice> kept = LoadRememberedDevices(path, damaged).devices;
    std::vector<std::string> addresses;
    for (const RememberedDevice& d : kept) {
        addresses.push_back(DottedIPv4(d.address) + "=" + d.hostName + "@" +
                            std::to_string(d.firstSeen));
    }
    EXPECT_EQ(addresses, (std::vector<std::string>{"198.18.1.1=renamed@10", "198.18.1.2=nas@30",
                                                   "198.18.1.3=nas@50"}));

    ASSERT_TRUE(ForgetRememberedDevicesFile(path, 100 * 1000));
    ASSERT_TRUE(MergeRememberedDevices(path,
                                       {Device("198.18.1.1", 10, 99), Device("198.18.1.4", 90, 100),
                                        Device("198.18.1.5", 90, 101)},
                                       now));
    const RememberedFile file = LoadRememberedDevices(path, damaged);
    ASSERT_EQ(file.devices.size(), 1u);
    EXPECT_EQ(DottedIPv4(file.devices[0].address), "198.18.1.5");
    EXPECT_EQ(file.forgottenAtMs, 100 * 1000);
}

// The file is written only under its lock: while another holds it, a run waits.
TEST_F(RememberedDevicesFile, AWriteWaitsForTheLock) {
    auto held = std::make_unique<CPrivateFileLock>(path + ".lock");
    ASSERT_TRUE(held->Locked());
    std::atomic<bool> written{false};
    std::thread run(
        [&] { written = MergeRememberedDevices(path, {Device("198.18.1.1", 1, 2)}, 3); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(path));
    held.reset();
    run.join();
    EXPECT_TRUE(written);
    fs::remove(path + ".lock");
    fs::create_symlink(folder + "/elsewhere", path + ".lock");
    EXPECT_FALSE(MergeRememberedDevices(path, {Device("198.18.1.1", 1, 2)}, 3));
    EXPECT_FALSE(fs::exists(folder + "/elsewhere"));
}

// Which network a device heard in a run is remembered with, if any.
struct NetworkCase {
    const char* address;
    bool namedByUser;
    const char* routeSource;
    const char* network;  // "": not remembered
};

class RememberedNetworks : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(RememberedNetworks, OnlyANeighboursNetworkOrThePathToANamedAddress) {
    const NetworkCase& c = GetParam();
    const std::uint32_t source = c.routeSource[0] != '\0' ? Address(c.routeSource) : 0;
    EXPECT_EQ(RememberedNetwork(Address(c.address), kAttached, c.namedByUser, source), c.network)
        << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedNetworks,
    ::testing::Values(NetworkCase{"198.18.1.10", false, "", "198.18.0.0/16"},
                      NetworkCase{"198.19.5.5", false, "", "198.19.0.0/19"},
                      NetworkCase{"198.19.200.7", false, "", ""},  // off the networks
                      NetworkCase{"198.18.0.1", false, "", ""},    // this host
                      NetworkCase{"198.18.255.255", false, "", ""},
                      NetworkCase{"198.18.0.0", true, "198.18.0.1", ""},
                      NetworkCase{"198.18.0.1", true, "198.18.0.1", ""},
                      // Named by the user beyond the networks: the way there.
                      NetworkCase{"198.19.200.7", true, "198.19.0.1", "198.19.0.0/19"},
                      NetworkCase{"198.19.200.7", true, "", ""},
                      NetworkCase{"198.19.200.7", true, "10.0.0.1", ""}));

// A remembered device is asked only while this host is on its network again.
TEST(RememberedDevices, AskedOnlyOnTheNetworkItWasHeardOn) {
    const auto reachable = [](const char* address, const char* network) {
        RememberedDevice device = Device(address, 1, 2);
        device.network = network;
        return IsRememberedDeviceReachable(device, kAttached);
    };
    EXPECT_TRUE(reachable("198.18.1.10", "198.18.0.0/16"));
    EXPECT_TRUE(reachable("198.19.200.7", "198.19.0.0/19"));   // beyond it, named by the user
    EXPECT_FALSE(reachable("198.18.1.10", "192.168.1.0/24"));  // heard in another place
    EXPECT_FALSE(reachable("198.18.1.10", "198.18.0.0/17"));   // another network at that
    EXPECT_FALSE(reachable("198.18.0.1", "198.18.0.0/16"));    // now this host's address
    EXPECT_FALSE(reachable("198.19.0.1", "198.18.0.0/16"));
    EXPECT_FALSE(reachable("198.18.255.255", "198.18.0.0/16"));
    EXPECT_FALSE(reachable("198.18.1.10", "garbage"));
    EXPECT_FALSE(IsRememberedDeviceReachable(Device("198.18.1.10", 1, 2), {}));
}

}  // namespace
