// Runs discovery as the program does, sends one search and waits until the registry holds
// the expected number of devices. Prints, on one line, the search time and the completion time
// (wall clock, nanoseconds since the epoch, comparable across namespaces) and the count found.
// Used by scan_burst.sh inside a test LAN; never run it in the machine's own namespace.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "DeviceRegistry.h"
#include "SearchCoordinator.h"

namespace {

long long WallNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXPECTED_DEVICES TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    const std::size_t expected = std::strtoul(argv[1], nullptr, 10);
    const auto timeout = std::chrono::milliseconds(std::strtol(argv[2], nullptr, 10));

    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    StartDiscovery();
    // Let the receive threads reach their first wait, as the dialog's start-up does.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const long long searchAt = WallNanoseconds();
    const auto end = std::chrono::steady_clock::now() + timeout;
    SendSearchMessage();
    long long completeAt = -1;
    std::size_t found = 0;
    while (std::chrono::steady_clock::now() < end) {
        found = registry.Snapshot().size();
        if (found >= expected) {
            completeAt = WallNanoseconds();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    StopDiscovery();
    std::printf("search_at=%lld complete_at=%lld found=%zu\n", searchAt, completeAt, found);
    std::fflush(stdout);
    std::_Exit(0);
}
