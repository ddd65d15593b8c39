// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "lumisca/Version.h"
#include "tools/scan/ScanOptions.h"

namespace {

using Arguments = std::vector<std::string>;

ScanOptionsResult Parse(Arguments arguments) {
    arguments.insert(arguments.begin(), "lumisca-scan");
    return ParseScanArguments(arguments);
}

std::string Joined(const Arguments& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += argument + ' ';
    }
    return text;
}

struct GoodCase {
    Arguments arguments;
    double timeout;
    bool json;
    bool watch;
    bool byDevice = false;
    int quiet = 0;
};

TEST(ScanOptions, AcceptsTheDocumentedForms) {
    const GoodCase cases[] = {
        {{}, 4.0, false, false},
        {{"--timeout", "0"}, 0.0, false, false},
        {{"--timeout", "0.5"}, 0.5, false, false},
        {{"--timeout=3600"}, 3600.0, false, false},
        {{"--timeout", "0.1234567"}, 0.1234567, false, false},
        {{"--timeout", " +2.5 "}, 2.5, false, false},
        {{"--json"}, 4.0, true, false},
        {{"--watch"}, 4.0, false, true},
        {{"--json", "--timeout", "2"}, 2.0, true, false},
        {{"--watch", "--json"}, 4.0, true, true},
        {{"--by-device", "--json"}, 4.0, true, false, true},
        {{"--quiet-ms", "200", "--timeout", "10"}, 10.0, false, false, false, 200},
        {{"--quiet-ms=3600000", "--json"}, 4.0, true, false, false, 3600000},
    };
    for (const GoodCase& c : cases) {
        const ScanOptionsResult result = Parse(c.arguments);
        SCOPED_TRACE(Joined(c.arguments));
        EXPECT_TRUE(result.error.empty()) << result.error;
        EXPECT_DOUBLE_EQ(result.options.timeoutSeconds, c.timeout);
        EXPECT_EQ(result.options.json, c.json);
        EXPECT_EQ(result.options.watch, c.watch);
        EXPECT_EQ(result.options.byDevice, c.byDevice);
        EXPECT_EQ(result.options.quietMilliseconds, c.quiet);
        EXPECT_FALSE(result.options.help);
    }
}

TEST(ScanOptions, RefusesBadArgumentsWithAMessage) {
    const Arguments cases[] = {
        {"--bogus"},
        {"extra"},
        {"--timeout", "-1"},
        {"--timeout", "abc"},
        {"--timeout", ""},
        {"--timeout", "3601"},
        {"--timeout", "1e9"},
        {"--timeout", "nan"},
        {"--timeout", "inf"},
        {"--timeout"},
        {"--by-device=x"},
        {"-x"},
        {"--timeout", "4s"},
        {"--timeout", "0x10"},
        {"--address"},
        {"--address", "198.18.0.1", "stray"},
        {"--rate", "0"},
        {"--rate", "1000001"},
        {"--rate", "fast"},
        {"--forget", "--watch"},
        {"--quiet-ms", "0"},
        {"--quiet-ms", "3600001"},
        {"--quiet-ms", "1.5"},
        {"--quiet-ms", "200", "--watch"},
        {"--rate", "nan"},
        {"--rate", "-nan"},
        {"--rate", "0x10"},
        {"--rate", "inf"},
        {"--rate", "1e3"},
        {"--rate", "-5"},
        {"--quiet-ms", "0x10"},
        {"-t", "nan"},
    };
    for (const Arguments& arguments : cases) {
        SCOPED_TRACE(Joined(arguments));
        EXPECT_FALSE(Parse(arguments).error.empty());
    }
}

TEST(ScanOptions, ShortOptionsAsThePeersHaveThem) {
    const ScanOptionsResult result =
        Parse({"-jw", "-t", "2", "-i", "lan0", "-a", "198.18.0.1", "-a198.18.0.2", "-v"});
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.options.json);
    EXPECT_TRUE(result.options.watch);
    EXPECT_EQ(result.options.timeoutSeconds, 2.0);
    EXPECT_EQ(result.options.interfaces, (Arguments{"lan0"}));
    EXPECT_EQ(result.options.addresses, (Arguments{"198.18.0.1", "198.18.0.2"}));
    EXPECT_TRUE(result.options.verbose);
    EXPECT_FALSE(Parse({}).options.verbose);
    EXPECT_TRUE(Parse({"-V"}).options.version);
    EXPECT_EQ(Parse({"-t5"}).options.timeoutSeconds, 5.0);
    EXPECT_EQ(Parse({"--rate", "2500.5"}).options.rate, 2500.5);
}

TEST(ScanOptions, ARepeatedOptionTakesItsLastValue) {
    const ScanOptionsResult result = Parse({"--timeout", "1", "-t", "3", "--rate", "5", "--rate=7",
                                            "--quiet-ms", "9", "--quiet-ms", "11"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.timeoutSeconds, 3.0);
    EXPECT_EQ(result.options.rate, 7.0);
    EXPECT_EQ(result.options.quietMilliseconds, 11);
}

TEST(ScanOptions, MessagesSayWhatIsWrong) {
    const std::pair<Arguments, std::string> cases[] = {
        {{"--time", "0"}, "unrecognized option '--time' (did you mean --timeout?)"},
        {{"--jsno"}, "unrecognized option '--jsno' (did you mean --json?)"},
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-x"}, "unrecognized option '-x'"},
        {{"extra", "more"}, "unexpected argument 'extra'"},
        {{"--timeout"}, "option '--timeout' needs a value (SECONDS)"},
        {{"--timeout", "-1"},
         "invalid --timeout '-1': not a decimal number of seconds from 0 to 3600"},
        {{"--rate", "0"},
         "invalid --rate '0': not a decimal number of datagrams per second from 1 to 1000000"},
        {{"--rate", "nan"},
         "invalid --rate 'nan': not a decimal number of datagrams per second from 1 to 1000000"},
        {{"--quiet-ms", "1.5"},
         "invalid --quiet-ms '1.5': not a whole number of milliseconds from 1 to 3600000"},
        {{"--watch", "--quiet-ms", "5"}, "--quiet-ms cannot be used with --watch"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(Parse(arguments).error, message) << Joined(arguments);
    }
}

TEST(ScanOptions, AddressesAreKeptInOrderWithTheirRate) {
    const ScanOptionsResult result =
        Parse({"--address", "198.18.0.0/24", "--address=nas.example", "--rate", "50000"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.addresses, (Arguments{"198.18.0.0/24", "nas.example"}));
    EXPECT_EQ(result.options.rate, 50000.0);
    EXPECT_EQ(Parse({}).options.rate, 2000.0);
    EXPECT_TRUE(Parse({"--forget"}).options.forget);
}

TEST(ScanOptions, HelpExplainsEveryOption) {
    const ScanOptionsResult result = Parse({"--help"});
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(result.options.help);
    for (const char* word :
         {"--timeout",  "--quiet-ms",  "--json",   "--watch",   "--by-device", "--help",
          "--version",  "LUMISCA_LOG", "Exit",     "--address", "--rate",      "--forget",
          "remembered", "-t,",         "-j,",      "-w,",       "-a,",         "-i,",
          "-V,",        "-v,",         "--verbose"}) {
        EXPECT_NE(result.helpText.find(word), std::string::npos) << word;
    }
}

TEST(ScanOptions, VersionNamesTheProgramAndTheProjectVersion) {
    const ScanOptionsResult result = Parse({"--version"});
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(result.options.version);
    EXPECT_FALSE(Parse({}).options.version);
    EXPECT_TRUE(std::regex_match(kLumiscaVersion, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
        << kLumiscaVersion;
    EXPECT_EQ(VersionText(), std::string("lumisca-scan ") + kLumiscaVersion + "\n");
}

}  // namespace
