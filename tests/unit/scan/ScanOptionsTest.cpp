// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "lumisca/Version.h"
#include "tools/scan/ScanOptions.h"

namespace {

ScanOptionsResult Parse(QStringList arguments) {
    arguments.prepend("lumisca-scan");
    return ParseScanArguments(arguments);
}

struct GoodCase {
    QStringList arguments;
    double timeout;
    bool json;
    bool watch;
};

TEST(ScanOptions, AcceptsTheDocumentedForms) {
    const GoodCase cases[] = {
        {{}, 4.0, false, false},
        {{"--timeout", "0"}, 0.0, false, false},
        {{"--timeout", "0.5"}, 0.5, false, false},
        {{"--timeout=3600"}, 3600.0, false, false},
        {{"--json"}, 4.0, true, false},
        {{"--watch"}, 4.0, false, true},
        {{"--json", "--timeout", "2"}, 2.0, true, false},
    };
    for (const GoodCase& c : cases) {
        const ScanOptionsResult result = Parse(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_DOUBLE_EQ(result.options.timeoutSeconds, c.timeout);
        EXPECT_EQ(result.options.json, c.json);
        EXPECT_EQ(result.options.watch, c.watch);
        EXPECT_FALSE(result.options.help);
    }
}

TEST(ScanOptions, RefusesBadArgumentsWithAMessage) {
    const QStringList cases[] = {
        {"--bogus"},           {"extra"},
        {"--timeout", "-1"},   {"--timeout", "abc"},
        {"--timeout", ""},     {"--timeout", "3601"},
        {"--timeout", "1e9"},  {"--timeout", "nan"},
        {"--timeout", "inf"},  {"--timeout"},
        {"--json", "--watch"}, {"-x"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_FALSE(Parse(arguments).error.isEmpty());
    }
}

TEST(ScanOptions, HelpExplainsEveryOption) {
    const ScanOptionsResult result = Parse({"--help"});
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_TRUE(result.options.help);
    for (const char* word :
         {"--timeout", "--json", "--watch", "--help", "--version", "LUMISCA_LOG", "Exit"}) {
        EXPECT_TRUE(result.helpText.contains(QString::fromLatin1(word))) << word;
    }
}

TEST(ScanOptions, VersionNamesTheProgramAndTheProjectVersion) {
    const ScanOptionsResult result = Parse({"--version"});
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_TRUE(result.options.version);
    EXPECT_FALSE(Parse({}).options.version);
    EXPECT_TRUE(QRegularExpression("^[0-9]+\\.[0-9]+\\.[0-9]+$").match(kLumiscaVersion).hasMatch())
        << kLumiscaVersion;
    EXPECT_EQ(VersionText(), QStringLiteral("lumisca-scan %1\n").arg(kLumiscaVersion));
}

}  // namespace
