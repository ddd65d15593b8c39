// SPDX-License-Identifier: MIT
#include "tools/simulator/SimulatorOptions.h"

#include <charconv>
#include <string_view>

namespace {

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, Number low, Number high) {
    Number parsed{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseAnswer(std::string_view text, SimulatorOptions& options) {
    options.answerBroadcast = text == "broadcast" || text == "both";
    options.answerSsdp = text == "ssdp" || text == "both";
    return text == "broadcast" || text == "ssdp" || text == "both" || text == "none";
}

bool ParseNtsSpacing(std::string_view text, std::string& spacing) {
    if (text == "none") {
        spacing.clear();
    } else if (text == "blank") {
        spacing = " ";
    } else if (text == "tab") {
        spacing = "\t";
    } else {
        return false;
    }
    return true;
}

// An option that takes a value; parse is false when the value is bad (error may say why).
struct ValueOption {
    std::string_view name;
    bool (*parse)(std::string_view value, SimulatorOptions& options, std::string& error);
};

constexpr ValueOption kValueOptions[] = {
    {"--device",
     [](std::string_view value, SimulatorOptions& options, std::string& error) {
         SimulatedDevice device;
         if (!ParseDeviceLine(value, device, error)) {
             return false;
         }
         options.devices.push_back(device);
         return true;
     }},
    {"--devices",
     [](std::string_view value, SimulatorOptions& options, std::string& error) {
         return ReadDeviceFile(std::string(value), options.devices, error);
     }},
    {"--duration",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         return ParseNumber(value, options.durationSeconds, 0.0, 3600.0);
     }},
    {"--answer", [](std::string_view value, SimulatorOptions& options,
                    std::string&) { return ParseAnswer(value, options); }},
    {"--broadcast-type",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         int type = 0;
         const bool ok = ParseNumber(value, type, 0, 255);
         options.broadcastType = static_cast<unsigned char>(type);
         return ok;
     }},
    {"--fault", [](std::string_view value, SimulatorOptions& options,
                   std::string&) { return ParseDeviceFault(value, options.fault); }},
    {"--fault-times",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         return ParseNumber(value, options.faultTimes, 0, 1 << 30);
     }},
    {"--answer-queries",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         return ParseNumber(value, options.answerQueries, 0, 1 << 30);
     }},
    {"--repeat", [](std::string_view value, SimulatorOptions& options,
                    std::string&) { return ParseNumber(value, options.repeat, 1, 1000); }},
    {"--delay", [](std::string_view value, SimulatorOptions& options,
                   std::string&) { return ParseNumber(value, options.delayMs, 0, 60000); }},
    {"--nts",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         options.nts.value.assign(value);
         return true;
     }},
    {"--nts-spacing", [](std::string_view value, SimulatorOptions& options,
                         std::string&) { return ParseNtsSpacing(value, options.nts.spacing); }},
    {"--group",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         options.extraGroups.emplace_back(value);
         return true;
     }},
    {"--counters",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         options.countersPath.assign(value);
         return true;
     }},
    {"--ready",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         options.readyPath.assign(value);
         return true;
     }},
    {"--send",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         options.sendKind.assign(value);
         return true;
     }},
    {"--to",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         options.target.assign(value);
         return true;
     }},
    {"--cycle", [](std::string_view value, SimulatorOptions& options,
                   std::string&) { return ParseNumber(value, options.cycles, 1, 100000); }},
    {"--flood",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         return ParseNumber(value, options.floodCount, 1L, 100000000L);
     }},
    {"--rate", [](std::string_view value, SimulatorOptions& options,
                  std::string&) { return ParseNumber(value, options.floodRate, 1L, 10000000L); }},
    {"--flood-start",
     [](std::string_view value, SimulatorOptions& options, std::string&) {
         return ParseNumber(value, options.floodStartMs, 0LL, 1LL << 50);
     }},
};

// One option with its value; false when the option is unknown or its value bad.
bool ParseValueOption(std::string_view name, std::string_view value, SimulatorOptions& options,
                      std::string& error) {
    for (const ValueOption& option : kValueOptions) {
        if (option.name == name) {
            return option.parse(value, options, error);
        }
    }
    error = "unknown option " + std::string(name);
    return false;
}

}  // namespace

std::string Usage() {
    return R"(lumisca-devsim: plays devices on a test LAN (run it inside a test namespace only).
  --device "address=A id=I host=H vendor=V product=P firmware=F extra=E port=N location=L"
                          one device (repeatable); address is required; location: the
                          host of its LOCATION URL when it names another (default A)
  --devices FILE          one device per line, the same key=value items
  --duration SECONDS      run time bound (default 10, at most 3600)
  --answer broadcast|ssdp|both|none   what to answer (default both); what is sent to one
                          device's own address is answered by that device alone; an M-SEARCH
                          for the devices' type, upnp:rootdevice or ssdp:all (both of them)
                          gets one reply per target, with that target as its ST
  --unicast-only          answer only what is sent to a device's own address
  --broadcast-type N      type byte of broadcast answers (default 1)
  --alive                 send ssdp:alive for every device at start
  --byebye                send ssdp:byebye for every device at exit
  --nts VALUE             NTS value of announcements instead of ssdp:alive/ssdp:byebye
  --nts-spacing none|blank|tab        what follows "NTS:" (default blank)
  --fault KIND            answers carry a fault: zero, size147, size149, size1024, size1025,
                          wrong-first-byte, no-location, location-no-port,
                          server-no-firmware, no-rootdevice
  --fault-times N         only the first N answers carry the fault (default all)
  --repeat N              send every answer N times (default 1)
  --answer-queries N      answer only the first N queries of each kind (default all): a
                          repeated search then finds the devices silent
  --delay MS              wait before answering (default 0)
  --group ADDRESS         also answer M-SEARCH sent to this multicast group (repeatable)
  --send KIND --to ADDRESS:PORT       send one datagram from the first device at start:
                          broadcast, ssdp, alive, byebye (with --fault applied)
  --cycle N               at start, N times ssdp:alive then ssdp:byebye from the first
                          device (to the group, or --to ADDRESS:PORT), the i-th pair with
                          identity ID-i and LOCATION host i addresses past its location
                          (the byebye without LOCATION)
  --flood N --rate R --to ADDRESS:PORT   send N broadcast (--send broadcast, default) or ssdp
                          replies at R per second, identities id-0 ... id-(N-1), then exit
  --flood-start MS        begin the flood at this wall-clock time (milliseconds since the
                          epoch), so that the floods of several hosts start together
  --counters FILE         write the counters there at exit and on SIGUSR1 (with --flood:
                          the flood's report instead of standard output); first_query_ns is
                          the wall-clock time of the first query or search, 0 before one
  --ready FILE            create FILE once the sockets listen
Signals: SIGUSR1 prints the counters, SIGUSR2 sends alive, SIGHUP sends byebye,
SIGINT/SIGTERM end the run (with --byebye first).
)";
}

bool ParseSimulatorOptions(int argc, char** argv, SimulatorOptions& options, bool& help,
                           std::string& error) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            help = true;
            return true;
        }
        if (name == "--alive" || name == "--byebye") {
            (name == "--alive" ? options.aliveOnStart : options.byebyeOnExit) = true;
            continue;
        }
        if (name == "--unicast-only") {
            options.unicastOnly = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value for " + std::string(name);
            return false;
        }
        const std::string_view value = argv[++i];
        if (!ParseValueOption(name, value, options, error)) {
            if (error.empty()) {
                error = "bad value for " + std::string(name) + ": " + std::string(value);
            }
            return false;
        }
    }
    if (options.devices.empty()) {
        error = "no device given (--device or --devices)";
        return false;
    }
    if ((!options.sendKind.empty() || options.floodCount > 0) && options.target.empty()) {
        error = "--send and --flood need --to ADDRESS:PORT";
        return false;
    }
    return true;
}
