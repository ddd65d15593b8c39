// SPDX-License-Identifier: MIT
#include "tools/scan/ScanOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "lumisca/Version.h"

namespace {

const char* const kDescription =
    "Searches the local network for storage devices of the accepted vendors, the same three\n"
    "ways the Lumisca program does (UDP broadcast query from port 67, SSDP on the private\n"
    "multicast group from port 1900, SSDP from every local IPv4 address on ports 1530, 1550,\n"
    "...), sends one search and prints what answered, in the order first heard.";

const char* const kFooter =
    "Output: a table with the columns Host Name, IP Address, Device Type, Vendor and Id;\n"
    "control characters, bidirectional controls, zero-width and other invisible characters\n"
    "(line and paragraph separators, soft hyphens, tag characters) in device texts are shown\n"
    "as '?' (in JSON they are written as \\uXXXX escapes).\n"
    "\n"
    "Exit status: 0 after a search went out (the direct asking counts), whether devices were\n"
    "found or not; 1 when no search at all could be sent, the result could not be written (a\n"
    "full disk, a closed pipe), or --forget could not remove the file; 2 on bad arguments;\n"
    "130 (143) when Ctrl+C (SIGTERM) ended a one-shot scan, after what it found was printed.\n"
    "\n"
    "Environment: LUMISCA_LOG=PATH writes the diagnostic log of the search to PATH (its echo\n"
    "goes to standard error, so that standard output holds only the result; -v writes it to\n"
    "standard error alone).\n"
    "\n"
    "Port 67 needs a privilege, which only its helper holds (cap_net_bind_service), and port\n"
    "1900 may be held by another program: each search that cannot be set up or sent gets one\n"
    "line on standard error with its cause and its fix, whether or not LUMISCA_LOG is set, and\n"
    "the others go on.\n"
    "\n"
    "Each search also sends the broadcast query to the broadcast address of every other local\n"
    "network, and asks directly the devices found by earlier searches, which are remembered\n"
    "in the user's cache folder (lumisca/remembered-devices); a remembered device that does\n"
    "not answer is not listed.";

constexpr std::size_t kHelpColumnWidth = 24;

// Marks a validator's message, which is shown as it stands (CLI11 puts the option before it).
const std::string kOwnMessage = "invalid ";
constexpr std::size_t kHelpWidth = 80;

// text broken at blanks into lines of at most width characters where its words allow.
std::string Wrapped(std::string_view text, std::size_t width) {
    std::string wrapped;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
    }
    return wrapped;
}

// The usage line first, each option with its value's name only, its help wrapped to the
// terminal's customary width.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { column_width(kHelpColumnWidth); }

    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return make_usage(app, name) + make_description(app) + make_groups(app, mode) + '\n' +
               make_footer(app);
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        const std::string type = option->get_type_name();
        return type.empty() ? std::string() : ' ' + type;
    }
    std::string make_option_desc(const CLI::Option* option) const override {
        return Wrapped(option->get_description(), kHelpWidth - kHelpColumnWidth);
    }
};

// The number text, without blanks around it and without a leading '+', when it is a plain
// decimal number (digits, perhaps a fraction; whole: digits only), else nullopt. Not what
// strtod also reads: no "nan", "inf", exponent or hexadecimal form.
std::optional<double> ReadDecimal(std::string_view text, bool whole) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (text.empty() || text == "." || (whole && point != std::string_view::npos) ||
        !digits(text.substr(0, point)) ||
        (point != std::string_view::npos && !digits(text.substr(point + 1)))) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The shortest text without an exponent that reads back as value.
std::string ShortestText(double value) {
    char text[32];
    return std::string(
        text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

// A plain decimal number of unit (whole: without a fraction) from least to most; the option's
// one message names all of it.
CLI::Validator DecimalIn(const std::string& option, const std::string& unit, double least,
                         double most, bool whole = false) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::optional<double> value = ReadDecimal(text, whole);
            if (!value || *value < least || *value > most) {
                return kOwnMessage + option + " '" + text + "': not " +
                       (whole ? "a whole number" : "a decimal number") + " of " + unit + " from " +
                       ShortestText(least) + " to " + ShortestText(most);
            }
            // For CLI11's own conversion, which knows no blanks or '+'.
            text = ShortestText(*value);
            return {};
        },
        "");
}

// Every option of lumisca-scan: one entry each, with its help and the field it sets.
void AddOptions(CLI::App& app, ScanOptions& options) {
    app.set_help_flag("-h,--help", "Show this help and exit.");
    app.set_version_flag("-V,--version", VersionText(), "Show the version and exit.");
    app.add_option("-t,--timeout", options.timeoutSeconds,
                   "Wait SECONDS for answers after the search (default 4, at most 3600).")
        ->type_name("SECONDS")
        ->transform(DecimalIn("--timeout", "seconds", 0, kMaxTimeoutSeconds));
    app.add_option("--quiet-ms", options.quietMilliseconds,
                   "End once no new device has answered for MS milliseconds (1 to 3600000), "
                   "counted from the search and from each new device, but not within the first "
                   "second while none has answered; --timeout stays the upper bound.")
        ->type_name("MS")
        ->transform(DecimalIn("--quiet-ms", "milliseconds", 1, kMaxQuietMilliseconds, true));
    app.add_flag("-j,--json", options.json,
                 "Print JSON: an array of device objects with the keys id, ip, addresses, "
                 "host, product, extra, os_version, vendor (UTF-8 texts), type (1 reply, 2 alive "
                 "announcement), sources, interface, first_seen and last_seen (RFC 3339); with "
                 "--watch, one object per line for each change instead (NDJSON: event, time, "
                 "device).");
    app.add_flag("-w,--watch", options.watch,
                 "After the search, print one line per change of the device list (added, "
                 "updated, removed) as it happens, until interrupted (Ctrl+C, SIGTERM); then "
                 "print the final table (not with --json). --timeout and --quiet-ms do not "
                 "apply.")
        ->excludes("--quiet-ms");
    app.add_flag("--by-device", options.byDevice,
                 "List one row (or object) per device identity, with all the addresses it "
                 "answered from, instead of one per address. The --watch changes stay one per "
                 "address.");
    app.add_option("-a,--address", options.addresses,
                   "Also ask TARGET directly, by unicast (the query and the M-SEARCH), to find "
                   "devices on other subnets and across VPNs: an IPv4 address, a host name "
                   "(resolved once) or a range up to a /16 such as 198.18.0.0/24. Repeatable. "
                   "The asking is paced (see --rate); the wait of --timeout starts after it.")
        ->type_name("TARGET")
        ->allow_extra_args(false)
        ->take_all();
    app.add_option("--rate", options.rate,
                   "Send the direct asking at N datagrams per second (default 2000, 1 to "
                   "1000000).")
        ->type_name("N")
        ->transform(DecimalIn("--rate", "datagrams per second", 1, kMaxAskingRate));
    app.add_flag("--forget", options.forget,
                 "Forget the devices remembered from earlier searches (each search also asks "
                 "them directly) and exit.")
        ->excludes("--watch")
        ->excludes("--json");
    app.add_flag("--diagnose", options.diagnose,
                 "Search once, then report instead of the devices what each search did on "
                 "each local interface (socket set up or why not, datagrams sent, answers "
                 "received, accepted and rejected with the reason), checks of this host that "
                 "explain silence (packet filter rules, reverse-path filtering, routes of the "
                 "broadcast and the group, interfaces without an IPv4 address) with their "
                 "fixes, and a verdict in one sentence.")
        ->excludes("--watch")
        ->excludes("--json")
        ->excludes("--forget");
    app.add_option("-i,--interface", options.interfaces,
                   "Search only through the local interface NAME (e.g. eth0; not lo, which is "
                   "never searched): the per-address searches from its addresses, the query to "
                   "its networks' broadcast addresses, and the limited broadcast and group "
                   "search only when they leave through it; list only the devices heard there. "
                   "Repeatable.")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_flag("-v,--verbose", options.verbose,
                 "Write the diagnostic log of the search to standard error (LUMISCA_LOG=PATH "
                 "writes it to PATH as well).");
    // A value given twice counts the last time, as with GNU tools.
    for (const char* single : {"--timeout", "--quiet-ms", "--rate"}) {
        app.get_option(single)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
}

// The long option name closest to word (a start of it, or at most two letters off), or "".
std::string Closest(const CLI::App& app, std::string_view word) {
    const auto distance = [](std::string_view a, std::string_view b) {
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j) {
            row[j] = j;
        }
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    };
    word = word.substr(0, word.find('='));
    while (word.starts_with('-')) {
        word.remove_prefix(1);
    }
    std::string best;
    std::size_t bestDistance = 3;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            const std::size_t d =
                name.starts_with(word) && word.size() >= 2 ? 0 : distance(word, name);
            if (d < bestDistance) {
                best = "--" + name;
                bestDistance = d;
            }
        }
    }
    return best;
}

// CLI11's messages, where they do not say plainly what is wrong, in the words of GNU tools.
std::string Message(const CLI::App& app, const CLI::ParseError& error) {
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        if (!first.starts_with('-') || first == "-") {
            return "unexpected argument '" + first + "'";
        }
        const std::string closest = Closest(app, first);
        return "unrecognized option '" + first + "'" +
               (closest.empty() ? "" : " (did you mean " + closest + "?)");
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        const std::string option = what.substr(0, what.find(':'));
        const CLI::Option* known = app.get_option_no_throw(option);
        return "option '" + option + "' needs a value" +
               (known != nullptr && !known->get_type_name().empty()
                    ? " (" + known->get_type_name() + ")"
                    : std::string());
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
        const auto at = what.find(" excludes ");
        return what.substr(0, at) + " cannot be used with " + what.substr(at + 10);
    }
    if (const auto own = what.find(": " + kOwnMessage); own != std::string::npos) {
        return what.substr(own + 2);
    }
    return what;
}

}  // namespace

ScanOptionsResult ParseScanArguments(const std::vector<std::string>& arguments) {
    ScanOptionsResult result;
    CLI::App app(kDescription, "lumisca-scan");
    app.footer(kFooter);
    app.formatter(std::make_shared<HelpFormatter>());
    AddOptions(app, result.options);
    result.helpText = app.help();
    // CLI11 reads the arguments from the back, without the program name.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    if (!reversed.empty()) {
        reversed.pop_back();
    }
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.options.help = true;
    } catch (const CLI::CallForVersion&) {
        result.options.version = true;
    } catch (const CLI::ParseError& error) {
        result.error = Message(app, error);
    }
    return result;
}

std::string VersionText() {
    return std::string("lumisca-scan ") + kLumiscaVersion + '\n';
}
