// SPDX-License-Identifier: MIT
// The workers' socket calls on loopback, on every system they are built for (on Windows under
// Wine): a datagram with its sender, the oversized and the empty one, a batch in order, the
// wake-up of a receive on any handle of the socket, errors as the portable conditions. Runs in a
// test LAN's program host, never in the machine's namespace.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Sockets.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLoopback = 0x7F000001;

// An open socket bound to loopback at port, closed at the end of the test.
class BoundSocket {
public:
    explicit BoundSocket(std::uint16_t port) {
        std::error_code ec;
        handle = OpenUdpSocket(ec);
        EXPECT_FALSE(ec) << ec.message();
        ec = BindUdp(handle, {kLoopback, port});
        EXPECT_FALSE(ec) << port << ": " << ec.message();
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    ~BoundSocket() { CloseUdpSocket(handle); }

    SocketHandle handle = kNoSocket;
};

std::error_code Send(SocketHandle from, const std::string& text, std::uint16_t port) {
    return SendUdp(from, std::as_bytes(std::span(text.data(), text.size())), {kLoopback, port});
}

// Room for capacity bytes and the zero byte behind them.
struct Slot {
    explicit Slot(std::size_t capacity) : bytes(capacity + 1, 'x') {
        slot.buffer = bytes.data();
        slot.capacity = capacity;
    }
    std::string Text() const {
        return std::string(bytes.data(), std::min(slot.length, slot.capacity));
    }

    std::vector<char> bytes;
    DatagramSlot slot;
};

// A receive on a thread of its own; its future can be left unfinished (a receive that never
// wakes fails the test instead of holding it).
std::future<ReceiveBatch> ReceiveOnItsOwnThread(SocketHandle handle) {
    std::promise<ReceiveBatch> done;
    std::future<ReceiveBatch> result = done.get_future();
    std::thread([handle, done = std::move(done)]() mutable {
        Slot one(64);
        done.set_value(ReceiveUdpBatch(handle, std::span(&one.slot, 1)));
    }).detach();
    return result;
}

TEST(SocketsTest, ADatagramWithItsSenderAndAZeroBehind) {
    BoundSocket receiver(47001), sender(47002);
    ASSERT_FALSE(Send(sender.handle, "hello", 47001));
    Slot one(64);
    const ReceiveBatch batch = ReceiveUdpBatch(receiver.handle, std::span(&one.slot, 1));
    ASSERT_FALSE(batch.error) << batch.error.message();
    ASSERT_EQ(batch.count, 1u);
    EXPECT_FALSE(batch.shutDown);
    EXPECT_EQ(one.slot.length, 5u);
    EXPECT_EQ(one.Text(), "hello");
    EXPECT_EQ(one.bytes[5], '\0');
    EXPECT_EQ(one.slot.sender.address, kLoopback);
    EXPECT_EQ(one.slot.sender.port, 47002);
}

TEST(SocketsTest, OversizedAndEmptyDatagramsShowAndTheNextStillArrives) {
    BoundSocket receiver(47003), sender(47004);
    ASSERT_FALSE(Send(sender.handle, std::string(20, 'o'), 47003));
    ASSERT_FALSE(Send(sender.handle, "", 47003));
    ASSERT_FALSE(Send(sender.handle, "abc", 47003));
    std::vector<std::string> texts;
    std::vector<std::size_t> lengths;
    while (lengths.size() < 3) {
        Slot one(8);
        const ReceiveBatch batch = ReceiveUdpBatch(receiver.handle, std::span(&one.slot, 1));
        ASSERT_FALSE(batch.error) << batch.error.message();
        ASSERT_EQ(batch.count, 1u);
        EXPECT_EQ(one.bytes[std::min(one.slot.length, one.slot.capacity)], '\0');
        EXPECT_EQ(one.slot.sender.port, 47004);
        lengths.push_back(one.slot.length);
        texts.push_back(one.Text());
    }
    EXPECT_GT(lengths[0], 8u);  // did not fit: more than the room, whatever the system tells
    EXPECT_EQ(texts[0], std::string(8, 'o'));
    EXPECT_EQ(lengths[1], 0u);
    EXPECT_EQ(texts[2], "abc");
}

TEST(SocketsTest, QueuedDatagramsComeInBatchesInTheirOrder) {
    BoundSocket receiver(47005), sender(47006);
    for (int i = 0; i < 10; ++i) {
        ASSERT_FALSE(Send(sender.handle, "d" + std::to_string(i), 47005));
    }
    std::this_thread::sleep_for(50ms);
    std::vector<Slot> room;
    room.reserve(16);
    std::vector<DatagramSlot> slots;
    for (int i = 0; i < 16; ++i) {
        slots.push_back(room.emplace_back(32).slot);
    }
    std::vector<std::string> got;
    while (got.size() < 10) {
        const ReceiveBatch batch = ReceiveUdpBatch(receiver.handle, slots);
        ASSERT_FALSE(batch.error) << batch.error.message();
        ASSERT_GE(batch.count, 1u);
        for (std::size_t i = 0; i < batch.count; ++i) {
            got.emplace_back(slots[i].buffer, slots[i].length);
        }
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(got[static_cast<std::size_t>(i)], "d" + std::to_string(i));
    }
}

// More datagrams than one system call takes, in their order; one too large for any datagram
// stops the batch there with its failure, and the rest go out with the next call.
TEST(SocketsTest, ABatchGoesOutInItsOrderUpToItsFirstFailure) {
    BoundSocket receiver(47013), sender(47014);
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) {
        texts.push_back("b" + std::to_string(i));
    }
    texts[70] = std::string(70000, 'x');
    std::vector<std::span<const std::byte>> datagrams;
    for (const std::string& text : texts) {
        datagrams.push_back(std::as_bytes(std::span(text.data(), text.size())));
    }
    std::error_code ec;
    EXPECT_EQ(SendUdpBatch(sender.handle, datagrams, {kLoopback, 47013}, ec), 70u);
    EXPECT_EQ(ec, std::errc::message_size) << ec.message();
    EXPECT_EQ(SendUdpBatch(sender.handle, std::span(datagrams).subspan(71), {kLoopback, 47013}, ec),
              29u);
    EXPECT_FALSE(ec) << ec.message();
    texts.erase(texts.begin() + 70);
    std::vector<std::string> got;
    while (got.size() < texts.size()) {
        Slot one(32);
        const ReceiveBatch batch = ReceiveUdpBatch(receiver.handle, std::span(&one.slot, 1), 2000);
        ASSERT_FALSE(batch.error) << batch.error.message();
        ASSERT_EQ(batch.count, 1u) << "after " << got.size();
        got.push_back(one.Text());
    }
    EXPECT_EQ(got, texts);
}

// What Exit relies on: a receive waiting on the duplicate returns once the socket is woken
// and closed, and a receive that starts afterwards returns at once.
TEST(SocketsTest, AWakeReachesAReceiveOnAnyHandleOfTheSocket) {
    std::error_code ec;
    const SocketHandle socket = OpenUdpSocket(ec);
    ASSERT_FALSE(ec);
    ASSERT_FALSE(BindUdp(socket, {kLoopback, 47007}));
    const SocketHandle copy = DuplicateUdpSocket(socket, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::future<ReceiveBatch> waiting = ReceiveOnItsOwnThread(copy);
    EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
    WakeUdpReceivers(socket);
    CloseUdpSocket(socket);
    ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
    const ReceiveBatch woken = waiting.get();
    EXPECT_TRUE(woken.shutDown || woken.error);
    EXPECT_EQ(woken.count, 0u);

    std::future<ReceiveBatch> later = ReceiveOnItsOwnThread(copy);
    ASSERT_EQ(later.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(later.get().count, 0u);
    CloseUdpSocket(copy);
}

TEST(SocketsTest, AReceiveWithATimeLimitEndsWhenNothingCame) {
    BoundSocket receiver(47011), sender(47012);
    for (const int limitMs : {0, 100}) {
        Slot one(64);
        const auto start = std::chrono::steady_clock::now();
        const ReceiveBatch quiet =
            ReceiveUdpBatch(receiver.handle, std::span(&one.slot, 1), limitMs);
        EXPECT_TRUE(quiet.timedOut) << limitMs;
        EXPECT_EQ(quiet.count, 0u) << limitMs;
        EXPECT_FALSE(quiet.error) << limitMs;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << limitMs;
    }
    ASSERT_FALSE(Send(sender.handle, "late", 47011));
    Slot one(64);
    const ReceiveBatch batch = ReceiveUdpBatch(receiver.handle, std::span(&one.slot, 1), 2000);
    EXPECT_FALSE(batch.timedOut);
    ASSERT_EQ(batch.count, 1u);
    EXPECT_EQ(one.Text(), "late");
}

TEST(SocketsTest, ErrorsCompareAsThePortableConditions) {
    BoundSocket first(47010);
    std::error_code ec;
    const SocketHandle second = OpenUdpSocket(ec);
    ASSERT_FALSE(ec);
    const std::error_code taken = BindUdp(second, {kLoopback, 47010});
    EXPECT_EQ(taken, std::errc::address_in_use) << taken.message();
    EXPECT_FALSE(taken.message().empty());
    CloseUdpSocket(second);
}

// The group search binds a free port and names it in its log: the port the system chose is
// the one datagrams reach. An unbound socket has none.
TEST(SocketsTest, AFreePortIsBoundAndNamed) {
    std::error_code ec;
    const SocketHandle handle = OpenUdpSocket(ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(BoundPort(handle), 0);
    ASSERT_FALSE(BindUdp(handle, {kLoopback, 0}));
    const std::uint16_t port = BoundPort(handle);
    EXPECT_NE(port, 0);
    BoundSocket sender(47011);
    ASSERT_FALSE(Send(sender.handle, "free", port));
    Slot one(64);
    const ReceiveBatch batch = ReceiveUdpBatch(handle, std::span(&one.slot, 1), 5000);
    ASSERT_EQ(batch.count, 1u) << batch.error.message();
    EXPECT_EQ(one.Text(), "free");
    EXPECT_EQ(BoundPort(kNoSocket), 0);
    CloseUdpSocket(handle);
}

}  // namespace
