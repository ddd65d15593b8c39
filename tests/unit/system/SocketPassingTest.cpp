// SPDX-License-Identifier: MIT
// A socket handed over a local socket pair, as the port-67 helper hands its socket to the
// program: the socket itself arrives (the same socket, closed on exec), an error arrives
// alone, and every malformed message is no answer, with each descriptor it carried closed.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/SocketPassing.h"

namespace {

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

ino_t Inode(int fd) {
    struct stat status = {};
    return ::fstat(fd, &status) == 0 ? status.st_ino : 0;
}

// Sends bytes with the descriptors, as a faulty or hostile helper might.
void SendRaw(int channel, const void* bytes, std::size_t size, const std::vector<int>& fds) {
    iovec piece = {const_cast<void*>(bytes), size};
    std::array<char, CMSG_SPACE(sizeof(int) * 4)> control{};
    msghdr header{};
    header.msg_iov = &piece;
    header.msg_iovlen = 1;
    if (!fds.empty()) {
        header.msg_control = control.data();
        header.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(rights), fds.data(), sizeof(int) * fds.size());
    }
    ASSERT_GE(::sendmsg(channel, &header, 0), 0) << std::strerror(errno);
}

class SocketPassing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()), 0);
        udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(udp, 0);
    }
    void TearDown() override {
        for (const int fd : {ends[0], ends[1], udp}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    void CloseSender() {
        ::close(ends[1]);
        ends[1] = -1;
    }

    std::array<int, 2> ends{-1, -1};
    int udp = -1;
};

TEST_F(SocketPassing, TheSocketItselfArrivesClosedOnExec) {
    ASSERT_FALSE(PassSocket(ends[1], udp, 0));
    const PassedSocket passed = ReceivePassedSocket(ends[0], 1000);
    ASSERT_TRUE(passed.answered);
    EXPECT_EQ(passed.error, 0);
    ASSERT_NE(passed.socket, kNoSocket);
    const int fd = static_cast<int>(passed.socket);
    EXPECT_NE(fd, udp);
    EXPECT_EQ(Inode(fd), Inode(udp));
    EXPECT_TRUE((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    ::close(fd);
}

TEST_F(SocketPassing, AnErrorArrivesWithoutASocket) {
    ASSERT_FALSE(PassSocket(ends[1], kNoSocket, EACCES));
    const PassedSocket passed = ReceivePassedSocket(ends[0], 1000);
    EXPECT_TRUE(passed.answered);
    EXPECT_EQ(passed.error, EACCES);
    EXPECT_EQ(passed.socket, kNoSocket);
}

// What a sender may do wrong; none of it is an answer, and nothing it sent stays open.
struct BadMessageCase {
    const char* name;
    std::function<void(int channel, int udp)> send;
};

void PrintTo(const BadMessageCase& c, std::ostream* out) {
    *out << c.name;
}

class SocketPassingBadMessage : public SocketPassing,
                                public ::testing::WithParamInterface<BadMessageCase> {};

TEST_P(SocketPassingBadMessage, IsNoAnswerAndLeavesNothingOpen) {
    const int before = OpenDescriptors();
    GetParam().send(ends[1], udp);
    CloseSender();
    const PassedSocket passed = ReceivePassedSocket(ends[0], 200);
    EXPECT_FALSE(passed.answered);
    EXPECT_EQ(passed.socket, kNoSocket);
    EXPECT_EQ(OpenDescriptors(), before - 1);  // only the sender's end went
}

const std::int32_t kNoError = 0;
const std::int32_t kDenied = EACCES;

INSTANTIATE_TEST_SUITE_P(
    Cases, SocketPassingBadMessage,
    ::testing::Values(
        BadMessageCase{"NothingBeforeTheEnd", [](int, int) {}},
        BadMessageCase{"NoErrorButNoSocket",
                       [](int c, int) { SendRaw(c, &kNoError, sizeof kNoError, {}); }},
        BadMessageCase{"AnErrorWithASocket",
                       [](int c, int u) { SendRaw(c, &kDenied, sizeof kDenied, {u}); }},
        BadMessageCase{"TwoSockets",
                       [](int c, int u) { SendRaw(c, &kNoError, sizeof kNoError, {u, u}); }},
        BadMessageCase{"ACutMessage", [](int c, int u) { SendRaw(c, &kNoError, 2, {u}); }},
        BadMessageCase{"ALongerMessage",
                       [](int c, int u) {
                           const std::int64_t longer = 0;
                           SendRaw(c, &longer, sizeof longer, {u});
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocketPassing, NoMessageInTimeIsNoAnswer) {
    const PassedSocket passed = ReceivePassedSocket(ends[0], 50);
    EXPECT_FALSE(passed.answered);
    EXPECT_EQ(passed.socket, kNoSocket);
}

}  // namespace
