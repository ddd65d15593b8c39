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
        {"--bogus"},           {"extra"},
        {"--timeout", "-1"},   {"--timeout", "abc"},
        {"--timeout", ""},     {"--timeout", "3601"},
        {"--timeout", "1e9"},  {"--timeout", "nan"},
        {"--timeout", "inf"},  {"--timeout"},
        {"--by-device=x"},     {"-x"},
        {"--timeout", "4s"},   {"--timeout", "0x10"},
        {"--address"},         {"--address", "198.18.0.1", "stray"},
        {"--rate", "0"},       {"--rate", "1000001"},
        {"--rate", "fast"},    {"--forget", "--watch"},
        {"--quiet-ms", "0"},   {"--quiet-ms", "3600001"},
        {"--quiet-ms", "1.5"}, {"--quiet-ms", "200", "--watch"},
    };
    for (const Arguments& arguments : cases) {
        SCOPED_TRACE(Joined(arguments));
        EXPECT_FALSE(Parse(arguments).error.empty());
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
         {"--timeout", "--quiet-ms", "--json", "--watch", "--by-device", "--help", "--version",
          "LUMISCA_LOG", "Exit", "--address", "--rate", "--forget", "remembered"}) {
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
