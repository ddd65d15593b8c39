// SPDX-License-Identifier: MIT
// The remembered-devices file is read as outside input: any text is either refused whole or
// read into bounded entries that write back to a text which reads the same again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/DeviceRecord.h"
#include "discovery/RememberedDevices.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<RememberedDevice> devices;
    if (!ParseRememberedDevices(text, devices)) {
        FUZZ_CHECK(devices.empty());
        return 0;
    }
    FUZZ_CHECK(devices.size() <= kMaxRememberedDevices);
    for (const RememberedDevice& d : devices) {
        for (const std::string* field : {&d.id, &d.hostName, &d.product, &d.vendor}) {
            FUZZ_CHECK(field->size() < kRecordTextSize);
        }
        FUZZ_CHECK(d.firstSeen <= d.lastSeen);
    }
    std::vector<RememberedDevice> again;
    FUZZ_CHECK(ParseRememberedDevices(FormatRememberedDevices(devices), again));
    FUZZ_CHECK(again.size() == devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        FUZZ_CHECK(again[i].address == devices[i].address && again[i].id == devices[i].id &&
                   again[i].hostName == devices[i].hostName &&
                   again[i].lastSeen == devices[i].lastSeen);
    }
    return 0;
}
