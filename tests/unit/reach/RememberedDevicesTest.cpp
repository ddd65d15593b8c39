// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "discovery/RememberedDevices.h"
#include "platform/system/PrivateFile.h"

namespace {

namespace fs = std::filesystem;

RememberedDevice Device(const std::string& address, std::int64_t first, std::int64_t last,
                        bool knownBefore = false) {
    RememberedDevice d;
    d.address = address;
    d.id = "id-" + address;
    d.hostName = "nas";
    d.product = "P1";
    d.vendor = "KAVEM";
    d.firstSeen = first;
    d.lastSeen = last;
    d.knownBefore = knownBefore;
    return d;
}

const std::string kHeader = "lumisca-remembered-devices 1\n";

TEST(RememberedDevices, TextRoundTripsEveryFieldAndEscapesControlCharacters) {
    RememberedDevice odd = Device("198.18.1.10", 100, 200);
    odd.hostName = "a\tb\nc%d\x7f";
    odd.product = "\xe6\x97\xa5";  // 8-bit text is kept as it is
    const std::string text = FormatRememberedDevices({odd, Device("198.18.1.11", 5, 5)});
    EXPECT_EQ(text.find("a\tb"), std::string::npos);
    EXPECT_NE(text.find("a%09b%0Ac%25d%7F"), std::string::npos) << text;
    std::vector<RememberedDevice> read;
    ASSERT_TRUE(ParseRememberedDevices(text, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].address, "198.18.1.10");
    EXPECT_EQ(read[0].id, "id-198.18.1.10");
    EXPECT_EQ(read[0].hostName, odd.hostName);
    EXPECT_EQ(read[0].product, odd.product);
    EXPECT_EQ(read[0].vendor, "KAVEM");
    EXPECT_EQ(read[0].firstSeen, 100);
    EXPECT_EQ(read[0].lastSeen, 200);
    EXPECT_TRUE(read[0].knownBefore);
    EXPECT_EQ(read[1].address, "198.18.1.11");
}

TEST(RememberedDevices, AnyDamageMakesTheWholeTextUnreadable) {
    const std::string good = FormatRememberedDevices({Device("198.18.1.10", 1, 2)});
    const std::string line = "198.18.1.10\tid\thost\tP\tV\t1\t2\n";
    std::string tooMany = kHeader;
    for (std::size_t i = 0; i <= kMaxRememberedDevices; ++i) {
        tooMany += "198.18.2." + std::to_string(i % 250) + "\tid\thost\tP\tV\t1\t2\n";
    }
    for (const std::string& text : {
             std::string(),
             good.substr(0, good.size() - 1),  // cut: the last line lacks its end
             good.substr(0, good.size() / 2),
             "lumisca-remembered-devices 2\n" + line,
             kHeader + "198.18.1.10\tid\thost\tP\tV\t1\n",        // a field short
             kHeader + "198.18.1.10\tid\thost\tP\tV\t1\t2\tx\n",  // a field too many
             kHeader + "198.18.1.256\tid\thost\tP\tV\t1\t2\n",    // not an address
             kHeader + "0x7f.1\tid\thost\tP\tV\t1\t2\n",          // not the dotted form
             kHeader + "198.18.1.10\t" + std::string(32, 'x') + "\th\tP\tV\t1\t2\n",
             kHeader + "198.18.1.10\tid%4\th\tP\tV\t1\t2\n",  // a cut escape
             kHeader + "198.18.1.10\tid%zz\th\tP\tV\t1\t2\n",
             kHeader + "198.18.1.10\tid\x01\th\tP\tV\t1\t2\n",  // a raw control character
             kHeader + "198.18.1.10\tid\th\tP\tV\t9\t2\n",      // first after last
             kHeader + "198.18.1.10\tid\th\tP\tV\t-1\t2\n",
             kHeader + "198.18.1.10\tid\th\tP\tV\t1\t2x\n",
             kHeader + line + "\n",  // an empty line
             tooMany,
         }) {
        std::vector<RememberedDevice> read = {Device("198.18.9.9", 1, 1)};
        EXPECT_FALSE(ParseRememberedDevices(text, read)) << text;
        EXPECT_TRUE(read.empty());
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
        devices.push_back(
            Device("198.18.3." + std::to_string(i % 250) + "x" + std::to_string(i), now, now - i));
    }
    BoundRememberedDevices(devices, now);
    ASSERT_EQ(devices.size(), kMaxRememberedDevices);
    EXPECT_EQ(devices[0].address, "198.18.1.1");
    EXPECT_EQ(std::count_if(devices.begin(), devices.end(),
                            [](const RememberedDevice& d) { return d.address == "198.18.1.2"; }),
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
    ASSERT_TRUE(SaveRememberedDevices(path, {Device("198.18.1.10", 1, 2)}, 3));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    bool damaged = true;
    const auto read = LoadRememberedDevices(path, damaged);
    EXPECT_FALSE(damaged);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].address, "198.18.1.10");
    // Nothing but the file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(RememberedDevicesFile, AMissingFileIsEmptyAndNotDamaged) {
    bool damaged = true;
    EXPECT_TRUE(LoadRememberedDevices(path, damaged).empty());
    EXPECT_FALSE(damaged);
}

TEST_F(RememberedDevicesFile, ABadFileIsIgnoredAndReplacedBySave) {
    const std::string good = FormatRememberedDevices({Device("198.18.1.10", 1, 2)});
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
        EXPECT_TRUE(LoadRememberedDevices(path, damaged).empty()) << c.what;
        EXPECT_TRUE(damaged) << c.what;
        if (std::string(c.what) == "a folder") {
            continue;  // a folder is not replaced by a rename: it stays ignored
        }
        EXPECT_TRUE(SaveRememberedDevices(path, {Device("198.18.1.20", 1, 2)}, 3)) << c.what;
        const auto read = LoadRememberedDevices(path, damaged);
        EXPECT_FALSE(damaged) << c.what;
        ASSERT_EQ(read.size(), 1u) << c.what;
        EXPECT_EQ(read[0].address, "198.18.1.20") << c.what;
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

TEST_F(RememberedDevicesFile, RemovingTakesAwayALinkNotWhatItPointsTo) {
    const std::string target = folder + "/keep";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, path);
    EXPECT_TRUE(RemovePrivateFile(path));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(RemovePrivateFile(path));  // nothing there: still gone
}

}  // namespace
