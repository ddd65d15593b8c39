// SPDX-License-Identifier: MIT
// The remembered-devices file is read as outside input: any text is either refused whole or
// read into bounded entries that write back to a text which reads the same again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/protocol/AttachedNetworks.h"
#include "discovery/reach/RememberedDevices.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RememberedFile file;
    if (!ParseRememberedDevices(text, file)) {
        FUZZ_CHECK(file.devices.empty() && file.forgottenAtMs == 0);
        return 0;
    }
    FUZZ_CHECK(file.devices.size() <= kMaxRememberedDevices);
    for (const RememberedDevice& d : file.devices) {
        for (const std::string* field : {&d.id, &d.hostName, &d.product, &d.vendor}) {
            FUZZ_CHECK(field->size() < kRecordTextSize);
        }
        FUZZ_CHECK(d.firstSeen <= d.lastSeen);
        // The network is one a local address can have: canonical, without host bits.
        const std::optional<LocalIPv4> network = ParseNetworkText(d.network);
        FUZZ_CHECK(network && NetworkText(*network) == d.network);
    }
    RememberedFile again;
    FUZZ_CHECK(ParseRememberedDevices(FormatRememberedDevices(file), again));
    FUZZ_CHECK(again.devices.size() == file.devices.size() &&
               again.forgottenAtMs == file.forgottenAtMs);
    for (std::size_t i = 0; i < file.devices.size(); ++i) {
        const RememberedDevice& a = again.devices[i];
        const RememberedDevice& d = file.devices[i];
        FUZZ_CHECK(a.address == d.address && a.network == d.network && a.id == d.id &&
                   a.hostName == d.hostName && a.lastSeen == d.lastSeen);
    }
    return 0;
}
