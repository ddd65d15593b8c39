// SPDX-License-Identifier: MIT
// discovery_exit_driver: one run of discovery as the program makes it, ended the way the
// program ends: stop discovery while replies still pour in, then return from main, so that
// static destructors run while detached receive threads may still hand devices over. Run in
// the program host of a test LAN (see ExitLanTest). Exit code 0; a sanitizer says otherwise.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/ReplyObserver.h"
#include "tests/net/TestLan.h"

int main() {
    if (const std::string why = testlan::WhyNotInTestLan(); !why.empty()) {
        std::fprintf(stderr, "discovery_exit_driver: %s\n", why.c_str());
        return 2;
    }
    static std::atomic<long> heard{0};
    SetReplyObserver([](const ReplySource&, ReplyVerdict, const DeviceRecord&) { ++heard; });
    StartDiscovery();
    SendSearchMessage();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (heard.load() < 2000 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    StopDiscovery();
    std::printf("heard=%ld\n", heard.load());
    return heard.load() > 0 ? 0 : 3;
}
