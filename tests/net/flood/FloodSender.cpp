// SPDX-License-Identifier: MIT
// lumisca-flood: garbage datagrams for the flood test, sent from a device host of a test LAN
// (never from the machine's own namespace). It sends exactly RATE x SECONDS datagrams, spread
// evenly over the targets in turn, paced by the clock, and ends at the latest two seconds after
// SECONDS even when sending falls behind. Kinds, drawn at random:
//   random     0 to 1024 random bytes (0 and 1024 included)
//   ssdp       a reply or announcement of the family with random bytes overwritten or cut off
//   wrongbyte  148 bytes whose first byte is not the reply's 0x0C, with a plausible text
//   oversized  1025 to 9000 random bytes
// Output: one key=value line per counter.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum Kind { kRandom, kSsdp, kWrongByte, kOversized, kKindCount };
constexpr std::array<const char*, kKindCount> kKindNames = {"random", "ssdp", "wrongbyte",
                                                            "oversized"};
// Out of 100.
constexpr std::array<int, kKindCount> kKindWeights = {30, 30, 25, 15};

constexpr std::size_t kReceiveSize = 1024;
constexpr std::size_t kMaxOversized = 9000;
constexpr std::size_t kReplySize = 148;
constexpr std::size_t kBatch = 64;
constexpr std::size_t kPoolSize = 8192;

struct Options {
    long rate = 50000;
    double seconds = 10;
    unsigned long seed = 1;
    std::vector<sockaddr_in> targets;
};

bool ParseTarget(const std::string& text, sockaddr_in& target) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    target = {};
    target.sin_family = AF_INET;
    const int port = std::atoi(text.c_str() + colon + 1);
    target.sin_port = htons(static_cast<unsigned short>(port));
    const std::string address = text.substr(0, colon);
    // Test addresses only: the test LAN's 198.18.0.0/15 and the private SSDP group.
    return port > 0 && port < 65536 &&
           ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) == 1 &&
           (address.starts_with("198.18.") || address.starts_with("198.19.") ||
            address == "239.143.255.250");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--rate") {
            options.rate = std::atol(value);
        } else if (name == "--seconds") {
            options.seconds = std::atof(value);
        } else if (name == "--seed") {
            options.seed = std::strtoul(value, nullptr, 10);
        } else if (name == "--to") {
            sockaddr_in target;
            if (!ParseTarget(value, target)) {
                return false;
            }
            options.targets.push_back(target);
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.targets.empty() && options.rate > 0 &&
           options.rate <= 200000 && options.seconds > 0 && options.seconds <= 60;
}

class CGarbage {
public:
    explicit CGarbage(unsigned long seed) : random(seed) {}

    Kind NextKind() {
        int roll = Uniform(0, 99);
        for (int kind = 0; kind < kKindCount; ++kind) {
            roll -= kKindWeights[kind];
            if (roll < 0) {
                return static_cast<Kind>(kind);
            }
        }
        return kRandom;
    }

    void Fill(Kind kind, std::vector<char>& out) {
        switch (kind) {
            case kRandom:
                RandomBytes(out, static_cast<std::size_t>(Uniform(0, kReceiveSize)));
                break;
            case kSsdp:
                HalfValidSsdp(out);
                break;
            case kWrongByte:
                WrongFirstByte(out);
                break;
            default:
                RandomBytes(out,
                            static_cast<std::size_t>(Uniform(kReceiveSize + 1, kMaxOversized)));
                break;
        }
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void RandomBytes(std::vector<char>& out, std::size_t size) {
        out.resize(size);
        for (char& c : out) {
            c = static_cast<char>(Uniform(0, 255));
        }
    }

    // Identities and vendors that no real device of the test has: even a message that comes
    // through whole must not touch a real device's entry.
    void HalfValidSsdp(std::vector<char>& out) {
        const std::string id = "flood-" + std::to_string(Uniform(0, 1 << 20));
        static const char* const kStarts[] = {"HTTP/1.1 200 OK\r\n", "NOTIFY * HTTP/1.1\r\n",
                                              "M-SEARCH * HTTP/1.1\r\n"};
        static const char* const kNts[] = {"ssdp:alive", "ssdp:byebye", "ssdp:update", ""};
        const std::string text = std::string(kStarts[Uniform(0, 2)]) +
                                 "HOST: 239.143.255.250:1900\r\n"
                                 "LOCATION: http://198.18.200." +
                                 std::to_string(Uniform(1, 254)) +
                                 ":80/desc.xml\r\n"
                                 "NT: upnp:rootdevice\r\nNTS: " +
                                 kNts[Uniform(0, 3)] + "\r\nSERVER: VEXA/2.1, UPnP/1.0, FLOODCO/" +
                                 id + "/P9/x\r\nUSN: uuid:" + id + "::upnp:rootdevice\r\n\r\n";
        out.assign(text.begin(), text.end());
        for (int i = Uniform(0, 4); i > 0; --i) {
            out[static_cast<std::size_t>(Uniform(0, static_cast<int>(out.size()) - 1))] =
                static_cast<char>(Uniform(0, 255));
        }
        if (Uniform(0, 1) == 0) {
            out.resize(static_cast<std::size_t>(Uniform(0, static_cast<int>(out.size()))));
        }
    }

    void WrongFirstByte(std::vector<char>& out) {
        out.assign(kReplySize, '\0');
        int first = Uniform(0, 254);
        out[0] = static_cast<char>(first >= 0x0C ? first + 1 : first);
        out[1] = static_cast<char>(Uniform(0, 255));
        const std::string text = "id=flood-" + std::to_string(Uniform(0, 1 << 20)) +
                                 "&host=flood&vendor=KAVEM&product=P9";
        std::memcpy(out.data() + 20, text.data(), text.size());
    }

    std::mt19937_64 random;
};

struct Counters {
    long sent = 0;
    long errors = 0;
    std::array<long, kKindCount> kinds{};
};

// Sends one batch; every datagram in it counts as sent or as an error.
void SendBatch(int handle, const std::vector<std::vector<char>*>& payloads,
               std::vector<sockaddr_in>& destinations, std::size_t count, Counters& counters) {
    std::array<mmsghdr, kBatch> messages{};
    std::array<iovec, kBatch> vectors{};
    for (std::size_t i = 0; i < count; ++i) {
        vectors[i] = {payloads[i]->data(), payloads[i]->size()};
        messages[i].msg_hdr.msg_iov = &vectors[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &destinations[i];
        messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
    }
    std::size_t done = 0;
    while (done < count) {
        const int n =
            ::sendmmsg(handle, messages.data() + done, static_cast<unsigned>(count - done), 0);
        if (n <= 0) {
            ++counters.errors;  // this datagram is lost; go on with the next one
            ++done;
            continue;
        }
        counters.sent += n;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: lumisca-flood [--rate N] [--seconds S] [--seed N] --to ADDRESS:PORT "
                     "[--to ...]\n(addresses of the test LAN 198.18.0.0/15 or 239.143.255.250)\n");
        return 2;
    }
    const int handle = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (handle < 0) {
        std::perror("lumisca-flood: socket");
        return 1;
    }
    const int bufferSize = 4 * 1024 * 1024;
    ::setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);

    const long total = static_cast<long>(static_cast<double>(options.rate) * options.seconds);
    // Made before the clock starts, so that the rate does not depend on how fast this build
    // draws random bytes.
    CGarbage garbage(options.seed);
    std::vector<Kind> poolKinds(kPoolSize);
    std::vector<std::vector<char>> pool(kPoolSize);
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        poolKinds[i] = garbage.NextKind();
        garbage.Fill(poolKinds[i], pool[i]);
    }
    std::mt19937 pick(static_cast<unsigned>(options.seed));
    Counters counters;
    std::vector<std::vector<char>*> payloads(kBatch);
    std::vector<sockaddr_in> destinations(kBatch);
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(options.seconds + 2));
    long queued = 0;
    while (queued < total && Clock::now() < deadline) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const long due = std::min(total, static_cast<long>(elapsed * options.rate));
        if (due <= queued) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const std::size_t count =
            std::min<std::size_t>(kBatch, static_cast<std::size_t>(due - queued));
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t chosen = pick() % kPoolSize;
            payloads[i] = &pool[chosen];
            ++counters.kinds[poolKinds[chosen]];
            destinations[i] =
                options.targets[static_cast<std::size_t>(queued + static_cast<long>(i)) %
                                options.targets.size()];
        }
        SendBatch(handle, payloads, destinations, count, counters);
        queued += static_cast<long>(count);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(handle);

    std::printf("flood_planned=%ld\nflood_sent=%ld\nflood_errors=%ld\nflood_ms=%ld\n", total,
                counters.sent, counters.errors, static_cast<long>(seconds * 1000));
    for (int kind = 0; kind < kKindCount; ++kind) {
        std::printf("flood_%s=%ld\n", kKindNames[kind], counters.kinds[kind]);
    }
    return 0;
}
